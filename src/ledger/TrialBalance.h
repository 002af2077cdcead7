#pragma once

#include "ledger/LedgerRun.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

// The trial balance and the worksheet as of a date, for every account of the date's year
// or for a range of account numbers (compared as text, both ends included). Both are one
// window class over a descriptor per report.
namespace TrialBalance {

struct Range
{
    QString from; // as typed
    QString to;
};

struct Request
{
    QDate date;
    std::optional<Range> range;
};

// NERACASALDO: every account of the year (or the range) in account order, numbered from 1,
// with its balance as of the date (the opening balance, empty as 0, plus the posted
// movements from 1 January by the posting rule, as the balance replay computes it) in the
// column of its normal side; both columns empty for a zero balance or another side.
// Runs in the caller's transaction, after the statements lock; the replay takes the
// posting lock. Refused for a year without a balance table.
void fill(Database &db, const Request &r, const Ledger::StepFn &step = {});

// One report's descriptor: its name in messages, lock, work table fill and layout.
struct Kind
{
    QString name;   // "Laporan Neraca Saldo"
    QString layout; // rptNeracaSaldo
    QString lockKey;
    void (*fill)(Database &, const Request &, const Ledger::StepFn &);
};
const Kind &neracaSaldo();
const Kind &neracaLajur();

// The whole run of a kind: refusals first (a range whose first number sorts after its last;
// a year without a balance table), then one transaction: lock, fill, read.
// Throws Ledger::Refused, or DbError after rolling back.
void run(Database &db, const Kind &kind, const Request &r, const Ledger::StepFn &step, const Ledger::ReadFn &read);

constexpr int Steps = 7;

// Shared by the two fills: " WHERE <column> BETWEEN ? AND ?" for a range run (its values
// appended), empty otherwise; and the balance in the column of the normal side, NULL for
// the other side and for 0.
QString rangeFilter(const Request &r, const QString &column, QVariantList &values);
QString placed(const QString &side, const QString &balance, const char *column);

} // namespace TrialBalance
