/*
 * Turns a statement column's dates into a replay period, then copies the replayed balances of that
 * period's year into the column's balance table.
 */
#include "statements/ColumnReplay.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/JournalKinds.h"
#include "posting/modPostingTransaksi.h"

#include <stdexcept>

namespace ColumnReplay {

Period comparison(const QDate &lalu)
{
    // For lalu 2004-02-28 this gives 2004-01-01 to 2004-02-28.
    return {QDate(lalu.year(), 1, 1), lalu};
}

Period current(const QDate &lalu, const QDate &berjalan)
{
    return {lalu.addDays(1), berjalan};
}

bool replay(Database &db, const QString &balanceTable, const Period &period, const QStringList &copied)
{
    if (!period.first.isValid() || !period.last.isValid())
        throw std::invalid_argument("replay period without valid dates");
    db.exec(db.dialect().emptyTable(balanceTable));
    if (!modPostingTransaksi::PostingLaporan(db, period.first, period.last))
        return false;
    // The year comes from the period's last date, so a current period that starts in the year
    // before reads the later year's table.
    const QString year = YearTables::opening(period.last.year());
    QString columns = QStringLiteral("nomorakun");
    for (const QString &c : copied)
        columns += QStringLiteral(", ") + c;
    db.exec(QStringLiteral("INSERT INTO %1 (%2, saldo) SELECT %2, tempsaldo FROM %3 ORDER BY nomorakun")
                .arg(balanceTable, columns, year));
    return true;
}

} // namespace ColumnReplay
