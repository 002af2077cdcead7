#include "db/BulkInsert.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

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

const char *const AuditTables[] = {"LOGININFO", "LOGOUTINFO"};

bool hasKeyColumn(Database &db, const QString &table)
{
    if (db.dialect().isPostgres())
        return db.exists(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                                        "current_schema() AND table_name = ? AND column_name = 'useridkey'"),
                         {table.toLower()});
    return db.exists(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = 'useridkey'"), {table});
}

bool hasIndex(Database &db, const QString &name)
{
    if (db.dialect().isPostgres())
        return db.exists(
            QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?"),
            {name.toLower()});
    return db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND LOWER(name) = ?"),
                     {name.toLower()});
}

struct StoredKey
{
    QString id;
    QVariant key; // as stored: NULL, an earlier version's fold, or today's
    QString today;
};

// A key to change: the rows of `id` whose key is `from` (NULL: none) take `to`.
struct Move
{
    QString id;
    QVariant from;
    QString to;
};

struct UserKeys
{
    QList<Move> moves;
    QSet<QString> shared; // the keys of ids that today's fold makes one
};

// Every user's key follows today's fold, unless that would give two users one key: those keep what
// they hold, so that nothing stored is lost, and the sign-in and a new id name them both.
UserKeys userKeys(Database &db)
{
    QList<StoredKey> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT userid, useridkey FROM TABELUSER WHERE userid IS NOT NULL"));
    while (q.next())
        rows << StoredKey{q.value(0).toString(), q.value(1), Schema::userIdKey(q.value(0).toString())};
    // Code points, not a collation: the same twin keeps the key on both databases.
    std::sort(rows.begin(), rows.end(), [](const StoredKey &a, const StoredKey &b) { return a.id < b.id; });
    UserKeys out;
    QHash<QString, int> holders;
    for (const StoredKey &r : rows)
        ++holders[r.today];
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value() > 1)
            out.shared << it.key();
    QList<StoredKey> moving, staying;
    for (const StoredKey &r : rows)
        (!out.shared.contains(r.today) && r.key.toString() != r.today ? moving : staying) << r;
    // A key another row keeps is not taken from it: that row's user would lose his.
    QSet<QString> held;
    for (const StoredKey &r : staying)
        if (!r.key.isNull())
            held << r.key.toString();
    for (bool settled = false; !settled;) {
        settled = true;
        const auto blocked = std::stable_partition(moving.begin(), moving.end(),
                                                   [&](const StoredKey &r) { return !held.contains(r.today); });
        for (auto it = blocked; it != moving.end(); ++it) {
            if (!it->key.isNull())
                held << it->key.toString();
            settled = false;
        }
        moving.erase(blocked, moving.end());
    }
    for (const StoredKey &r : moving) {
        out.moves << Move{r.id, r.key, r.today};
        held << r.today;
    }
    // An older file's keyless twins: the first takes the key while no row holds it; the others
    // stay keyless, reached by their spelling.
    for (const StoredKey &r : rows)
        if (out.shared.contains(r.today) && r.key.isNull() && !held.contains(r.today)) {
            out.moves << Move{r.id, r.key, r.today};
            held << r.today;
        }
    return out;
}

// Audit rows take their id's key as today's fold makes it, as the audit report looks for it; rows
// written before the key existed get theirs. Rows of ids that today's fold makes one (`shared`)
// keep what they hold, keyless or not, so that one user's sign-ins are not filed under another.
QList<Move> auditKeys(Database &db, const QString &table, const QSet<QString> &shared)
{
    QList<Move> out;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DISTINCT userid, useridkey FROM %1 WHERE userid IS NOT NULL").arg(table));
    while (q.next()) {
        const QString id = q.value(0).toString(), today = Schema::userIdKey(id);
        if (!shared.contains(today) && (q.value(1).isNull() || q.value(1).toString() != today))
            out << Move{id, q.value(1), today};
    }
    return out;
}

