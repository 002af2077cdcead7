#include "ledger/ImportChecks.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/MoneyRange.h"
#include "db/PlainText.h"
#include "db/TextCount.h"
#include "journals/JournalStore.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace ImportChecks {

QString blanks()
{
    static const QString set = [] {
        QString s;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar(c).isSpace())
                s += QChar(c);
        return s;
    }();
    return set;
}

QString wrongCodeReason()
{
    return QStringLiteral("Kode nomor voucher bukan BM, BK, KM, KK, UM atau JP");
}

namespace {

// The rules' SQL is written whole below, in text both databases run (no regular expressions).
// Two kinds of names stand in it: {piece} is one of the shared pieces that follow, written
// into the text; :value is a value bound in its place (a list binds all it holds).

// An amount's text {t} read as a whole count of 1/10000: {u} without its sign, {number}
// whether {u} is digits with at most one decimal point, {whole} the text without a fraction
// of zeros ("100.0000" is "100").
const QHash<QString, QString> &pieces()
{
    static const QHash<QString, QString> p{
        {QStringLiteral("{number}"),
         QStringLiteral("({u} <> '' AND SUBSTR({u}, 1, 1) <> '.' AND LTRIM({u}, '0123456789.') = '' "
                        "AND LENGTH({u}) - LENGTH(REPLACE({u}, '.', '')) <= 1)")},
        {QStringLiteral("{grouped}"),
         QStringLiteral("(REPLACE({u}, ',', '') <> '' AND SUBSTR({u}, 1, 1) NOT IN ('.', ',') "
                        "AND LTRIM(REPLACE({u}, ',', ''), '0123456789.') = '' "
                        "AND LENGTH({u}) - LENGTH(REPLACE({u}, '.', '')) <= 1)")},
        // One comma, digits and at most one point around it, and either a point before the comma or
        // not three digits after it: "1000000,0", "1.000,50"; "1,000" stays a thousands separator.
        {QStringLiteral("{decimalcomma}"),
         QStringLiteral("(LENGTH({u}) - LENGTH(REPLACE({u}, ',', '')) = 1 AND SUBSTR({u}, 1, 1) NOT IN ('.', ',') "
                        "AND REPLACE(REPLACE({u}, ',', ''), '.', '') <> '' "
                        "AND LTRIM(REPLACE(REPLACE({u}, ',', ''), '.', ''), '0123456789') = '' "
                        "AND LENGTH({u}) - LENGTH(REPLACE({u}, '.', '')) <= 1 AND {u} NOT LIKE '%,%.%' "
                        "AND ({u} NOT LIKE '%,___' OR {u} LIKE '%.%'))")},
        {QStringLiteral("{u}"), QStringLiteral("(CASE WHEN {t} LIKE '-%' THEN SUBSTR({t}, 2) ELSE {t} END)")},
        {QStringLiteral("{whole}"),
         QStringLiteral("(CASE WHEN {t} LIKE '%.%' THEN RTRIM(RTRIM({t}, '0'), '.') ELSE {t} END)")},
    };
    return p;
}

// The first fault of the amount {t}, as a reason that starts with {what}; NULL for no amount
// and for a whole count from 0 up to the money range. The branches are tried in order, so the
// cast that follows meets only texts it reads. Plain digits, by far the most common, go first.
const char *AmountFault = R"(CASE
    WHEN {t} IS NULL THEN NULL
    WHEN {t} <> '' AND LTRIM({t}, '0123456789') = '' THEN
        CASE WHEN LENGTH(LTRIM({t}, '0')) > 19
                  OR (LENGTH(LTRIM({t}, '0')) = 19 AND LTRIM({t}, '0') > '9223372036854775807')
             THEN {what} || ' "' || {t} || '" melebihi batas nilai uang yang dapat disimpan' END
    WHEN NOT {number} AND {decimalcomma}
        THEN {what} || ' "' || {t} || '" memakai koma desimal; tanda desimal harus titik'
    WHEN NOT {number} AND {t} LIKE '%,%' AND {grouped} THEN {what} || ' "' || {t} || '" memakai pemisah ribuan'
    WHEN NOT {number} THEN {what} || ' "' || {t} || '" bukan angka'
    WHEN {t} LIKE '-%' THEN {what} || ' "' || {t} || '" negatif'
    WHEN {whole} LIKE '%.%'
        THEN {what} || ' "' || {t} || '" lebih dari empat desimal (bukan bilangan bulat per 1/10000)'
    WHEN LENGTH(LTRIM({whole}, '0')) > 19
         OR (LENGTH(LTRIM({whole}, '0')) = 19 AND LTRIM({whole}, '0') > '9223372036854775807')
        THEN {what} || ' "' || {t} || '" melebihi batas nilai uang yang dapat disimpan'
END)";

// The 64-bit count of an amount whose plain count is {count} and text {t}, once AmountFault passed it.
const char *AmountValue = "COALESCE({count}, CAST({whole} AS BIGINT))";

// The fault of an amount read as text; none when the source held a plain count.
const char *TextFault = "(CASE WHEN {count} IS NULL THEN {fault} END)";

