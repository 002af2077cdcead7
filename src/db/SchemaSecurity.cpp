#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <QSqlQuery>

QStringList Schema::securityTables(const Dialect &d)
{
    // Ids are compared through `useridkey` (Schema::userIdKey), unique; its
    // index is made by upgradeSecurity, once the column is sure to exist.
    const QString id = d.isPostgres() ? QStringLiteral("VARCHAR(16)") : QStringLiteral("TEXT");
    const QString flag = d.boolean();
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS TABELUSER (userid %1 NOT NULL PRIMARY KEY, password %2, "
                       "enabled %3, username %4, initial %3, description %5, entitlement %6, "
                       "startdate %7, enddate %7, starttime %8, endtime %8, "
                       "monday %3, tuesday %3, wednesday %3, thursday %3, friday %3, saturday %3, sunday %3, "
                       "datecreated %9, timecreated %8, createdby %10, expired %9, "
                       "datemodified %9, timemodified %8, modifiedby %10, lastlogin %9, lastfailed %9, useridkey %11)")
            .arg(id, d.text(255), flag, d.text(30), d.text(100), d.text(50), d.date(), d.time(), d.dateTime(),
                 d.text(20), d.text()),
        QStringLiteral("CREATE TABLE IF NOT EXISTS SECURITY (jenis %1 NOT NULL PRIMARY KEY, expired %2, "
                       "maximumtries %2, minimumlength %2, maximumlength %2, cycleday %2, timeout %2)")
            .arg(d.text(10), d.integer()),
    };
}

QString Schema::userIdKey(const QString &id)
{
    // Upper case first carries the folds that change length (such as "ß" to
    // "ss"); composed and decomposed letters end up alike. The upper case is
    // composed again so that "i̇", the small form of "İ", becomes "İ" before the
    // fold, which keeps "İ" whole, as the keys stored before hold it.
    return id.normalized(QString::NormalizationForm_C)
        .toUpper()
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

namespace {

bool hasKeyColumn(Database &db, const QString &table)
{
    if (db.dialect().isPostgres())
        return db.exists(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                                        "current_schema() AND table_name = ? AND column_name = 'useridkey'"),
                         {table.toLower()});
    return db.exists(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = 'useridkey'"), {table});
}

void addKeyColumn(Database &db, const QString &table)
{
    if (!hasKeyColumn(db, table))
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN useridkey %2").arg(table, db.dialect().text()));
}

// Audit rows written before the key existed get theirs; many rows share an id.
void keyAuditRows(Database &db, const QString &table)
{
    addKeyColumn(db, table);
    QStringList ids;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DISTINCT userid FROM %1 WHERE useridkey IS NULL AND userid IS NOT NULL").arg(table));
    while (q.next())
        ids << q.value(0).toString();
    for (const QString &id : ids)
        db.exec(QStringLiteral("UPDATE %1 SET useridkey = ? WHERE userid = ? AND useridkey IS NULL").arg(table),
                {Schema::userIdKey(id), id});
}

} // namespace

void Schema::upgradeSecurity(Database &db)
{
    keyAuditRows(db, QStringLiteral("LOGININFO"));
    keyAuditRows(db, QStringLiteral("LOGOUTINFO"));
    addKeyColumn(db, QStringLiteral("TABELUSER"));
    QStringList missing;
    QSqlQuery q = db.exec(QStringLiteral("SELECT userid FROM TABELUSER WHERE useridkey IS NULL ORDER BY userid"));
    while (q.next())
        missing << q.value(0).toString();
    for (const QString &id : missing) {
        const QString key = userIdKey(id);
        if (!db.exists(QStringLiteral("SELECT 1 FROM TABELUSER WHERE useridkey = ?"), {key}))
            db.exec(QStringLiteral("UPDATE TABELUSER SET useridkey = ? WHERE userid = ?"), {key, id});
    }
    // The older index folded ASCII only on SQLite: the key index replaces it.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS TABELUSER_USERID_CI"));
    db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS TABELUSER_USERIDKEY ON TABELUSER (useridkey)"));
}
