/*
 * Finds, on SQLite, the first row of a table whose money columns hold an inexact amount, and turns
 * it into a refusal message in Indonesian naming the column, the account and the entry. first()
 * and firstOfEntry() differ only in the key and the row order they pass to find(); refusal() and
 * entryRefusal() wrap them with message(). On PostgreSQL every lookup returns nothing.
 */
#include "db/ExactMoney.h"

#include "db/Database.h"
#include "db/Dialect.h"

#include <QHash>
#include <QSqlQuery>

namespace ExactMoney {

namespace {

// The words the balance windows use for the columns.
QString label(const QString &column)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("saldoawal"), QStringLiteral("Saldo awal")},
        {QStringLiteral("saldodebet"), QStringLiteral("Saldo debet")},
        {QStringLiteral("saldokredit"), QStringLiteral("Saldo kredit")},
        {QStringLiteral("saldo"), QStringLiteral("Saldo")},
        {QStringLiteral("saldolalu"), QStringLiteral("Saldo lalu")},
        {QStringLiteral("mutasi"), QStringLiteral("Mutasi")},
        {QStringLiteral("debet"), QStringLiteral("Jumlah debet")},
        {QStringLiteral("kredit"), QStringLiteral("Jumlah kredit")},
        {QStringLiteral("jumlah"), QStringLiteral("Jumlah")},
        {QStringLiteral("kurs"), QStringLiteral("Kurs")},
        {QStringLiteral("jumlahus"), QStringLiteral("Jumlah dolar")},
        {QStringLiteral("dolar"), QStringLiteral("Jumlah dolar")},
    };
    // The lookup ignores case; a column with no entry is shown under its own name.
    return labels.value(column.toLower(), column);
}

// The first row whose amount in one of `columns` is inexact; `key` selects the entry's number
// (or NULL), `order` the rows' order.
std::optional<Found> find(Database &db, const QString &table, const QStringList &columns, const QString &where,
                          const QVariantList &values, bool byAccount, const QString &key, const QString &order)
{
    const Dialect &d = db.dialect();
    // PostgreSQL and an empty column list find nothing without running a query.
    if (d.isPostgres() || columns.isEmpty())
        return std::nullopt;
    QStringList any, which;
    for (const QString &c : columns) {
        any << d.inexactMoney(c);
        // The CASE tries the columns in the given order, so the name reported is the first inexact
        // one in that row.
        which << QStringLiteral("WHEN %1 THEN '%2'").arg(d.inexactMoney(c), c);
    }
    QString condition = QStringLiteral("(%1)").arg(any.join(QStringLiteral(" OR ")));
    // The caller's condition is put in parentheses and joined with AND, so an OR inside it cannot
    // reach past the inexact rows.
    if (!where.isEmpty())
        condition += QStringLiteral(" AND (%1)").arg(where);
    // Without byAccount the NULL reads back as an empty string, which message() then leaves out.
    const QString akun = byAccount ? QStringLiteral("nomorakun") : QStringLiteral("NULL");
    QString sql = QStringLiteral("SELECT %1, CASE %2 END, %3 FROM %4 WHERE %5")
                      .arg(akun, which.join(QLatin1Char(' ')), key, table, condition);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    QSqlQuery q = db.exec(sql + QStringLiteral(" LIMIT 1"), values);
    if (!q.next())
        return std::nullopt;
    // The values come back as account, column name and entry number, in that order, with the noun
    // left empty for firstOfEntry to fill.
    return Found{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), QString()};
}

} // namespace

std::optional<Found> first(Database &db, const QString &table, const QStringList &columns, const QString &where,
                           const QVariantList &values, bool byAccount)
{
    const QString order = byAccount ? db.dialect().byteOrder(QStringLiteral("nomorakun")) : QString();
    // Passing NULL as the key leaves the entry empty, so the message names no entry.
    return find(db, table, columns, where, values, byAccount, QStringLiteral("NULL"), order);
}

std::optional<Found> firstOfEntry(Database &db, const QString &table, const QString &number, const QStringList &columns,
                                  const QString &where, const QVariantList &values, bool byAccount)
{
    // Rows are ordered by entry number and then by account, both in code point order, so the
    // lowest-numbered entry is reported first.
    QString order = db.dialect().byteOrder(number);
    if (byAccount)
        order += QStringLiteral(", ") + db.dialect().byteOrder(QStringLiteral("nomorakun"));
    std::optional<Found> found = find(db, table, columns, where, values, byAccount, number, order);
    if (found)
        found->noun =
            number.toLower() == QLatin1String("nomorvoucher") ? QStringLiteral("voucher") : QStringLiteral("jurnal");
    return found;
}

QString message(const Found &found, const QString &table, const QString &consequence)
{
    QString what = label(found.column);
    if (!found.akun.isEmpty())
        what += QStringLiteral(" akun ") + found.akun;
    if (!found.entry.isEmpty())
        what += QStringLiteral(" pada %1 %2").arg(found.noun, found.entry);
    return QStringLiteral("%1 di %2 bukan nilai uang yang tepat; %3").arg(what, table, consequence);
}

std::optional<QString> refusal(Database &db, const QString &table, const QStringList &columns,
                               const QString &consequence, const QString &where, const QVariantList &values,
                               bool byAccount)
{
    const std::optional<Found> found = first(db, table, columns, where, values, byAccount);
    // No inexact row, or a PostgreSQL database, gives no refusal.
    if (!found)
        return std::nullopt;
    return message(*found, table, consequence);
}

std::optional<QString> entryRefusal(Database &db, const QString &table, const QString &number,
                                    const QStringList &columns, const QString &consequence, const QString &where,
                                    const QVariantList &values, bool byAccount)
{
    const std::optional<Found> found = firstOfEntry(db, table, number, columns, where, values, byAccount);
    if (!found)
        return std::nullopt;
    return message(*found, table, consequence);
}

} // namespace ExactMoney