// A calendar date 'yyyy-mm-dd', alone or followed by a blank or 'T' and a time of day
// 'hh:mm', 'hh:mm:ss' or 'hh:mm:ss.fff'; nothing else may follow.
const char *RealDate = R"((CASE
    WHEN LENGTH({t}) >= 10 AND SUBSTR({t}, 5, 1) = '-' AND SUBSTR({t}, 8, 1) = '-'
         AND LTRIM(SUBSTR({t}, 1, 4) || SUBSTR({t}, 6, 2) || SUBSTR({t}, 9, 2), '0123456789') = ''
         AND (LENGTH({t}) = 10
              OR (SUBSTR({t}, 11, 1) IN (' ', 'T') AND SUBSTR({t}, 14, 1) = ':'
                  AND (LENGTH({t}) = 16 OR (SUBSTR({t}, 17, 1) = ':' AND (LENGTH({t}) = 19
                       OR (LENGTH({t}) > 20 AND SUBSTR({t}, 20, 1) = '.'
                           AND LTRIM(SUBSTR({t}, 21), '0123456789') = '')))))
              AND LTRIM(SUBSTR({t}, 12, 2) || SUBSTR({t}, 15, 2) || SUBSTR({t}, 18, 2), '0123456789') = '')
    THEN CASE
        WHEN CAST(SUBSTR({t}, 1, 4) AS INTEGER) >= 1000
             AND CAST(SUBSTR({t}, 6, 2) AS INTEGER) BETWEEN 1 AND 12
             AND CAST(SUBSTR({t}, 9, 2) AS INTEGER) BETWEEN 1 AND CASE
                 WHEN CAST(SUBSTR({t}, 6, 2) AS INTEGER) = 2 THEN
                     CASE WHEN (CAST(SUBSTR({t}, 1, 4) AS INTEGER) % 4 = 0
                                AND CAST(SUBSTR({t}, 1, 4) AS INTEGER) % 100 <> 0)
                               OR CAST(SUBSTR({t}, 1, 4) AS INTEGER) % 400 = 0 THEN 29 ELSE 28 END
                 WHEN CAST(SUBSTR({t}, 6, 2) AS INTEGER) IN (4, 6, 9, 11) THEN 30
                 ELSE 31 END
             AND SUBSTR({t}, 12, 2) <= '23' AND SUBSTR({t}, 15, 2) <= '59' AND SUBSTR({t}, 18, 2) <= '59'
        THEN 1 ELSE 0 END
    ELSE 0 END = 1))";

// A column total of the voucher's lines, as a high and a low part: a plain SUM would
// overflow on SQLite.
QString high(const QString &col)
{
    return MoneyRange::totalHigh(col);
}

QString low(const QString &col)
{
    return MoneyRange::totalLow(col);
}

QString beyondRange(const QString &col)
{
    return QStringLiteral("%1 = 1").arg(MoneyRange::beyond(high(col), low(col)));
}

// Writes the pieces and the given names into a text; a piece may name others, and {t}.
QString fill(QString sql, const QHash<QString, QString> &names = {})
{
    for (bool again = true; again;) {
        again = false;
        for (const QHash<QString, QString> *set : {&pieces(), &names})
            for (auto it = set->begin(); it != set->end(); ++it)
                if (sql.contains(it.key())) {
                    sql.replace(it.key(), it.value());
                    again = true;
                }
    }
    return sql;
}

QString amountFault(const QString &t, const QString &what)
{
    return fill(QString::fromLatin1(AmountFault), {{QStringLiteral("{t}"), t}, {QStringLiteral("{what}"), what}});
}

QString amountValue(const QString &count, const QString &t)
{
    return fill(QString::fromLatin1(AmountValue), {{QStringLiteral("{count}"), count}, {QStringLiteral("{t}"), t}});
}

QString textFault(const QString &count, const QString &t, const QString &what)
{
    return fill(QString::fromLatin1(TextFault),
                {{QStringLiteral("{count}"), count}, {QStringLiteral("{fault}"), amountFault(t, what)}});
}

using Values = QHash<QString, QVariant>;

// Runs SQL whose values are named (":name"): each becomes a bound '?', a list as many.
QSqlQuery exec(Database &db, const QString &sql, const Values &values = {})
{
    static const QRegularExpression name(QStringLiteral(":([a-z]+)"));
    QString text;
    QVariantList bound;
    qsizetype at = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto v = values.constFind(m.captured(1));
        if (v == values.cend())
            throw DbError(sql, QStringLiteral("no value for :%1").arg(m.captured(1)));
        text += QStringView(sql).mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        if (v->typeId() == QMetaType::QVariantList) {
            const QVariantList list = v->toList();
            text += QStringList(list.size(), QStringLiteral("?")).join(QStringLiteral(", "));
            bound << list;
        } else {
            text += QLatin1Char('?');
            bound << *v;
        }
    }
    text += QStringView(sql).mid(at);
    return db.exec(text, bound);
}

// A rule: the rows no earlier rule refused that meet `when` are refused for `reason`; both
// are SQL over the row.
struct Rule
{
    QString reason;
    QString when;
};

