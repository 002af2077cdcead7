#pragma once

#include "support/QueryRows.h"

#include <QSqlDatabase>
#include <QStringList>

// Every row of every table, in a stable order: two snapshots compare equal when
// nothing was written in between.
inline QStringList dbSnapshot(Database &db)
{
    QStringList tables = db.handle().tables();
    tables.sort(Qt::CaseInsensitive);
    QStringList out;
    for (const QString &table : tables) {
        QStringList rows = queryRows(db, QStringLiteral("SELECT * FROM %1").arg(table));
        rows.sort();
        out << table + QLatin1Char(':') + rows.join(QLatin1Char(';'));
    }
    return out;
}
