#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

// The posted movement of each account over a period, as the balance replay and the
// statements' look-up read it (posting/LineRule.h).
namespace PeriodMovements {

// A SELECT of (nomorakun, d, k): per account with lines of journals posted from first to
// last (both included), the sums of its debit and of its credit amounts, never NULL.
// Its bound values are appended to values.
QString perAccount(Database &db, const QDate &first, const QDate &last, QVariantList &values);

} // namespace PeriodMovements
