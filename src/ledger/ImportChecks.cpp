#include "ledger/ImportChecks.h"

#include "db/Database.h"
#include "db/MoneyRange.h"

#include <QLocale>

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

namespace {

constexpr int NumberLength = 50;

// SQL with no regular expressions, so that both databases run the same text.

// True when the text is non-empty and holds ASCII digits only.
QString digitsOnly(const QString &e)
{
    return QStringLiteral("(%1 <> '' AND LTRIM(%1, '0123456789') = '')").arg(e);
}

// Digits with at most one decimal point.
QString decimal(const QString &e)
{
    return QStringLiteral("(LENGTH(%1) - LENGTH(REPLACE(%1, '.', '')) <= 1 AND %2)")
        .arg(e, digitsOnly(QStringLiteral("REPLACE(%1, '.', '')").arg(e)));
}

// The whole part of a decimal whose fraction is all zeros ("100.0000" is "100").
QString whole(const QString &t)
{
    return QStringLiteral("CASE WHEN %1 LIKE '%.%' THEN RTRIM(RTRIM(%1, '0'), '.') ELSE %1 END").arg(t);
}

// A number as a floating-point column writes a large one: "1.0e+20".
QString exponent(const QString &e)
{
    return QStringLiteral("(%1 LIKE '%e+%' AND %2)").arg(e, decimal(QStringLiteral("REPLACE(%1, 'e+', '')").arg(e)));
}

// The first fault of an amount's text, as text that starts with `what` (an SQL expression),
// or NULL for an empty amount or a whole count of 1/10000 within the money range. The
// conditions are tried in order, so no cast meets a text it cannot read.
QString amountFault(const QString &t, const QString &what)
{
    const QString unsigned_ = QStringLiteral("CASE WHEN %1 LIKE '-%' THEN SUBSTR(%1, 2) ELSE %1 END").arg(t);
    const QString number = QStringLiteral("(%1 OR %2)").arg(decimal(unsigned_), exponent(unsigned_));
    const QString said = QStringLiteral("%1 || ' \"' || %2 || '\" ").arg(what, t);
    const QString digits = QStringLiteral("LTRIM(%1, '0')").arg(whole(t));
    const QString beyond = QStringLiteral("melebihi batas nilai uang yang dapat disimpan'");
    const QString tooLong = QStringLiteral("LENGTH(%1) > 19 OR (LENGTH(%1) = 19 AND %1 > '9223372036854775807')");
    // Plain digits, by far the most common amount, take the short way.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL "
                          "WHEN %9 THEN CASE WHEN %10 THEN %4%8 ELSE NULL END "
                          "WHEN NOT %2 AND NOT (%1 LIKE '%,%' AND %3) THEN %4bukan angka' "
                          "WHEN NOT %2 THEN %4memakai pemisah ribuan' "
                          "WHEN %1 LIKE '-%' THEN %4negatif' "
                          "WHEN %7 THEN %4%8 "
                          "WHEN %5 LIKE '%.%' THEN %4lebih dari empat desimal (bukan bilangan bulat per 1/10000)' "
                          "WHEN %6 THEN %4%8 "
                          "ELSE NULL END")
        .arg(t, number, decimal(QStringLiteral("REPLACE(%1, ',', '')").arg(unsigned_)), said, whole(t),
             tooLong.arg(digits), exponent(t), beyond, digitsOnly(t),
             tooLong.arg(QStringLiteral("LTRIM(%1, '0')").arg(t)));
}

// The 64-bit count of an amount: its plain count, or else its text once amountFault passed it.
QString amountValue(const QString &count, const QString &t)
{
    return QStringLiteral("COALESCE(%1, CAST(%2 AS BIGINT))").arg(count, whole(t));
}

// The fault of an amount read as text; none when the source held a plain count.
QString textFault(const QString &count, const QString &t, const QString &what)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 END").arg(count, amountFault(t, what));
}

// The amount needs no reading as text: a plain count, or no amount at all.
QString plain(const QString &count, const QString &t)
{
    return QStringLiteral("(%1 IS NOT NULL OR %2 IS NULL)").arg(count, t);
}

