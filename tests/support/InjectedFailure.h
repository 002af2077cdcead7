#pragma once

#include "db/Database.h"

#include <QString>

// Makes the database refuse a change to `table`, as a full disk or a broken server would:
// `event` is "INSERT", "DELETE", "UPDATE" or "UPDATE OF column"; `when`, if given, a condition
// on NEW or OLD that limits the refusal. The message is a test constant, never user text.
inline void injectFailure(Database &db, const QString &event, const QString &table, const QString &when = {},
                          const QString &message = QStringLiteral("injected failure"))
{
    const QString condition = when.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(when);
    if (db.dialect().isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION inject_failure() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION '%1'; END $$ LANGUAGE plpgsql")
                    .arg(message));
        db.exec(QStringLiteral("CREATE TRIGGER inject_failure BEFORE %1 ON %2 FOR EACH ROW%3 "
                               "EXECUTE FUNCTION inject_failure()")
                    .arg(event, table, condition));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER inject_failure BEFORE %1 ON %2 FOR EACH ROW%3 "
                               "BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(event, table, condition, message));
    }
}

inline void removeInjectedFailure(Database &db, const QString &table)
{
    db.exec(db.dialect().isPostgres() ? QStringLiteral("DROP TRIGGER inject_failure ON %1").arg(table)
                                      : QStringLiteral("DROP TRIGGER inject_failure"));
}
