#include "ledger/ImportChecks.h"

#include "db/Database.h"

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

// The 64-bit count of an amount that passed amountFault: of a row whose `alasan` is empty.
QString amountValue(const QString &t, const QString &row = QString())
{
    return QStringLiteral("CASE WHEN %1alasan IS NULL AND %2 IS NOT NULL THEN CAST(%3 AS BIGINT) END")
        .arg(row, t, whole(t));
}

// A line's amounts, as the rules over the lines `l` read them.
QString debet()
{
    return amountValue(QStringLiteral("l.jumlah_debet"), QStringLiteral("l."));
}

QString kredit()
{
    return amountValue(QStringLiteral("l.jumlah_kredit"), QStringLiteral("l."));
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

// A column total of the voucher's lines, as a high and a low part of 10^9 each: the sums
// of the parts cannot overflow, where a plain SUM would on SQLite.
QString high(const QString &col)
{
    return QStringLiteral("(CAST(SUM(COALESCE(%1, 0) / 1000000000) AS BIGINT) + "
                          "CAST(SUM(COALESCE(%1, 0) % 1000000000) AS BIGINT) / 1000000000)")
        .arg(col);
}

QString low(const QString &col)
{
    return QStringLiteral("(CAST(SUM(COALESCE(%1, 0) % 1000000000) AS BIGINT) % 1000000000)").arg(col);
}

QString beyondRange(const QString &col)
{
    return QStringLiteral("(%1 > 9223372036 OR (%1 = 9223372036 AND %2 > 854775807))").arg(high(col), low(col));
}

// Marks the vouchers not yet refused that meet the condition, with the reason (SQL text).
void refuse(Database &db, const QString &reason, const QString &condition, const QVariantList &values = {})
{
    db.exec(QStringLiteral("UPDATE KVVOUCHERSUMBER SET alasan = %1 WHERE alasan IS NULL AND %2").arg(reason, condition),
            values);
}

QString lineOf(const QString &condition)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KVJURNALSUMBER l WHERE l.sumber = KVVOUCHERSUMBER.sumber AND %1)")
        .arg(condition);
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

void checkLines(Database &db)
{
    // Only the faulty lines are written; the amounts are read through their text later.
    const QString what = QStringLiteral("'Detail ' || COALESCE(kd_noakun, '') || ': jumlah %1'");
    const QString fault = QStringLiteral("COALESCE(%1, %2)")
                              .arg(amountFault(QStringLiteral("jumlah_debet"), what.arg(QStringLiteral("debet"))),
                                   amountFault(QStringLiteral("jumlah_kredit"), what.arg(QStringLiteral("kredit"))));
    db.exec(QStringLiteral("UPDATE KVJURNALSUMBER SET alasan = %1 WHERE %1 IS NOT NULL").arg(fault));
    // NOT IN over the two charts: one hashed look-up per line on both databases.
    db.exec(
        QStringLiteral("UPDATE KVJURNALSUMBER SET alasan = CASE WHEN kd_noakun IS NULL THEN 'Detail tanpa nomor akun' "
                       "ELSE 'Detail dengan akun ' || kd_noakun || ' yang tidak ada pada daftar akun' END "
                       "WHERE alasan IS NULL AND (kd_noakun IS NULL OR "
                       "(kd_noakun NOT IN (SELECT nomorakun FROM TABELAKUN WHERE nomorakun IS NOT NULL) AND "
                       "kd_noakun NOT IN (SELECT kd_noakun FROM KVNOAKUN WHERE kd_noakun IS NOT NULL)))"));
}

