#pragma once

#include "support/TestDb.h"

#include <QList>
#include <QString>
#include <QTextStream>

namespace bench {

// The sizes named on the command line, else the bench's own.
inline QList<int> sizes(int argc, char **argv, const QList<int> &otherwise)
{
    QList<int> out;
    for (int i = 1; i < argc; ++i)
        out << QString::fromLocal8Bit(argv[i]).toInt();
    return out.isEmpty() ? otherwise : out;
}

// Which database the figures below are for.
inline void headline(QTextStream &out)
{
    out << "database: " << (TestDb::postgresRequested() ? "PostgreSQL" : "SQLite") << "\n";
}

} // namespace bench
