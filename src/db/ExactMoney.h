#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Database;

// Money columns hold whole counts of 1/10000, but a SQLite book keeps a real or text an
// older program gave one (Dialect::inexactMoney). Read as a number it would be rounded or
// multiplied through, so every operation that computes with stored amounts looks for such
// an amount first and refuses by name, with nothing changed, in the one text below.
namespace ExactMoney {

// The first stored amount found, and what the user calls its column.
struct Found
{
    QString akun;   // the row's account; empty for a table without accounts
    QString column; // the column as stored
    QString entry;  // the journal or voucher the row belongs to; empty for other tables
    QString noun;   // what `entry` is: "jurnal" or "voucher"
};

// The first row of `table`, in account order, whose amount in one of `columns` is not a
// whole count; `where` (fixed text, its values bound) narrows the rows. Nothing on
// PostgreSQL, whose BIGINT holds nothing else. With byAccount false the table has no
// nomorakun and the first such row of any order is taken.
std::optional<Found> first(Database &db, const QString &table, const QStringList &columns, const QString &where = {},
                           const QVariantList &values = {}, bool byAccount = true);

// The first row of a journal's or voucher's table (header or lines, keyed on `number`:
// nomorjurnal or nomorvoucher) whose amount in one of `columns` is not a whole count, in the
// order of entry and account; `where` narrows the rows as above. With byAccount false the
// table has no nomorakun (a header).
std::optional<Found> firstOfEntry(Database &db, const QString &table, const QString &number, const QStringList &columns,
                                  const QString &where = {}, const QVariantList &values = {}, bool byAccount = true);

// "Saldo debet akun 1.1 di SALDOAWAL2004 bukan nilai uang yang tepat; <consequence>"
// ("kasakhirperiode di LAPORANARUSKASLALULALU ..." for a table without accounts; "Jumlah debet
// akun 1.1 pada jurnal JM/2004/01/001 di DETAILJURNALMEMORIAL ..." for an entry's row).
QString message(const Found &found, const QString &table, const QString &consequence);

// first() and message() together: the refusal's text, or nothing when every amount is exact.
std::optional<QString> refusal(Database &db, const QString &table, const QStringList &columns,
                               const QString &consequence, const QString &where = {}, const QVariantList &values = {},
                               bool byAccount = true);

// firstOfEntry() and message() together.
std::optional<QString> entryRefusal(Database &db, const QString &table, const QString &number,
                                    const QStringList &columns, const QString &consequence, const QString &where = {},
                                    const QVariantList &values = {}, bool byAccount = true);

} // namespace ExactMoney
