#pragma once

#include "db/MessageError.h"

class Database;

// What the year operations that read or reset a year's running balances share (period
// closing, conversion of opening balances, unposting, reloading the chart from a year).
namespace YearBalances {

// A year operation refused before anything was changed.
class Refused : public MessageError
{
public:
    using MessageError::MessageError;
};

// Inside the caller's transaction, before anything is read: waits for another desktop's
// posting run, unposting or replay to end (the posting run's lock, as the statement runs
// take it), so that the balances read are those the run left; a wait beyond the data
// source's lock wait throws DbError (Busy) naming the run. SQLite takes the book's write
// lock here for the same reason (Locked when another program holds it): a transaction that
// has read cannot wait for it later, only fail. Taking it again does no harm.
void waitForPosting(Database &db);

// Every year operation starts here, inside its transaction: the year's opening-balance table
// with the posting run waited for (waitForPosting). Refuses (Refused), before anything is
// changed, a year outside the system's years and a year whose table has no rows:
// "Tahun 2005 belum mempunyai saldo awal".
QString lockYear(Database &db, int year);

} // namespace YearBalances