// {control:column}: whether the column holds a control character; {linecontrol:column} lets the
// tab and line breaks through, which the journal window's several-line description takes. SQLite's
// text functions stop at a NUL, so a NUL is looked for in the bytes; PostgreSQL text holds none.
QString controls(const Dialect &d, const QString &sql)
{
    static const QRegularExpression name(QStringLiteral("\\{(control|linecontrol):([a-z_]+)\\}"));
    QString out = sql;
    for (QRegularExpressionMatch m = name.match(out); m.hasMatch(); m = name.match(out)) {
        const QString set = m.captured(1);
        const QString c = m.captured(2);
        out.replace(m.capturedStart(), m.capturedLength(),
                    d.isPostgres() ? QStringLiteral("(%1 ~ :%2class)").arg(c, set)
                                   : QStringLiteral("(INSTR(CAST(%1 AS BLOB), X'00') > 0 OR %1 GLOB :%2glob)")
                                         .arg(c, set));
    }
    return out;
}

void apply(Database &db, const QString &table, const QList<Rule> &rules, const Values &values)
{
    for (const Rule &r : rules) {
        const QString sql = QStringLiteral("UPDATE %1 SET alasan = %2 WHERE alasan IS NULL AND (%3)");
        exec(db, controls(db.dialect(), fill(sql.arg(table, r.reason, r.when))), values);
    }
}

// Where the books hold numbers a source number must not resemble, and how a reason names one.
struct Held
{
    QString table;
    QString column;
    QString named; // "nomor jurnal \"%1\" yang sudah ada"
};

// A number as numbers are compared: without blanks at its ends, compatibility forms mapped.
QString standardOf(const QString &trimmed)
{
    for (const QChar c : trimmed)
        if (c.unicode() >= 0x80)
            return TextCount::standard(trimmed);
    return trimmed;
}

// The characters 1 to 127: a text TRIM leaves empty of them is ASCII, which is in standard form.
QString ascii()
{
    QString s;
    for (char16_t c = 1; c < 0x80; ++c)
        s += QChar(c);
    return s;
}

// A number held elsewhere, as a reason names it, by the number as it stands.
using Named = QMap<QString, QString>;

// The numbers of the books that a source number could equal once both are mapped: those outside
// ASCII, and those equal to a source number's standard form (`looked`); by standard form.
QHash<QString, Named> heldNumbers(Database &db, const QList<Held> &books, const QSet<QString> &looked)
{
    QHash<QString, Named> held;
    for (const Held &h : books) {
        const auto keep = [&](const QString &number) {
            Named &n = held[standardOf(number.trimmed())];
            if (!n.contains(number))
                n.insert(number, h.named.arg(number));
        };
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE TRIM(%1, ?) <> ''").arg(h.column, h.table), {ascii()});
        while (q.next())
            keep(q.value(0).toString());
        for (const QString &k : looked)
            if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(h.table, h.column), {k}))
                keep(k);
    }
    return held;
}

// Why a number does not read as what it is: a character that shows as another or as nothing, a
// digit other than 0-9 (an Arabic-Indic one looks like a different number's), a compatibility form
// or a letter written apart from its accent, which read as another number may (numbers are compared
// in standard form), or a standard form that another number has. Empty when it does.
class LookAlikes
{
public:
    explicit LookAlikes(const QString &what) : m_what(what) {}

    // Every number of the source, refused or not: each may be the one another resembles.
    void add(const QString &raw)
    {
        const QString t = raw.trimmed();
        const QString k = standardOf(t);
        Named &n = m_source[k];
        if (!n.contains(t))
            n.insert(t, QStringLiteral("%1 \"%2\" pada sumber").arg(m_what.toLower(), t));
        if (k != t)
            m_looked.insert(k);
    }
    const QSet<QString> &looked() const { return m_looked; }
    void setHeld(QHash<QString, Named> held) { m_held = std::move(held); }

    QString reason(const QString &raw) const
    {
        const QString t = raw.trimmed();
        bool plain = PlainText::showsAsItself(t);
        bool variant = false;
        for (const char32_t c : t.toUcs4()) {
            if (QChar::isDigit(c) && (c < U'0' || c > U'9'))
                plain = false;
            variant = variant || (c >= 0x80 && TextCount::isVariant(c));
        }
        if (!plain)
            return QStringLiteral("%1 \"%2\" memuat karakter kontrol, karakter yang tidak terlihat, atau angka "
                                  "selain 0-9")
                .arg(m_what, raw);
        const QString k = standardOf(t);
        if (const QString other = resembled(t, k); !other.isEmpty())
            return QStringLiteral("%1 \"%2\" sama dengan %3 dalam bentuk baku (NFKC)").arg(m_what, raw, other);
        if (variant)
            return QStringLiteral("%1 \"%2\" memuat karakter yang tidak dalam bentuk bakunya (NFKC), seperti "
                                  "ligatur, huruf lebar penuh, atau tanda Ohm dan Angstrom")
                .arg(m_what, raw);
        if (k != t)
            return QStringLiteral("%1 \"%2\" memuat huruf yang ditulis terpisah dari tanda aksennya (tidak tersusun)")
                .arg(m_what, raw);
        return {};
    }

private:
    // Another number with the standard form k: of the books first, then of the source, the one in
    // standard form first. A number in standard form is kept beside a source number resembling it.
    QString resembled(const QString &t, const QString &k) const
    {
        const auto other = [&](Named n) {
            n.remove(t);
            return n.isEmpty() ? QString() : n.value(k, n.first());
        };
        if (const QString held = other(m_held.value(k)); !held.isEmpty())
            return held;
        return k == t ? QString() : other(m_source.value(k));
    }