// 'yyyy-mm-dd', optionally followed by a time, naming a day of the calendar.
QString realDate(const QString &t)
{
    const QString y = QStringLiteral("CAST(SUBSTR(%1, 1, 4) AS INTEGER)").arg(t);
    const QString m = QStringLiteral("CAST(SUBSTR(%1, 6, 2) AS INTEGER)").arg(t);
    const QString d = QStringLiteral("CAST(SUBSTR(%1, 9, 2) AS INTEGER)").arg(t);
    const QString days =
        QStringLiteral("CASE WHEN %2 = 2 THEN CASE WHEN (%1 % 4 = 0 AND %1 % 100 <> 0) OR %1 % 400 = 0 "
                       "THEN 29 ELSE 28 END WHEN %2 IN (4, 6, 9, 11) THEN 30 ELSE 31 END")
            .arg(y, m);
    const QString shape =
        QStringLiteral("SUBSTR(%1, 5, 1) = '-' AND SUBSTR(%1, 8, 1) = '-' AND LENGTH(%1) >= 10 AND "
                       "(LENGTH(%1) = 10 OR SUBSTR(%1, 11, 1) IN (' ', 'T')) AND %2")
            .arg(t, digitsOnly(QStringLiteral("(SUBSTR(%1, 1, 4) || SUBSTR(%1, 6, 2) || SUBSTR(%1, 9, 2))").arg(t)));
    return QStringLiteral("(CASE WHEN %1 THEN CASE WHEN %2 >= 1000 AND %3 BETWEEN 1 AND 12 AND %4 BETWEEN 1 AND %5 "
                          "THEN 1 ELSE 0 END ELSE 0 END = 1)")
        .arg(shape, y, m, d, days);
}

// The time after the date is midnight (or absent).
QString midnight(const QString &t)
{
    QString rest = QStringLiteral("SUBSTR(%1, 11)").arg(t);
    for (const char *c : {"0", ":", ".", " ", "T"})
        rest = QStringLiteral("REPLACE(%1, '%2', '')").arg(rest, QLatin1String(c));
    return QStringLiteral("(LENGTH(%1) = 10 OR %2 = '')").arg(t, rest);
}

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

// Marks the vouchers not yet refused that meet the condition, with the reason (SQL text).
void refuse(Database &db, const QString &reason, const QString &condition, const QVariantList &values = {})
{
    db.exec(QStringLiteral("UPDATE KVVOUCHERSUMBER SET alasan = %1 WHERE alasan IS NULL AND %2").arg(reason, condition),
            values);
}

// Marks the vouchers not yet refused that a row of `found` names, by its column `key` matched
// to the voucher's `by`, with the row's reason (column alasan). `found` is a grouped set, so
// each voucher is matched once.
void refuseFound(Database &db, const QString &found, const QString &key, const QString &by)
{
    db.exec(QStringLiteral("UPDATE KVVOUCHERSUMBER SET alasan = f.alasan FROM (%1) f WHERE "
                           "KVVOUCHERSUMBER.%2 = f.%3 AND KVVOUCHERSUMBER.alasan IS NULL AND f.alasan IS NOT NULL")
                .arg(found, by, key));
}

void checkAccounts(Database &db)
{
    const QString blank = QStringLiteral("COALESCE(TRIM(%1, ?), '') = ''");
    db.exec(QStringLiteral("UPDATE KVNOAKUNSUMBER SET alasan = CASE WHEN %1 "
                           "THEN 'Akun \"' || COALESCE(nm_akun, '') || '\" tanpa nomor akun' "
                           "ELSE 'Akun ' || kd_noakun || ' tanpa nama akun' END WHERE %1 OR %2")
                .arg(blank.arg(QStringLiteral("kd_noakun")), blank.arg(QStringLiteral("nm_akun"))),
            {blanks(), blanks(), blanks()});
    db.exec(QStringLiteral("INSERT INTO KVNOAKUN (kd_noakun, nm_akun, std_saldo, jns_akun) "
                           "SELECT kd_noakun, nm_akun, std_saldo, jns_akun FROM KVNOAKUNSUMBER WHERE alasan IS NULL"));
}

// The days of the range as 'yyyy-mm-dd': a date that is one of them is a real date.
QVariantList daysOf(const QDate &from, const QDate &to)
{
    QVariantList days;
    for (QDate d = from; d <= to; d = d.addDays(1))
        days << Sql::date(d);
    return days;
}

