/*
 * Keeps TABELAKUN, the chart of accounts, and mirrors its descriptive columns into the active
 * year's two tables: the previous year's closing table and this year's opening table. mirrorTables
 * turns the active-year text into those two table names, or into nothing, and add, load and change
 * all depend on it. change needs the LoadedChart that load built, so a window loads before it
 * changes anything. add and change each run inside one Transaction that is committed only at the
 * end, so any exception leaves it uncommitted; remove touches the chart alone.
 */
#include "accounts/ChartOfAccounts.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/Years.h"

#include <utility>

namespace ChartOfAccounts {

std::optional<MirrorTables> mirrorTables(const QString &activeYear)
{
    bool ok = false;
    // The text is trimmed first; empty or non-numeric text fails toInt. Example: "2003" gives
    // closing(2002) and opening(2003).
    const int year = activeYear.trimmed().toInt(&ok);
    if (!ok || !Years::isSystemYear(year))
        return std::nullopt;
    return MirrorTables{YearTables::closing(year - 1), YearTables::opening(year)};
}

QList<AccountEntry> list(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorakun, namaakun, standarsaldo, jenisakun, tipeakun "
                                         "FROM TABELAKUN ORDER BY nomorakun"));
    QList<AccountEntry> out;
    while (q.next())
        out << AccountEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString()};
    return out;
}

QString notInChart(const QString &nomorakun)
{
    return QStringLiteral("Nomor akun %1 tidak ada di daftar nomor akun").arg(nomorakun);
}

std::optional<QString> storedName(Database &db, const QString &nomorakun)
{
    return AccountRows::storedName(db, QStringLiteral("TABELAKUN"), nomorakun);
}

void add(Database &db, const AccountEntry &a, const QString &activeYear)
{
    Transaction tx(db);
    // For a year outside the system's years, only the chart row is inserted.
    if (const auto tables = mirrorTables(activeYear)) {
        // The closing table first, as the year tables have always been written.
        for (const QString &table : {tables->closing, tables->opening})
            if (!AccountRows::update(db, table, a))
                AccountRows::insert(db, table, a);
    }
    // The chart insert comes last; a duplicate number makes it throw before commit, taking the
    // year-table writes with it.
    db.exec(QStringLiteral("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {a.nomorakun.trimmed(), a.namaakun.trimmed(), a.standarsaldo, a.jenisakun, a.tipeakun});
    tx.commit();
}

LoadedChart load(Database &db, const QString &activeYear)
{
    LoadedChart chart;
    chart.accounts = list(db);
    chart.tables = mirrorTables(activeYear);
    // With no mirror tables, the closing and opening maps stay empty and change skips the year
    // tables.
    if (!chart.tables)
        return chart;
    // Each year table is read whole into a map keyed by the stored number, with no particular
    // order.
    const auto read = [&db](const QString &table, QHash<QString, AccountEntry> &into) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT nomorakun, namaakun, standarsaldo, jenisakun, tipeakun FROM %1").arg(table));
        while (q.next())
            into.insert(q.value(0).toString(),
                        AccountEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                     q.value(3).toString(), q.value(4).toString()});
    };
    read(chart.tables->closing, chart.closing);
    read(chart.tables->opening, chart.opening);
    return chart;
}

void change(Database &db, const LoadedChart &chart, const AccountEntry &loaded, const AccountEntry &shown)
{
    const QString chartTable = QStringLiteral("TABELAKUN");
    Transaction tx(db);
    // The chart row is saved first; saveShown throws when the row is gone or a changed column no
    // longer holds what was loaded.
    AccountRows::changes(chartTable, loaded, shown)
        .saveShown(db, AccountRows::rowName(chartTable, loaded.nomorakun), Sql::RowEdit::SeeChange::Batal);
    if (chart.tables) {
        for (const auto &[table, rows] :
             {std::pair{chart.tables->closing, &chart.closing}, std::pair{chart.tables->opening, &chart.opening}}) {
            // A year table that lacked the account when the window loaded is left alone.
            const auto year = rows->constFind(loaded.nomorakun);
            if (year == rows->cend())
                continue;
            // What the user changed in the chart row, checked against the year row as loaded;
            // a year row deleted meanwhile has nothing to bring up to date.
            const Sql::RowEdit edit = AccountRows::changes(table, loaded, shown, *year);
            // Only a conflict stops the save; any other outcome of save, such as a year row
            // removed meanwhile, lets the loop go on.
            if (edit.save(db) == Sql::RowEdit::Result::Conflict)
                throw DbError(QStringLiteral("UPDATE %1").arg(table),
                              Sql::RowEdit::conflictText(AccountRows::rowName(table, loaded.nomorakun),
                                                         Sql::RowEdit::SeeChange::Batal));
        }
    }
    tx.commit();
}

bool remove(Database &db, const QString &nomorakun)
{
    // Year tables and journal lines that hold the number are not touched.
    return AccountRows::remove(db, QStringLiteral("TABELAKUN"), nomorakun);
}

} // namespace ChartOfAccounts
