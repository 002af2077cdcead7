#pragma once

#include "db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Every row of a query as one text per row, cells joined by '|', NULL written as "-".
inline QStringList queryRows(Database &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = db.exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("-") : q.value(c).toString());
        out << cells.join('|');
    }
    return out;
}