void checkVouchers(Database &db, const QDate &from, const QDate &to)
{
    refuse(db, QStringLiteral("'Nomor voucher kosong'"), QStringLiteral("COALESCE(nomor, '') = ''"));
    refuse(db,
           QStringLiteral("'Nomor \"' || sumber || '\" sama dengan nomor voucher lain setelah spasi di awal dan "
                          "akhirnya dibuang'"),
           QStringLiteral("sumber <> nomor AND EXISTS (SELECT 1 FROM KVVOUCHERSUMBER o WHERE o.nomor = "
                          "KVVOUCHERSUMBER.nomor AND o.sumber <> KVVOUCHERSUMBER.sumber)"));
    refuse(db, QStringLiteral("'Tanggal \"' || COALESCE(tanggal, '') || '\" bukan tanggal yang sah'"),
           QStringLiteral("NOT %1").arg(realDate(QStringLiteral("tanggal"))));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString range = QStringLiteral(" di luar rentang impor %1 s/d %2")
                              .arg(english.toString(from, QStringLiteral("dd-MMM-yyyy")),
                                   english.toString(to, QStringLiteral("dd-MMM-yyyy")));
    const QString day = QStringLiteral("SUBSTR(tanggal, 1, 10)");
    refuse(
        db, QStringLiteral("'Tanggal ' || tanggal || CAST(? AS TEXT)"),
        QStringLiteral("NOT (%1 >= ? AND (%1 < ? OR (%1 = ? AND %2)))").arg(day, midnight(QStringLiteral("tanggal"))),
        {range, Sql::date(from), Sql::date(to), Sql::date(to)});
    refuse(db, amountFault(QStringLiteral("jumlah_mutasi"), QStringLiteral("'Jumlah mutasi'")),
           amountFault(QStringLiteral("jumlah_mutasi"), QStringLiteral("''")) + QStringLiteral(" IS NOT NULL"));
    refuse(db, QStringLiteral("'Voucher tidak mempunyai detail transaksi'"),
           QStringLiteral("NOT %1").arg(lineOf(QStringLiteral("1 = 1"))));
    refuse(db, QStringLiteral("(SELECT MIN(l.alasan) FROM KVJURNALSUMBER l WHERE l.sumber = KVVOUCHERSUMBER.sumber)"),
           lineOf(QStringLiteral("l.alasan IS NOT NULL")));
    const QString beyond = QStringLiteral("%1 OR %2").arg(beyondRange(debet()), beyondRange(kredit()));
    const QString unequal =
        QStringLiteral("%1 <> %2 OR %3 <> %4").arg(high(debet()), high(kredit()), low(debet()), low(kredit()));
    refuse(db,
           QStringLiteral("(SELECT CASE WHEN %1 THEN 'Jumlah debet atau kredit melebihi batas nilai uang yang dapat "
                          "disimpan' ELSE 'Jumlah mutasi debet dan kredit tidak sama' END FROM KVJURNALSUMBER l "
                          "WHERE l.sumber = KVVOUCHERSUMBER.sumber)")
               .arg(beyond),
           QStringLiteral("sumber IN (SELECT l.sumber FROM KVJURNALSUMBER l GROUP BY l.sumber HAVING %1 OR %2)")
               .arg(beyond, unequal));
}

} // namespace

void run(Database &books, const QDate &from, const QDate &to)
{
    // Most numbers have nothing to trim: a printable ASCII character at both ends.
    books.exec(QStringLiteral("UPDATE KVVOUCHERSUMBER SET nomor = CASE WHEN SUBSTR(sumber, 1, 1) BETWEEN '!' AND '~' "
                              "AND SUBSTR(sumber, LENGTH(sumber), 1) BETWEEN '!' AND '~' THEN SUBSTR(sumber, 1, 50) "
                              "ELSE SUBSTR(TRIM(sumber, ?), 1, 50) END"),
               {blanks()});
    checkAccounts(books);
    checkLines(books);
    checkVouchers(books, from, to);
    books.exec(QStringLiteral("UPDATE KVVOUCHERSUMBER SET jumlah = %1 WHERE alasan IS NULL")
                   .arg(amountValue(QStringLiteral("jumlah_mutasi"))));
    books.exec(QStringLiteral("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
                              "SELECT nomor, %1, keterangan, nm_operator, jumlah "
                              "FROM KVVOUCHERSUMBER WHERE alasan IS NULL")
                   .arg(books.dialect().textDate(QStringLiteral("SUBSTR(tanggal, 1, 10)"))));
    books.exec(QStringLiteral("INSERT INTO KVJURNAL (no_voucher, kd_noakun, jumlah_debet, jumlah_kredit) "
                              "SELECT v.nomor, l.kd_noakun, %1, %2 FROM KVJURNALSUMBER l "
                              "JOIN KVVOUCHERSUMBER v ON v.sumber = l.sumber WHERE v.alasan IS NULL")
                   .arg(debet(), kredit()));
}

} // namespace ImportChecks
