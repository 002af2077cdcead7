#include "db/Dialect.h"
#include "db/Schema.h"

QStringList Schema::securityTables(const Dialect &d)
{
    // The user id keeps the database's own collation, so that LOWER() folds the
    // column and a typed id alike; ids are unique whatever their case.
    const QString id = d.isPostgres() ? QStringLiteral("VARCHAR(16)") : QStringLiteral("TEXT");
    const QString flag = d.boolean();
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS TABELUSER (userid %1 NOT NULL PRIMARY KEY, password %2, "
                       "enabled %3, username %4, initial %3, description %5, entitlement %6, "
                       "startdate %7, enddate %7, starttime %8, endtime %8, "
                       "monday %3, tuesday %3, wednesday %3, thursday %3, friday %3, saturday %3, sunday %3, "
                       "datecreated %9, timecreated %8, createdby %10, expired %9, "
                       "datemodified %9, timemodified %8, modifiedby %10, lastlogin %9, lastfailed %9)")
            .arg(id, d.text(255), flag, d.text(30), d.text(100), d.text(50), d.date(), d.time(), d.dateTime(),
                 d.text(20)),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS TABELUSER_USERID_CI ON TABELUSER (LOWER(userid))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS SECURITY (jenis %1 NOT NULL PRIMARY KEY, expired %2, "
                       "maximumtries %2, minimumlength %2, maximumlength %2, cycleday %2, timeout %2)")
            .arg(d.text(10), d.integer()),
    };
}