// One statement per kind of change however many keys move: the moves go into a work table of the
// target's own column types (and collations), joined by id.
void applyMoves(Database &db, const QString &table, const QList<Move> &moves, bool freeFirst)
{
    if (moves.isEmpty())
        return;
    db.exec(QStringLiteral("CREATE TEMP TABLE KEYMOVES AS SELECT userid, useridkey AS keyfrom, useridkey AS keyto "
                           "FROM %1 WHERE 1 = 0")
                .arg(table));
    QList<QVariantList> rows;
    rows.reserve(moves.size());
    for (const Move &m : moves)
        rows << QVariantList{m.id, m.from.isNull() ? Sql::nullText() : QVariant(m.from.toString()), m.to};
    if (db.dialect().isPostgres()) {
        Sql::insertRows(db, QStringLiteral("KEYMOVES"),
                        {{QStringLiteral("userid"), QStringLiteral("text")},
                         {QStringLiteral("keyfrom"), QStringLiteral("text")},
                         {QStringLiteral("keyto"), QStringLiteral("text")}},
                        rows);
    } else {
        // SQLite compiles one row's statement once; a long VALUES list costs it more the longer it is.
        QSqlQuery insert = db.prepare(QStringLiteral("INSERT INTO KEYMOVES (userid, keyfrom, keyto) VALUES (?, ?, ?)"));
        for (const QVariantList &row : rows)
            db.execPrepared(insert, row);
    }
    db.exec(QStringLiteral("CREATE INDEX KEYMOVES_USERID ON KEYMOVES (userid)"));
    const QString match = QStringLiteral("%1.userid = m.userid AND (%1.useridkey = m.keyfrom OR "
                                         "(%1.useridkey IS NULL AND m.keyfrom IS NULL))")
                              .arg(table);
    // Freed first: a key passing from one row to another never meets itself in the unique index.
    if (freeFirst)
        db.exec(QStringLiteral("UPDATE %1 SET useridkey = NULL FROM KEYMOVES m WHERE %2 AND m.keyfrom IS NOT NULL")
                    .arg(table, match));
    const QString freed =
        freeFirst ? QStringLiteral("%1.userid = m.userid AND %1.useridkey IS NULL").arg(table) : match;
    QSqlQuery q =
        db.exec(QStringLiteral("UPDATE %1 SET useridkey = m.keyto FROM KEYMOVES m WHERE %2").arg(table, freed));
    // The users' table is held: each of its moves finds its row.
    if (freeFirst && q.numRowsAffected() != moves.size())
        throw DbError(QStringLiteral("UPDATE %1").arg(table),
                      QStringLiteral("%1 of %2 user keys were refolded").arg(q.numRowsAffected()).arg(moves.size()));
    db.exec(QStringLiteral("DROP TABLE KEYMOVES"));
}

} // namespace

bool Schema::keepUserKeys(Database &db, bool apply)
{
    const QString users = QStringLiteral("TABELUSER");
    // An older file's tables get the key column first.
    for (const QString &table : {users, QString::fromLatin1(AuditTables[0]), QString::fromLatin1(AuditTables[1])})
        if (!hasKeyColumn(db, table)) {
            if (!apply)
                return true;
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN useridkey %2").arg(table, db.dialect().text()));
        }
    UserKeys keys = userKeys(db);
    if (!keys.moves.isEmpty()) {
        if (!apply)
            return true;
        // What is decided must still hold when it is written: no other desktop writes a user meanwhile.
        if (db.dialect().isPostgres()) {
            db.exec(db.dialect().lockTable(users));
            keys = userKeys(db);
        }
        applyMoves(db, users, keys.moves, true);
    }
    for (const char *table : AuditTables) {
        const QList<Move> moves = auditKeys(db, QString::fromLatin1(table), keys.shared);
        if (moves.isEmpty())
            continue;
        if (!apply)
            return true;
        applyMoves(db, QString::fromLatin1(table), moves, false);
    }
    // The older index folded ASCII only on SQLite: the key index replaces it.
    const bool oldIndex = hasIndex(db, QStringLiteral("TABELUSER_USERID_CI"));
    const bool keyIndex = hasIndex(db, QStringLiteral("TABELUSER_USERIDKEY"));
    if (!apply)
        return oldIndex || !keyIndex;
    if (oldIndex)
        db.exec(QStringLiteral("DROP INDEX TABELUSER_USERID_CI"));
    if (!keyIndex)
        db.exec(QStringLiteral("CREATE UNIQUE INDEX TABELUSER_USERIDKEY ON TABELUSER (useridkey)"));
    return true;
}
