#include "shell/UnpostedJournals.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace UnpostedJournals {

namespace {
struct Jenis
{
    const char *tabel;
    const char *judul;
};
// The warning lists the bank kinds first, unlike every other list of kinds.
constexpr Jenis Urutan[] = {
    {"JURNALBANKMASUK", "JURNAL BANK MASUK"}, {"JURNALBANKKELUAR", "JURNAL BANK KELUAR"},
    {"JURNALKASMASUK", "JURNAL KAS MASUK"},   {"JURNALKASKELUAR", "JURNAL KAS KELUAR"},
    {"JURNALMEMORIAL", "JURNAL MEMORIAL"},    {"JURNALPENYESUAIAN", "JURNAL PENYESUAIAN"},
};
} // namespace

Daftar cari(Database &db, const QDate &sebelum)
{
    Daftar out;
    // One snapshot for the six tables. It only reads, so it asks for no write lock and
    // another program writing the book does not hold it up.
    Transaction tx(db, Database::Begin::Reading);
    for (const Jenis &j : Urutan) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT nomorjurnal, tanggaljurnal, keterangan FROM %1 "
                                   "WHERE posting = 0 AND tanggaljurnal < ? ORDER BY %2")
                        .arg(QLatin1String(j.tabel), db.dialect().dateThenNumber(QStringLiteral("tanggaljurnal"),
                                                                                 QStringLiteral("nomorjurnal"))),
                    {Sql::date(sebelum)});
        Kelompok k{QString::fromLatin1(j.judul), {}};
        while (q.next())
            k.baris << QStringLiteral("%1 (%2) : %3")
                           .arg(q.value(0).toString(), Dates::longDate(Dates::fromSql(q.value(1))),
                                q.value(2).isNull() ? QString() : q.value(2).toString());
        out.total += int(k.baris.size());
        if (!k.baris.isEmpty())
            out.kelompok << k;
    }
    tx.commit();
    return out;
}

} // namespace UnpostedJournals
