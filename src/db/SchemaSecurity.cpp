#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Transaction.h"

#include <QHash>
#include <QSet>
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

struct StoredKey
{
    QString id;
    QVariant key; // as stored: NULL, an earlier version's fold, or today's
    QString today;
};

// The keys of ids that today's fold makes one.
QSet<QString> sharedKeys(const QList<StoredKey> &rows)
{
    QHash<QString, int> holders;
    for (const StoredKey &r : rows)
        ++holders[r.today];
    QSet<QString> shared;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value() > 1)
            shared << it.key();
    return shared;
}

// Every user's key follows today's fold, unless that would give two users one key: those keep what
// they hold, so that nothing stored is lost, and the sign-in and a new id name them both. Returns
// the keys so shared.
QSet<QString> keyUsers(Database &db)
{
    addKeyColumn(db, QStringLiteral("TABELUSER"));
    QList<StoredKey> rows;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT userid, useridkey FROM TABELUSER WHERE userid IS NOT NULL ORDER BY userid"));
    while (q.next())
        rows << StoredKey{q.value(0).toString(), q.value(1), Schema::userIdKey(q.value(0).toString())};
    const QSet<QString> shared = sharedKeys(rows);
    QList<StoredKey> moving, staying;
    for (const StoredKey &r : rows)
        (!shared.contains(r.today) && r.key.toString() != r.today ? moving : staying) << r;
    // A key another row keeps is not taken from it: that row's user would lose his.
    QSet<QString> held;
    for (const StoredKey &r : staying)
        if (!r.key.isNull())
            held << r.key.toString();
    for (bool settled = false; !settled;) {
        settled = true;
        for (qsizetype i = 0; i < moving.size(); ++i) {
            if (!held.contains(moving[i].today))
                continue;
            if (!moving[i].key.isNull())
                held << moving[i].key.toString();
            moving.removeAt(i);
            settled = false;
            break;
        }
    }
    // Freed first: a key passing from one row to another never meets itself in the unique index.
    for (const StoredKey &r : moving)
        if (!r.key.isNull())
            db.exec(QStringLiteral("UPDATE TABELUSER SET useridkey = NULL WHERE userid = ?"), {r.id});
    for (const StoredKey &r : moving)
        db.exec(QStringLiteral("UPDATE TABELUSER SET useridkey = ? WHERE userid = ?"), {r.today, r.id});
    // An older file's keyless twins: the first takes the key while no row holds it; the others
    // stay keyless, reached by their spelling.
    for (const StoredKey &r : rows)
        if (shared.contains(r.today) && r.key.isNull() &&
            !db.exists(QStringLiteral("SELECT 1 FROM TABELUSER WHERE useridkey = ?"), {r.today}))
            db.exec(QStringLiteral("UPDATE TABELUSER SET useridkey = ? WHERE userid = ?"), {r.today, r.id});
    return shared;
}

// Audit rows take their id's key as today's fold makes it, as the audit report looks for it; rows
// written before the key existed get theirs. Rows of ids whose users keep their own keys (`shared`)
// keep theirs, so that one user's sign-ins are not filed under another.
void keyAuditRows(Database &db, const QString &table, const QSet<QString> &shared)
{
    addKeyColumn(db, table);
    QList<StoredKey> keys;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DISTINCT userid, useridkey FROM %1 WHERE userid IS NOT NULL").arg(table));
    while (q.next())
        keys << StoredKey{q.value(0).toString(), q.value(1), Schema::userIdKey(q.value(0).toString())};
    for (const StoredKey &k : keys) {
        if (k.key.isNull())
            db.exec(QStringLiteral("UPDATE %1 SET useridkey = ? WHERE userid = ? AND useridkey IS NULL").arg(table),
                    {k.today, k.id});
        else if (k.key.toString() != k.today && !shared.contains(k.today))
            db.exec(QStringLiteral("UPDATE %1 SET useridkey = ? WHERE userid = ? AND useridkey = ?").arg(table),
                    {k.today, k.id, k.key});
    }
}

} // namespace

void Schema::upgradeSecurity(Database &db)
{
    // One transaction: every key follows today's fold, or none has moved.
    Transaction tx(db, Database::Begin::Reading);
    const QSet<QString> shared = keyUsers(db);
    keyAuditRows(db, QStringLiteral("LOGININFO"), shared);
    keyAuditRows(db, QStringLiteral("LOGOUTINFO"), shared);
    // The older index folded ASCII only on SQLite: the key index replaces it.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS TABELUSER_USERID_CI"));
    db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS TABELUSER_USERIDKEY ON TABELUSER (useridkey)"));
    tx.commit();
}