    QString m_what;
    QHash<QString, Named> m_source;
    QSet<QString> m_looked;
    QHash<QString, Named> m_held;
};

// Refuses the rows no earlier rule refused whose number, trimmed, does not read as itself.
void refuseLookAlikes(Database &db, const QString &table, const QString &column, const QString &what,
                      const QList<Held> &books)
{
    LookAlikes checks(what);
    QStringList standing;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, CASE WHEN alasan IS NULL THEN 1 ELSE 0 END FROM %2 "
                                         "WHERE %1 IS NOT NULL")
                              .arg(column, table));
    while (q.next()) {
        checks.add(q.value(0).toString());
        if (q.value(1).toInt() == 1)
            standing << q.value(0).toString();
    }
    checks.setHeld(heldNumbers(db, books, checks.looked()));
    QHash<QString, QString> found;
    for (const QString &n : standing)
        if (const QString why = checks.reason(n); !why.isEmpty())
            found.insert(n, why);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        db.exec(QStringLiteral("UPDATE %1 SET alasan = ? WHERE alasan IS NULL AND %2 = ?").arg(table, column),
                {it.value(), it.key()});
}

// The rules of a source account decided before its number is read in C++, in order.
const QList<Rule> &accountRules()
{
    static const QList<Rule> rules{
        {R"('Akun "' || COALESCE(nm_akun, '') || '" tanpa nomor akun')", //
         "COALESCE(TRIM(kd_noakun, :blanks), '') = ''"},
        {R"('Akun ' || kd_noakun || ' tanpa nama akun')", //
         "COALESCE(TRIM(nm_akun, :blanks), '') = ''"},
        {R"('Nomor akun "' || kd_noakun || '" lebih dari 50 karakter')", //
         "LENGTH(TRIM(kd_noakun, :blanks)) > 50"},
    };
    return rules;
}

// The rules of a source account after its number's characters passed, in order. The name, side and
// type are written only for an account the chart lacks, so only such an account is refused for them.
const QList<Rule> &newAccountRules()
{
    static const QString chartLacks =
        QStringLiteral("TRIM(kd_noakun, :blanks) NOT IN (SELECT nomorakun FROM TABELAKUN WHERE nomorakun IS NOT NULL) "
                       "AND ");
    static const QList<Rule> rules{
        {R"('Nomor akun "' || kd_noakun || '" sama dengan nomor akun lain setelah spasi di awal dan akhirnya dibuang')",
         "kd_noakun <> TRIM(kd_noakun, :blanks) AND TRIM(kd_noakun, :blanks) IN "
         "(SELECT staged FROM (SELECT TRIM(kd_noakun, :blanks) AS staged FROM KVNOAKUNSUMBER) s "
         "GROUP BY staged HAVING COUNT(*) > 1)"},
        {R"('Nomor akun ' || TRIM(kd_noakun, :blanks) || ' sudah ada pada daftar akun dengan penulisan lain')",
         "TRIM(kd_noakun, :blanks) IN "
         "(SELECT TRIM(nomorakun, :blanks) FROM TABELAKUN WHERE nomorakun <> TRIM(nomorakun, :blanks))"},
        {R"('Akun ' || TRIM(kd_noakun, :blanks) || ': nama akun memuat karakter kontrol')", //
         chartLacks + "{control:nm_akun}"},
        {R"('Akun ' || TRIM(kd_noakun, :blanks) || ': nama akun lebih dari 80 karakter')", //
         chartLacks + "LENGTH(nm_akun) > 80"},
        // The chart window offers Debet and Kredit, Riil and Nominal; the source writes their first letters.
        {R"('Akun ' || TRIM(kd_noakun, :blanks) || ': saldo normal "' || COALESCE(std_saldo, '') || '" bukan D (Debet) atau K (Kredit)')",
         chartLacks + "COALESCE(std_saldo, '') NOT IN ('D', 'K', 'Debet', 'Kredit')"},
        {R"('Akun ' || TRIM(kd_noakun, :blanks) || ': jenis akun "' || COALESCE(jns_akun, '') || '" bukan R (Riil) atau N (Nominal)')",
         chartLacks + "COALESCE(jns_akun, '') NOT IN ('R', 'N', 'Riil', 'Nominal')"},
    };
    return rules;
}

