#pragma once

#include "db/Dates.h"
#include "posting/Posting.h"
#include "posting/PostingFixture.h"
#include "reports/ReportEngine.h"

#include <QSqlQuery>

// The small 2004 book of the ledger report tests, posted by the posting routine.
//   openings: Kas 1.1.11.001 D 1,000; Bank 1.1.21.001 D 5,000; Hutang 2.1.11.001 K 2,000;
//             Aktiva Bersih 3.1.11.001 K 4,000; Iuran 4.1.11.001 K empty; Beban 5.1.11.001 D 0;
//             1.1.99.999 and 1.2.11.001 D 0 (range bounds)
//   posted:   10 Jan KM Kas D 500 / Iuran K; 15 Feb BK Beban D 1,234.5678 / Bank K;
//             5 Mar KK Hutang D 250.50 / Kas K; 31 Mar UM Beban D 100 / Kas K;
//             1 Apr JP Beban D 50 / Kas K
//   unposted: 20 Mar KM Kas D 999 / Iuran K
namespace lx {

inline void named(Database &db, const QString &nomor, const QString &side, const char *opening, const QString &name)
{
    fx::account(db, nomor, side, opening);
    db.exec("UPDATE SALDOAWAL2004 SET namaakun = ? WHERE nomorakun = ?", {name, nomor});
}

inline void entry(Database &db, const QString &kind, const QString &nomor, const QDate &date, const QString &debit,
                  const QString &credit, const char *amount, const QString &description)
{
    fx::journal(db, kind, nomor, date);
    db.exec(QStringLiteral("UPDATE %1 SET keterangan = ? WHERE nomorjurnal = ?").arg(fx::kind(kind).header),
            {description, nomor});
    fx::line(db, kind, nomor, debit, amount, "");
    fx::line(db, kind, nomor, credit, "", amount);
}

inline void book(Database &db)
{
    named(db, "1.1.11.001", "Debet", "1000", "Kas");
    named(db, "1.1.21.001", "Debet", "5000", "Bank");
    named(db, "1.1.99.999", "Debet", "0", "Akhir 1.1");
    named(db, "1.2.11.001", "Debet", "0", "Awal 1.2");
    named(db, "2.1.11.001", "Kredit", "2000", "Hutang");
    named(db, "3.1.11.001", "Kredit", "4000", "Aktiva Bersih");
    named(db, "4.1.11.001", "Kredit", "", "Iuran");
    named(db, "5.1.11.001", "Debet", "0", "Beban");
    entry(db, "Kas Masuk", "KM/1", QDate(2004, 1, 10), "1.1.11.001", "4.1.11.001", "500", "Iuran Januari");
    entry(db, "Bank Keluar", "BK/1", QDate(2004, 2, 15), "5.1.11.001", "1.1.21.001", "1234.5678", "Beban Februari");
    entry(db, "Kas Keluar", "KK/1", QDate(2004, 3, 5), "2.1.11.001", "1.1.11.001", "250.50", "Bayar hutang");
    entry(db, "Memorial", "UM/1", QDate(2004, 3, 31), "5.1.11.001", "1.1.11.001", "100", "Beban Maret");
    entry(db, "Penyesuaian", "JP/1", QDate(2004, 4, 1), "5.1.11.001", "1.1.11.001", "50", "Beban April");
    Posting::postUpTo(db, 2004, 4);
    entry(db, "Kas Masuk", "KM/2", QDate(2004, 3, 20), "1.1.11.001", "4.1.11.001", "999", "Belum diposting");
}

inline QString money(const QVariant &v)
{
    return fx::text(Sql::toMoney(v));
}

// The rows of a grouped command's last run: a line per group, then one per row.
inline QStringList groups(const QString &command)
{
    const reports::ResultSet *rs = reports::ReportEngine::instance().dataEnv().resultSet(command);
    if (!rs)
        return {QStringLiteral("(not run)")};
    QStringList out;
    const auto col = [&](const char *c) { return rs->column(QLatin1String(c)); };
    for (const reports::Group &g : rs->groups) {
        out << QStringLiteral("[%1 %2 %3]").arg(g.key.value(0).toString(), g.key.value(1).toString(), money(g.key.value(2)));
        for (int r : g.rows) {
            const QVariantList &row = rs->rows[size_t(r)];
            out << QStringLiteral("%1 %2 %3 d=%4 k=%5 s=%6")
                       .arg(Dates::fromSql(row[col("tanggal")]).toString(Qt::ISODate), row[col("nomorjurnal")].toString(),
                            row[col("keterangan")].toString(), money(row[col("debet")]), money(row[col("kredit")]),
                            money(row[col("saldo")]));
        }
    }
    return out;
}

// Every text of every page.
inline QStringList texts(const reports::PageList &pl)
{
    QStringList out;
    for (int p = 0; p < pl.pageCount(); ++p)
        out << pl.texts(p);
    return out;
}

} // namespace lx