// The rules a voucher's own row decides, before its lines are read.
void checkHeaders(Database &db, const QDate &from, const QDate &to)
{
    refuse(db, QStringLiteral("'Nomor voucher kosong'"), QStringLiteral("COALESCE(nomor, '') = ''"));
    refuse(db,
           QStringLiteral("'Nomor \"' || sumber || '\" sama dengan nomor voucher lain setelah spasi di awal dan "
                          "akhirnya dibuang'"),
           // Another number equal to this one once staged: one that needed no change, or one that did.
           QStringLiteral("sumber <> nomor AND (EXISTS (SELECT 1 FROM KVVOUCHERSUMBER o WHERE o.sumber = "
                          "KVVOUCHERSUMBER.nomor) OR EXISTS (SELECT 1 FROM KVVOUCHERSUMBER o WHERE o.sumber <> o.nomor "
                          "AND o.nomor = KVVOUCHERSUMBER.nomor AND o.sumber <> KVVOUCHERSUMBER.sumber))"));
    // A plain day of the range is a real date; only the others are taken apart.
    const QVariantList days = daysOf(from, to);
    const QString oneOf = QStringList(days.size(), QStringLiteral("?")).join(QLatin1Char(','));
    refuse(db, QStringLiteral("'Tanggal \"' || COALESCE(tanggal, '') || '\" bukan tanggal yang sah'"),
           QStringLiteral("NOT (LENGTH(tanggal) = 10 AND tanggal IN (%1)) AND NOT %2")
               .arg(oneOf, realDate(QStringLiteral("tanggal"))),
           days);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString range = QStringLiteral(" di luar rentang impor %1 s/d %2")
                              .arg(english.toString(from, QStringLiteral("dd-MMM-yyyy")),
                                   english.toString(to, QStringLiteral("dd-MMM-yyyy")));
    const QString day = QStringLiteral("SUBSTR(tanggal, 1, 10)");
    refuse(
        db, QStringLiteral("'Tanggal ' || tanggal || CAST(? AS TEXT)"),
        QStringLiteral("NOT (%1 >= ? AND (%1 < ? OR (%1 = ? AND %2)))").arg(day, midnight(QStringLiteral("tanggal"))),
        {range, Sql::date(from), Sql::date(to), Sql::date(to)});
    const QString count = QStringLiteral("jumlah"), text = QStringLiteral("jumlah_mutasi");
    refuse(db, textFault(count, text, QStringLiteral("'Jumlah mutasi'")),
           textFault(count, text, QStringLiteral("''")) + QStringLiteral(" IS NOT NULL"));
}

// The fault of a line's account: none, or in neither the chart nor this import's accounts.
QString accountFault(const QString &account, const QString &known)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 'Detail tanpa nomor akun' WHEN NOT %2 THEN 'Detail dengan akun ' "
                          "|| %1 || ' yang tidak ada pada daftar akun' END")
        .arg(account, known);
}

// Among this import's accounts; IN over a subquery is one hashed look-up on both databases.
QString sourceAccount(const QString &account)
{
    return QStringLiteral("%1 IN (SELECT kd_noakun FROM KVNOAKUN WHERE kd_noakun IS NOT NULL)").arg(account);
}

// The rules over a voucher's lines come in parts whose reasons agree with one pass over every
// line: a line's reason is its first fault (debit amount, credit amount, account) and a
// voucher's the smallest of its lines' reasons, compared as texts.
//
// First part: a voucher with an amount the source does not hold as a plain count has its lines
// read closely, all their faults with them. A source holding every amount as a plain count is
// spared that pass.
void readClosely(Database &db, const ImportChecks::Lines &lines)
{
    const QString what = QStringLiteral("'Detail ' || COALESCE(l.kd_noakun, '') || ': jumlah %1'");
    const QString debet = QStringLiteral("l.debet"), debetText = QStringLiteral("l.jumlah_debet");
    const QString kredit = QStringLiteral("l.kredit"), kreditText = QStringLiteral("l.jumlah_kredit");
    const QString account = QStringLiteral("l.kd_noakun");
    const QString known = QStringLiteral("(%1 IN (SELECT nomorakun FROM TABELAKUN WHERE nomorakun IS NOT NULL) OR %2)")
                              .arg(account, sourceAccount(account));
    const QString fault =
        QStringLiteral("COALESCE(%1, %2, %3)")
            .arg(textFault(debet, debetText, what.arg(QStringLiteral("debet"))),
                 textFault(kredit, kreditText, what.arg(QStringLiteral("kredit"))), accountFault(account, known));
    const QString standing = QStringLiteral("l.sumber IN (SELECT sumber FROM KVVOUCHERSUMBER WHERE alasan IS NULL)");
    const QString notPlain = QStringLiteral("NOT (%1 AND %2)").arg(plain(debet, debetText), plain(kredit, kreditText));
    if (!db.exists(
            QStringLiteral("SELECT 1 FROM %1 l WHERE %2 AND %3 LIMIT 1").arg(lines.relation, notPlain, standing)))
        return;
    refuseFound(db,
                QStringLiteral("SELECT l.sumber, MIN(%1) AS alasan FROM %2 l WHERE %3 AND l.sumber IN "
                               "(SELECT l.sumber FROM %2 l WHERE %4) GROUP BY l.sumber")
                    .arg(fault, lines.relation, standing, notPlain),
                QStringLiteral("sumber"), QStringLiteral("sumber"));
}