// The rules a voucher's own row decides, in order, before its lines are read.
const QList<Rule> &headerRules()
{
    static const QList<Rule> rules{
        {"'Nomor voucher kosong'", //
         "COALESCE(nomor, '') = ''"},
        {QStringLiteral(R"('Nomor voucher "' || sumber || '" lebih dari %1 karakter')").arg(JournalStore::NumberLength),
         QStringLiteral("LENGTH(sumber) > %1 AND LENGTH(TRIM(sumber, :blanks)) > %1").arg(JournalStore::NumberLength)},
    };
    return rules;
}

// The rules of a voucher's own row after its number's characters passed, in order.
const QList<Rule> &laterHeaderRules()
{
    static const QList<Rule> rules{
        {R"('Nomor voucher "' || sumber || '" dipakai lebih dari satu voucher pada sumber')",
         "sumber IN (SELECT sumber FROM KVVOUCHERSUMBER GROUP BY sumber HAVING COUNT(*) > 1)"},
        // Another number equal to this one once staged: one that needed no change, or one that did.
        {R"('Nomor "' || sumber || '" sama dengan nomor voucher lain setelah spasi di awal dan akhirnya dibuang')",
         "sumber <> nomor AND (EXISTS (SELECT 1 FROM KVVOUCHERSUMBER o WHERE o.sumber = KVVOUCHERSUMBER.nomor) "
         "OR EXISTS (SELECT 1 FROM KVVOUCHERSUMBER o WHERE o.sumber <> o.nomor AND o.nomor = KVVOUCHERSUMBER.nomor "
         "AND o.sumber <> KVVOUCHERSUMBER.sumber))"},
        {":wrongcode", //
         "UPPER(SUBSTR(nomor, 1, 2)) NOT IN ('BM', 'BK', 'KM', 'KK', 'UM', 'JP')"},
        {"'Tanggal voucher kosong'", //
         "tanggal IS NULL"},
        // A plain day of the range is a real date; only the others are taken apart.
        {R"('Tanggal "' || tanggal || '" bukan tanggal yang sah')",
         "NOT (LENGTH(tanggal) = 10 AND tanggal IN (:days)) AND NOT {realdate}"},
        // The day decides, whatever the time of day beside it.
        {"'Tanggal ' || tanggal || CAST(:outside AS TEXT)", //
         "NOT (SUBSTR(tanggal, 1, 10) >= :from AND SUBSTR(tanggal, 1, 10) <= :to)"},
        {"'Jumlah mutasi voucher kosong'", //
         "jumlah IS NULL AND jumlah_mutasi IS NULL"},
        {"{totalfault}", //
         "jumlah IS NULL AND {totalfault} IS NOT NULL"},
        // Texts the journal window can hold, the same on both databases; one pass for all four.
        {"CASE WHEN {linecontrol:keterangan} THEN 'Keterangan voucher memuat karakter kontrol' "
         "WHEN LENGTH(keterangan) > 200 THEN 'Keterangan voucher lebih dari 200 karakter' "
         "WHEN {control:nm_operator} THEN 'Nama operator voucher memuat karakter kontrol' "
         "ELSE 'Nama operator voucher lebih dari 50 karakter' END",
         "{linecontrol:keterangan} OR LENGTH(keterangan) > 200 OR {control:nm_operator} OR LENGTH(nm_operator) > 50"},
    };
    return rules;
}

// The days of the range as 'yyyy-mm-dd': a date that is one of them is a real date.
QVariantList daysOf(const QDate &from, const QDate &to)
{
    QVariantList days;
    for (QDate d = from; d <= to; d = d.addDays(1))
        days << Sql::date(d);
    return days;
}

// The control characters: C0, DEL and C1; without tab, line feed and carriage return when `lines`.
QString controlChars(bool lines = false)
{
    const auto range = [](int from, int to) { return QString(QChar(from)) + QLatin1Char('-') + QChar(to); };
    const QString c0 = lines ? range(0x01, 0x08) + range(0x0B, 0x0C) + range(0x0E, 0x1F) : range(0x01, 0x1F);
    return QStringLiteral("[") + c0 + range(0x7F, 0x9F) + QLatin1Char(']');
}

Values valuesOf(const QDate &from, const QDate &to)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("dd-MMM-yyyy");
    return {
        {QStringLiteral("blanks"), blanks()},
        {QStringLiteral("controlglob"), QLatin1Char('*') + controlChars() + QLatin1Char('*')},
        {QStringLiteral("controlclass"), controlChars()},
        {QStringLiteral("linecontrolglob"), QLatin1Char('*') + controlChars(true) + QLatin1Char('*')},
        {QStringLiteral("linecontrolclass"), controlChars(true)},
        {QStringLiteral("wrongcode"), wrongCodeReason()},
        {QStringLiteral("days"), daysOf(from, to)},
        {QStringLiteral("from"), Sql::date(from)},
        {QStringLiteral("to"), Sql::date(to)},
        {QStringLiteral("outside"), QStringLiteral(" di luar rentang impor %1 s/d %2")
                                        .arg(english.toString(from, format), english.toString(to, format))},
    };
}

