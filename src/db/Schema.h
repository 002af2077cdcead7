#pragma once

#include <QStringList>
#include <functional>

class Database;
class Dialect;

// Every table of the system, written once and mapped per dialect.
namespace Schema {

constexpr int Version = 1;

// Creates the tables and indexes that are missing; records the schema version. What is missing is
// found in the catalogue first: a book that has it all is only read, and its opening waits for no
// other desktop's work. One that must change takes the write lock (SQLite) or waits for another
// desktop's opening (PostgreSQL) first, through the opening wait when one is set. A book whose money
// column is not of an integer type (on SQLite: not of integer affinity) is refused
// (DbError::Condition::Refused), naming the first few columns and their types, with nothing changed.
void ensure(Database &db);

// How an opening that must change a PostgreSQL book waits while another desktop's opening holds it:
// `text` says so in the user's words, naming the data source; `tryNow` takes the turn when it is
// free (true). The wait returns true once tryNow did, false to stop: the opening is then refused
// (Refused) with nothing changed. With none set, the opening waits as long as the other takes.
using OpeningWait = std::function<bool(const QString &text, const std::function<bool()> &tryNow)>;
// Sets the wait of the openings that follow; returns the one it replaces.
OpeningWait setOpeningWait(OpeningWait wait);

// A change an older book needs: `sql` runs when the catalogue query `needed` finds a row.
struct Upgrade
{
    QString needed;
    QString sql;
};

// CREATE statements per subsystem, each with IF NOT EXISTS.
QStringList shellTables(const Dialect &d);
QStringList accountsTables(const Dialect &d);   // chart, yearly balances, groups
QStringList journalTables(const Dialect &d);    // six journal kinds: headers and lines
QStringList voucherTables(const Dialect &d);    // five voucher kinds: headers and lines
QStringList postingTables(const Dialect &d);    // posting's journal list
QStringList statementTables(const Dialect &d);  // period balances and statement rows
QStringList importTables(const Dialect &d);     // staging and lists of the transaction import
QList<Upgrade> importUpgrades(const Dialect &d);
QStringList noteTables(const Dialect &d);       // the notes to the financial statements
QStringList securityTables(const Dialect &d);   // users and the password policy
QStringList ledgerTables(const Dialect &d);     // ledger reports' work tables

// The one case rule for user ids: two ids are the same user when their keys are
// equal. Full Unicode case folding, done here rather than by the database, so
// that SQLite and PostgreSQL agree whatever their collation.
QString userIdKey(const QString &id);

// Gives TABELUSER its key column where an older file lacks it, fills the keys
// that are missing and makes them unique. A row whose key another row already
// holds keeps none, so that nothing is lost; it is still found by its exact id.
// Audit rows of ids that today's fold makes one are filed under neither. Only
// reads when nothing is to change.
void upgradeSecurity(Database &db);
// The work of upgradeSecurity: whether anything is to change (`apply` false: reads only), or the
// change itself (`apply` true), inside the caller's writing transaction.
bool keepUserKeys(Database &db, bool apply);

} // namespace Schema
