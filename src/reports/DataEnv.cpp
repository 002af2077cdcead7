/*
 * Keeps the result set of each report command, keyed by commandName of the command text. run looks
 * the command up in the registry and checks its text, parameter count and grouping column. It then
 * binds each value by its parameter's type, runs the statement and copies every row into a new
 * ResultSet, grouped when the command is grouped. That set replaces the one left by any earlier
 * run; isOpen, resultSet and close look up the same key.
 */
#include "reports/DataEnv.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "reports/ReportError.h"

#include <QSqlRecord>

namespace reports {

bool DataEnv::isOpen(const QString &command) const
{
    return m_open.contains(commandName(command));
}

void DataEnv::close(const QString &command)
{
    m_open.remove(commandName(command));
}

const ResultSet *DataEnv::resultSet(const QString &command) const
{
    const auto it = m_open.constFind(commandName(command));
    return it == m_open.cend() ? nullptr : it->get();
}

QVariant DataEnv::bindValue(const ParamDef &p, const QVariant &v)
{
    // A null or invalid value binds as a typed null: a text null for Text parameters, an integer
    // null for every other type.
    if (v.isNull() || !v.isValid())
        return p.type == ParamType::Text ? Sql::nullText() : Sql::nullInt();
    switch (p.type) {
    case ParamType::Boolean:
        return v.toBool() ? 1 : 0;
    case ParamType::DateTime: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else
            dt = Dates::dateTimeFromSql(v);
        if (!dt.isValid())
            throw ReportError(QStringLiteral("\"%1\" bukan tanggal yang sah").arg(v.toString()));
        // Midnight binds as a plain date, so that a date column compares equal to it
        // on SQLite (text) as on PostgreSQL (DATE).
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        // A value with a time of day binds as full date-time text, seconds included.
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case ParamType::Text:
        return v.toString();
    }
    // Reached only for a parameter type the switch does not name; the value passes through
    // unchanged.
    return v;
}

const ResultSet &DataEnv::run(const QString &command, const QVariantList &values, Database &db)
{
    const CommandDef *c = m_registry.command(command);
    if (!c)
        throw ReportError(QStringLiteral("Perintah DataEnv.%1 tidak terdaftar").arg(commandName(command)));
    if (c->sql.isEmpty())
        throw ReportError(QStringLiteral("Perintah DataEnv.%1 belum tersedia pada versi ini").arg(c->name));
    if (values.size() != c->params.size())
        throw ReportError(QStringLiteral("Perintah DataEnv.%1 memerlukan %2 parameter, diberikan %3")
                              .arg(c->name)
                              .arg(c->params.size())
                              .arg(values.size()));
    if (c->isGrouped() && c->groupBy.isEmpty())
        throw ReportError(QStringLiteral("Perintah DataEnv.%1 tidak menyebut kolom pengelompokan").arg(c->name));

    QVariantList bound;
    for (int i = 0; i < values.size(); ++i)
        bound << bindValue(c->params[i], values[i]);

    // The old set is removed before the statement runs, so if exec throws, the command is left
    // closed rather than holding the earlier run's rows.
    m_open.remove(c->name);
    auto rs = std::make_shared<ResultSet>();
    QSqlQuery q = db.exec(c->sql, bound);
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    // Column names are stored in lower case, whatever case the driver reports.
    for (int i = 0; i < n; ++i)
        rs->columns << rec.fieldName(i).toLower();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        rs->rows.push_back(std::move(row));
    }
    if (c->isGrouped())
        rs->groups = groupRows(*rs, c->groupBy);
    // The set is stored only after every row is read and grouped, so a thrown error never leaves a
    // half-filled set open.
    m_open.insert(c->name, rs);
    return *rs;
}

} // namespace reports