void checkAccounts(Database &db, const Values &values)
{
    apply(db, QStringLiteral("KVNOAKUNSUMBER"), accountRules(), values);
    refuseLookAlikes(db, QStringLiteral("KVNOAKUNSUMBER"), QStringLiteral("kd_noakun"), QStringLiteral("Nomor akun"),
                     {{QStringLiteral("TABELAKUN"), QStringLiteral("nomorakun"),
                       QStringLiteral("nomor akun \"%1\" pada daftar akun")}});
    apply(db, QStringLiteral("KVNOAKUNSUMBER"), newAccountRules(), values);
    // An account the chart holds is written from the chart, so its name and codes are only kept in length.
    exec(db,
         "INSERT INTO KVNOAKUN (kd_noakun, nm_akun, std_saldo, jns_akun) "
         "SELECT TRIM(kd_noakun, :blanks), SUBSTR(nm_akun, 1, 80), SUBSTR(std_saldo, 1, 50), SUBSTR(jns_akun, 1, 50) "
         "FROM KVNOAKUNSUMBER "
         "WHERE alasan IS NULL",
         values);
}

void checkHeaders(Database &db, const Values &values)
{
    const QHash<QString, QString> names{
        {QStringLiteral("{realdate}"), fill(QString::fromLatin1(RealDate), {{QStringLiteral("{t}"), "tanggal"}})},
        {QStringLiteral("{totalfault}"),
         amountFault(QStringLiteral("jumlah_mutasi"), QStringLiteral("'Jumlah mutasi'"))},
    };
    const auto filled = [&](QList<Rule> rules) {
        for (Rule &r : rules)
            r = {fill(r.reason, names), fill(r.when, names)};
        return rules;
    };
    apply(db, QStringLiteral("KVVOUCHERSUMBER"), filled(headerRules()), values);
    QList<Held> journals;
    for (const JournalTables &k : JournalKinds::all())
        journals << Held{k.header, k.number, QStringLiteral("nomor jurnal \"%1\" yang sudah ada")};
    refuseLookAlikes(db, QStringLiteral("KVVOUCHERSUMBER"), QStringLiteral("sumber"), QStringLiteral("Nomor voucher"),
                     journals);
    apply(db, QStringLiteral("KVVOUCHERSUMBER"), filled(laterHeaderRules()), values);
    // A total that passed as text is kept as its count, for the checks of the lines and the staging.
    exec(db, fill("UPDATE KVVOUCHERSUMBER SET jumlah = CAST({whole} AS BIGINT) "
                  "WHERE alasan IS NULL AND jumlah IS NULL",
                  {{QStringLiteral("{t}"), QStringLiteral("jumlah_mutasi")}}));
}

// Marks the vouchers not yet refused that a row of `found` names, by its column `key` matched
// to the voucher's `by`, with the row's reason (column alasan). `found` is a grouped set, so
// each voucher is matched once.
void refuseFound(Database &db, const QString &found, const QString &key, const QString &by, const Values &values)
{
    exec(db,
         QStringLiteral("UPDATE KVVOUCHERSUMBER SET alasan = f.alasan FROM (%1) f WHERE "
                        "KVVOUCHERSUMBER.%2 = f.%3 AND KVVOUCHERSUMBER.alasan IS NULL AND f.alasan IS NOT NULL")
             .arg(found, by, key),
         values);
}

// The fault of a line's account {a}: none, or in neither the chart nor this import's accounts.
const char *AccountFault = R"(CASE
    WHEN {a} IS NULL THEN 'Detail tanpa nomor akun'
    WHEN NOT {known} THEN 'Detail dengan akun ' || {a} || ' yang tidak ada pada daftar akun'
END)";

// Among this import's accounts; IN over a subquery is one hashed look-up on both databases.
const char *SourceAccount = "{a} IN (SELECT kd_noakun FROM KVNOAKUN WHERE kd_noakun IS NOT NULL)";

QString accountFault(const QString &account, const QString &known)
{
    return fill(QString::fromLatin1(AccountFault),
                {{QStringLiteral("{known}"), known}, {QStringLiteral("{a}"), account}});
}

QString sourceAccount(const QString &account)
{
    return fill(QString::fromLatin1(SourceAccount), {{QStringLiteral("{a}"), account}});
}

