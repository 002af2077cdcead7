#pragma once

#include "db/Dialect.h"

#include <QString>

// The posting rule as SQL, shared by posting and the balance replay so both read a
// line the same way. A zero amount counts as empty: posting turns it into NULL first.
namespace LineRule {

// The amount of a debit line (its credit side empty), else NULL.
inline QString debit(const QString &line)
{
    return QStringLiteral("(CASE WHEN NULLIF(%1.kredit, 0) IS NULL THEN NULLIF(%1.debet, 0) END)").arg(line);
}

// The amount of a credit line (its debit side empty), else NULL.
inline QString credit(const QString &line)
{
    return QStringLiteral("(CASE WHEN NULLIF(%1.debet, 0) IS NULL THEN NULLIF(%1.kredit, 0) END)").arg(line);
}

// Change of a balance on the account's normal side, from debit and credit sums that are
// never NULL; an account of any other side does not move.
inline QString change(const QString &side, const QString &debit, const QString &credit)
{
    return QStringLiteral("(CASE %1 WHEN 'Debet' THEN %2 - %3 WHEN 'Kredit' THEN %3 - %2 ELSE 0 END)")
        .arg(side, debit, credit);
}

// A line's own change of its account's balance.
inline QString lineChange(const QString &line, const QString &side)
{
    return change(side, QStringLiteral("COALESCE(%1, 0)").arg(debit(line)),
                  QStringLiteral("COALESCE(%1, 0)").arg(credit(line)));
}

// True for a line whose debit or credit is not a whole count of 1/10000: the rule would
// read it rounded, so posting and the replay refuse it instead.
inline QString inexact(const Dialect &d, const QString &line)
{
    return QStringLiteral("(%1 OR %2)").arg(d.inexactMoney(line + QStringLiteral(".debet")),
                                            d.inexactMoney(line + QStringLiteral(".kredit")));
}

// "Jumlah baris akun <account> pada jurnal <journal> bukan nilai uang yang tepat; <consequence>"
inline QString inexactMessage(const QString &nomorJurnal, const QString &nomorAkun, const QString &consequence)
{
    return QStringLiteral("Jumlah baris akun %1 pada jurnal %2 bukan nilai uang yang tepat; %3")
        .arg(nomorAkun, nomorJurnal, consequence);
}

} // namespace LineRule