// Second part: the lines of the vouchers still standing are staged once, as integers. Those
// whose account the chart lacks go to IMPORTAKUN, the list page's second list, and only they
// can have a fault left: an account outside this import's accounts too.
void stageLines(Database &db, const ImportChecks::Lines &lines)
{
    const QString debet = QStringLiteral("l.debet"), debetText = QStringLiteral("l.jumlah_debet");
    const QString kredit = QStringLiteral("l.kredit"), kreditText = QStringLiteral("l.jumlah_kredit");
    db.exec(QStringLiteral("INSERT INTO KVJURNAL (no_voucher, kd_noakun, jumlah_debet, jumlah_kredit) "
                           "SELECT v.nomor, l.kd_noakun, %1, %2 FROM %3 l "
                           "JOIN KVVOUCHERSUMBER v ON v.sumber = l.sumber WHERE v.alasan IS NULL")
                .arg(amountValue(debet, debetText), amountValue(kredit, kreditText), lines.relation));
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
                QStringLiteral("nomor_jurnal"), QStringLiteral("nomor"));
}

// Last part: every line of a voucher still standing is staged, so one without any had none;
// the totals are taken over the staged lines.
void checkTotals(Database &db)
{
    refuse(db, QStringLiteral("'Voucher tidak mempunyai detail transaksi'"),
           QStringLiteral("NOT EXISTS (SELECT 1 FROM KVJURNAL l WHERE l.no_voucher = KVVOUCHERSUMBER.nomor)"));
    const QString d = QStringLiteral("jumlah_debet"), k = QStringLiteral("jumlah_kredit");
    const QString beyond = QStringLiteral("%1 OR %2").arg(beyondRange(d), beyondRange(k));
    const QString unequal = QStringLiteral("%1 <> %2 OR %3 <> %4").arg(high(d), high(k), low(d), low(k));
    refuseFound(db,
                QStringLiteral("SELECT no_voucher, CASE WHEN %1 THEN 'Jumlah debet atau kredit melebihi batas nilai "
                               "uang yang dapat disimpan' ELSE 'Jumlah mutasi debet dan kredit tidak sama' END AS "
                               "alasan FROM KVJURNAL GROUP BY no_voucher HAVING %1 OR %2")
                    .arg(beyond, unequal),
                QStringLiteral("no_voucher"), QStringLiteral("nomor"));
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

QVariant number(const QVariant &raw)
{
    if (raw.isNull())
        return Sql::nullText();
    // Cut after 50 characters as SQL's SUBSTR counts them, a surrogate pair being one.
    const QString s = raw.toString().trimmed();
    qsizetype end = 0;
    for (int n = 0; n < NumberLength && end < s.size(); ++n)
        end += s.at(end).isHighSurrogate() && end + 1 < s.size() && s.at(end + 1).isLowSurrogate() ? 2 : 1;
    return s.left(end);
}

QString numberSql(const QString &column)
{
    // Most numbers have nothing to trim: a printable ASCII character at both ends.
    return QStringLiteral("CASE WHEN SUBSTR(%1, 1, 1) BETWEEN '!' AND '~' AND SUBSTR(%1, LENGTH(%1), 1) BETWEEN '!' "
                          "AND '~' THEN SUBSTR(%1, 1, %2) ELSE SUBSTR(TRIM(%1, ?), 1, %2) END")
        .arg(column)
        .arg(NumberLength);
}

const Lines &stagedLines()
{
    // Up to 18 digits are always a count within the money range.
    const auto count = [](const QString &t) {
        return QStringLiteral("CASE WHEN %1 AND LENGTH(%2) <= 18 THEN CAST(%2 AS BIGINT) END").arg(digitsOnly(t), t);
    };
    static const Lines lines{QStringLiteral("(SELECT sumber, kd_noakun, jumlah_debet, jumlah_kredit, %1 AS debet, "
                                            "%2 AS kredit FROM KVJURNALSUMBER)")
                                 .arg(count(QStringLiteral("jumlah_debet")), count(QStringLiteral("jumlah_kredit")))};
    return lines;
}

void run(Database &books, const QDate &from, const QDate &to, const Lines &lines)
{
    checkAccounts(books);
    checkHeaders(books, from, to);
    readClosely(books, lines);
    stageLines(books, lines);
    checkTotals(books);
    books.exec(QStringLiteral("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
                              "SELECT nomor, %1, keterangan, nm_operator, %2 FROM KVVOUCHERSUMBER WHERE alasan IS NULL")
                   .arg(books.dialect().textDate(QStringLiteral("SUBSTR(tanggal, 1, 10)")),
                        amountValue(QStringLiteral("jumlah"), QStringLiteral("jumlah_mutasi"))));
    const QString refused = QStringLiteral("alasan IS NOT NULL");
    dropLines(books, QStringLiteral("KVJURNAL"), QStringLiteral("no_voucher"), refused);
    dropLines(books, QStringLiteral("IMPORTAKUN"), QStringLiteral("nomor_jurnal"), refused);
}

void dropLinesOfDropped(Database &books)
{
    dropLines(books, QStringLiteral("KVJURNAL"), QStringLiteral("no_voucher"));
}

} // namespace ImportChecks