// The rules over a voucher's lines come in parts whose reasons agree with one pass over every
// line: a line's reason is its first fault (debit amount, credit amount, account) and a
// voucher's the smallest of its lines' reasons, compared as texts.
//
// First part: a voucher with an amount the source does not hold as a plain count has its lines
// read closely, all their faults with them. A source holding every amount as a plain count is
// spared that pass.
void readClosely(Database &db, const Lines &lines, const Values &values)
{
    const QString what = QStringLiteral("'Detail ' || COALESCE(l.kd_noakun, '') || ': jumlah %1'");
    const QString known =
        QStringLiteral("(l.kd_noakun IN (SELECT nomorakun FROM TABELAKUN WHERE nomorakun IS NOT NULL) "
                       "OR %1)")
            .arg(sourceAccount(QStringLiteral("l.kd_noakun")));
    const QHash<QString, QString> names{
        {QStringLiteral("{lines}"), lines.relation},
        {QStringLiteral("{debetfault}"),
         textFault(QStringLiteral("l.debet"), QStringLiteral("l.jumlah_debet"), what.arg(QStringLiteral("debet")))},
        {QStringLiteral("{kreditfault}"),
         textFault(QStringLiteral("l.kredit"), QStringLiteral("l.jumlah_kredit"), what.arg(QStringLiteral("kredit")))},
        {QStringLiteral("{accountfault}"), accountFault(QStringLiteral("l.kd_noakun"), known)},
    };
    const QString notPlain = QStringLiteral("NOT ((l.debet IS NOT NULL OR l.jumlah_debet IS NULL) "
                                            "AND (l.kredit IS NOT NULL OR l.jumlah_kredit IS NULL))");
    const QString standing = QStringLiteral("l.sumber IN (SELECT sumber FROM KVVOUCHERSUMBER WHERE alasan IS NULL)");
    if (!exec(db,
              fill(QStringLiteral("SELECT 1 FROM {lines} l WHERE %1 AND %2 LIMIT 1").arg(notPlain, standing), names),
              values)
             .next())
        return;
    refuseFound(
        db,
        fill(QStringLiteral("SELECT l.sumber, MIN(COALESCE({debetfault}, {kreditfault}, {accountfault})) AS alasan "
                            "FROM {lines} l WHERE %1 AND l.sumber IN (SELECT l.sumber FROM {lines} l WHERE %2) "
                            "GROUP BY l.sumber")
                 .arg(standing, notPlain),
             names),
        QStringLiteral("sumber"), QStringLiteral("sumber"), values);
}

// Second part: the lines of the vouchers still standing are staged once, as integers. Those
// whose account the chart lacks go to IMPORTAKUN, the list page's second list, and only they
// can have a fault left: an account outside this import's accounts too.
void stageLines(Database &db, const Lines &lines, const Values &values)
{
    exec(db,
         fill(QStringLiteral("INSERT INTO KVJURNAL (no_voucher, kd_noakun, jumlah_debet, jumlah_kredit) "
                             "SELECT v.nomor, l.kd_noakun, %1, %2 FROM {lines} l "
                             "JOIN KVVOUCHERSUMBER v ON v.sumber = l.sumber WHERE v.alasan IS NULL")
                  .arg(amountValue(QStringLiteral("l.debet"), QStringLiteral("l.jumlah_debet")),
                       amountValue(QStringLiteral("l.kredit"), QStringLiteral("l.jumlah_kredit"))),
              {{QStringLiteral("{lines}"), lines.relation}}),
         values);
    // NOT EXISTS, as the missing-account scan does, also lists a line without an account.
    db.exec(
        QStringLiteral("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) "
                       "SELECT no_voucher, kd_noakun, jumlah_debet, jumlah_kredit FROM KVJURNAL "
                       "WHERE NOT EXISTS (SELECT 1 FROM TABELAKUN WHERE TABELAKUN.nomorakun = KVJURNAL.kd_noakun)"));
    const QString missing = QStringLiteral("nomor_akun");
    refuseFound(db,
                QStringLiteral("SELECT nomor_jurnal, MIN(%1) AS alasan FROM IMPORTAKUN WHERE %2 IS NULL OR NOT %3 "
                               "GROUP BY nomor_jurnal")
                    .arg(accountFault(missing, sourceAccount(missing)), missing, sourceAccount(missing)),
                QStringLiteral("nomor_jurnal"), QStringLiteral("nomor"), values);
}

// Last part: every line of a voucher still standing is staged, so one without any had none.
// The rest is decided over the staged lines of each voucher, in this order, and last the
// voucher's total against its lines'.
void checkTotals(Database &db, const Values &values)
{
    apply(db, QStringLiteral("KVVOUCHERSUMBER"),
          {{"'Voucher tidak mempunyai detail transaksi'",
            "NOT EXISTS (SELECT 1 FROM KVJURNAL l WHERE l.no_voucher = KVVOUCHERSUMBER.nomor)"}},
          values);
    const QString d = QStringLiteral("l.jumlah_debet"), k = QStringLiteral("l.jumlah_kredit");
    const QString totals = QStringLiteral(R"(UPDATE KVVOUCHERSUMBER
    SET alasan = COALESCE(f.alasan, 'Jumlah mutasi voucher tidak sama dengan jumlah debet dan kredit detailnya')
    FROM (SELECT l.no_voucher, {debethigh} AS tinggi, {debetlow} AS rendah, CASE
              WHEN MAX(CASE WHEN {both} THEN 1 ELSE 0 END) = 1
                  THEN 'Detail ' || MIN(CASE WHEN {both} THEN COALESCE(l.kd_noakun, '') END)
                       || ': jumlah debet dan kredit terisi keduanya'
              WHEN {beyond} THEN 'Jumlah debet atau kredit melebihi batas nilai uang yang dapat disimpan'
              WHEN {unequal} THEN 'Jumlah mutasi debet dan kredit tidak sama'
              WHEN {debethigh} = 0 AND {debetlow} = 0 THEN 'Semua detail transaksi kosong atau nol'
          END AS alasan
          FROM KVJURNAL l GROUP BY l.no_voucher) f
    WHERE KVVOUCHERSUMBER.nomor = f.no_voucher AND KVVOUCHERSUMBER.alasan IS NULL
      AND (f.alasan IS NOT NULL OR f.tinggi <> KVVOUCHERSUMBER.jumlah / 1000000000
           OR f.rendah <> KVVOUCHERSUMBER.jumlah % 1000000000))");
    exec(db,
         fill(totals, {{QStringLiteral("{both}"), QStringLiteral("l.jumlah_debet <> 0 AND l.jumlah_kredit <> 0")},
                       {QStringLiteral("{beyond}"), beyondRange(d) + QStringLiteral(" OR ") + beyondRange(k)},
                       {QStringLiteral("{unequal}"),
                        QStringLiteral("%1 <> %2 OR %3 <> %4").arg(high(d), high(k), low(d), low(k))},
                       {QStringLiteral("{debethigh}"), high(d)},
                       {QStringLiteral("{debetlow}"), low(d)}}),
         values);
}

