#include "db/Schema.h"

#include "db/Database.h"
#include "db/Transaction.h"

namespace Schema {

void ensure(Database &db)
{
    const Dialect &d = db.dialect();
    // Every start runs this; on a book that has its tables it only reads.
    Transaction tx(db, Database::Begin::Reading);
    db.lockRun(QStringLiteral("schema"));
    QStringList all;
    all << QStringLiteral("CREATE TABLE IF NOT EXISTS SCHEMAVERSION (version INTEGER NOT NULL)");
    all << shellTables(d);
    all << accountsTables(d);
    all << journalTables(d);
    all << voucherTables(d);
    all << postingTables(d);
    all << statementTables(d);
    all << importTables(d);
    all << noteTables(d);
    all << securityTables(d);
    all << ledgerTables(d);
    for (const QString &sql : all)
        db.exec(sql);
    upgradeSecurity(db);
    if (!db.exists(QStringLiteral("SELECT 1 FROM SCHEMAVERSION")))
        db.exec(QStringLiteral("INSERT INTO SCHEMAVERSION (version) VALUES (?)"), {Version});
    tx.commit();
}

} // namespace Schema
