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
        {QStringLiteral("debet"), QStringLiteral("Jumlah debet")},
        {QStringLiteral("kredit"), QStringLiteral("Jumlah kredit")},
    };
    return labels.value(column.toLower(), column);
}

} // namespace

std::optional<Found> first(Database &db, const QString &table, const QStringList &columns, const QString &where,
                           const QVariantList &values, bool byAccount)
{
    const Dialect &d = db.dialect();
    if (d.isPostgres() || columns.isEmpty())
        return std::nullopt;
    QStringList any, which;
    for (const QString &c : columns) {
        any << d.inexactMoney(c);
        which << QStringLiteral("WHEN %1 THEN '%2'").arg(d.inexactMoney(c), c);
    }
    QString condition = QStringLiteral("(%1)").arg(any.join(QStringLiteral(" OR ")));
    if (!where.isEmpty())
        condition += QStringLiteral(" AND (%1)").arg(where);
    const QString akun = byAccount ? QStringLiteral("nomorakun") : QStringLiteral("NULL");
    QString sql = QStringLiteral("SELECT %1, CASE %2 END FROM %3 WHERE %4")
                      .arg(akun, which.join(QLatin1Char(' ')), table, condition);
    if (byAccount)
        sql += QStringLiteral(" ORDER BY %1").arg(d.byteOrder(QStringLiteral("nomorakun")));
    QSqlQuery q = db.exec(sql + QStringLiteral(" LIMIT 1"), values);
    if (!q.next())
        return std::nullopt;
    return Found{q.value(0).toString(), q.value(1).toString()};
}

QString message(const Found &found, const QString &table, const QString &consequence)
{
    const QString what =
        found.akun.isEmpty() ? label(found.column) : QStringLiteral("%1 akun %2").arg(label(found.column), found.akun);
    return QStringLiteral("%1 di %2 bukan nilai uang yang tepat; %3").arg(what, table, consequence);
}

std::optional<QString> refusal(Database &db, const QString &table, const QStringList &columns,
                               const QString &consequence, const QString &where, const QVariantList &values,
                               bool byAccount)
{
    const std::optional<Found> found = first(db, table, columns, where, values, byAccount);
    if (!found)
        return std::nullopt;
    return message(*found, table, consequence);
}

} // namespace ExactMoney