// Takes out of `table` the lines, by their voucher number `column`, of the staged vouchers
// meeting the condition that KVVOUCHER does not hold. Staged lines carry the numbers of
// vouchers that stood when they were staged, unique among those, so a kept voucher's lines
// stay; the dropped vouchers are few, so they lead to their lines rather than a pass over
// every line.
void dropLines(Database &db, const QString &table, const QString &column, const QString &condition = {})
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT nomor FROM KVVOUCHERSUMBER WHERE %3"
                           "nomor NOT IN (SELECT no_voucher FROM KVVOUCHER WHERE no_voucher IS NOT NULL))")
                .arg(table, column, condition.isEmpty() ? QString() : condition + QStringLiteral(" AND ")));
}

} // namespace

QString realDateSql(const QString &text)
{
    return fill(QString::fromLatin1(RealDate), {{QStringLiteral("{t}"), text}});
}

QVariant number(const QVariant &raw)
{
    if (raw.isNull())
        return Sql::nullText();
    return raw.toString().trimmed();
}

QString numberSql(const QString &column)
{
    // Most numbers have nothing to trim: a printable ASCII character at both ends.
    return QStringLiteral("CASE WHEN SUBSTR(%1, 1, 1) BETWEEN '!' AND '~' AND SUBSTR(%1, LENGTH(%1), 1) BETWEEN '!' "
                          "AND '~' THEN %1 ELSE TRIM(%1, ?) END")
        .arg(column);
}

const Lines &stagedLines()
{
    // Up to 18 digits are always a count within the money range.
    static const Lines lines{QStringLiteral(
        "(SELECT sumber, kd_noakun, jumlah_debet, jumlah_kredit, "
        "CASE WHEN jumlah_debet <> '' AND LTRIM(jumlah_debet, '0123456789') = '' AND LENGTH(jumlah_debet) <= 18 "
        "THEN CAST(jumlah_debet AS BIGINT) END AS debet, "
        "CASE WHEN jumlah_kredit <> '' AND LTRIM(jumlah_kredit, '0123456789') = '' AND LENGTH(jumlah_kredit) <= 18 "
        "THEN CAST(jumlah_kredit AS BIGINT) END AS kredit FROM KVJURNALSUMBER)")};
    return lines;
}

// A line's account longer than the chart's number: refused whole, never cut to another account's number.
void checkLineAccounts(Database &db, const Lines &lines, const Values &values)
{
    refuseFound(db,
                fill(QStringLiteral("SELECT l.sumber, MIN('Detail dengan nomor akun \"' || l.kd_noakun || "
                                    "'\" lebih dari 50 karakter') AS alasan FROM {lines} l "
                                    "WHERE LENGTH(l.kd_noakun) > 50 GROUP BY l.sumber"),
                     {{QStringLiteral("{lines}"), lines.relation}}),
                QStringLiteral("sumber"), QStringLiteral("sumber"), values);
}

void run(Database &books, const QDate &from, const QDate &to, const Lines &lines)
{
    const Values values = valuesOf(from, to);
    checkAccounts(books, values);
    checkHeaders(books, values);
    checkLineAccounts(books, lines, values);
    readClosely(books, lines, values);
    stageLines(books, lines, values);
    checkTotals(books, values);
    books.exec(QStringLiteral("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
                              "SELECT nomor, %1, keterangan, nm_operator, jumlah FROM KVVOUCHERSUMBER "
                              "WHERE alasan IS NULL")
                   .arg(books.dialect().textDate(QStringLiteral("SUBSTR(tanggal, 1, 10)"))));
    const QString refused = QStringLiteral("alasan IS NOT NULL");
    dropLines(books, QStringLiteral("KVJURNAL"), QStringLiteral("no_voucher"), refused);
    dropLines(books, QStringLiteral("IMPORTAKUN"), QStringLiteral("nomor_jurnal"), refused);
}

void dropLinesOfDropped(Database &books)
{
    dropLines(books, QStringLiteral("KVJURNAL"), QStringLiteral("no_voucher"));
}

} // namespace ImportChecks
