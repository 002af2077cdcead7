#include "ledger/HapusTransaksi.h"

#include "db/Database.h"
#include "db/EntryHolds.h"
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
            y.tables << k;
        return y;
    }();
    return d;
}

bool run(Database &db, const YearDeletion &what, int year, QStringList *kept)
{
    if (!Years::isSystemYear(year))
        return false;
    Transaction tx(db);
    db.lockRun(what.lockKey);
    // New entries' lines have no header yet: those being typed now stay. A held number never
    // has a header, so it is among the numbers without one before the year's headers go.
    QList<QStringList> held;
    for (const YearDeletion::Tables &t : what.tables)
        held << EntryHolds::close(db, t, EntryHolds::headerlessNumbers(t));
    const QVariantList range{Sql::date(QDate(year, 1, 1)), Sql::date(QDate(year, 12, 31))};
    for (const YearDeletion::Tables &t : what.tables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 BETWEEN ? AND ?").arg(t.header, what.dateColumn), range);
    QStringList left;
    for (int i = 0; i < what.tables.size(); ++i) {
        const YearDeletion::Tables &t = what.tables[i];
        left << EntryHolds::removeHeaderless(db, t, held[i]);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE debet IS NULL AND kredit IS NULL").arg(t.lines));
    }
    tx.commit();
    if (kept)
        *kept = left;
    return true;
}

} // namespace YearDeletions
