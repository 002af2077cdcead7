#include "ledger/HapusTransaksi.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/Years.h"
#include "posting/Posting.h"

#include <QDate>

namespace YearDeletions {

const YearDeletion &journals()
{
    static const YearDeletion d = [] {
        YearDeletion y;
        y.name = QStringLiteral("HapusTransaksi");
        y.title = QStringLiteral("Hapus Transaksi");
        y.warning =
            QStringLiteral("Tools ini akan menghapus semua transaksi dalam satu periode, pastikan back up semua "
                           "data terlebih dahulu");
        y.question = QStringLiteral("Apakah Anda yakin menghapus semua transaksi pada tahun %1?");
        y.done = QStringLiteral("Hapus transaksi completed succesfully");
        y.noYear = QStringLiteral("Tidak ada transaksi yang dihapus: tahun aktif bukan 2001 sampai 2005");
        y.dateColumn = QStringLiteral("tanggaljurnal");
        y.numberColumn = QStringLiteral("nomorjurnal");
        // Deleting posted journals must never meet a posting or a replay halfway.
        y.lockKey = Posting::lockKey();
        for (const JournalTables &k : JournalKinds::all())
            y.tables << YearDeletion::Tables{k.header, k.lines};
        return y;
    }();
    return d;
}

bool run(Database &db, const YearDeletion &what, int year)
{
    if (!Years::isSystemYear(year))
        return false;
    Transaction tx(db);
    db.lockRun(what.lockKey);
    const QVariantList range{Sql::date(QDate(year, 1, 1)), Sql::date(QDate(year, 12, 31))};
    for (const YearDeletion::Tables &t : what.tables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 BETWEEN ? AND ?").arg(t.header, what.dateColumn), range);
    for (const YearDeletion::Tables &t : what.tables) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %2.%3 = %1.%3)")
                    .arg(t.lines, t.header, what.numberColumn));
        db.exec(QStringLiteral("DELETE FROM %1 WHERE debet IS NULL AND kredit IS NULL").arg(t.lines));
    }
    tx.commit();
    return true;
}

} // namespace YearDeletions
