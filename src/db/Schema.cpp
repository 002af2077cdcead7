#include "db/Schema.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace Schema {

namespace {

QStringList statements(const Dialect &d)
{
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
    return all;
}

// What a statement of the lists makes or removes, by the name the catalogue knows it by.
struct Step
{
    bool drop = false;
    QString name; // in small letters
};

Step stepOf(const QString &sql)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:CREATE (?:TABLE|(?:UNIQUE )?INDEX) IF NOT EXISTS|(DROP) INDEX IF EXISTS) (\\w+)"));
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch())
        throw DbError(sql, QStringLiteral("The schema cannot tell what this statement makes"));
    return {m.capturedLength(1) > 0, m.captured(2).toLower()};
}

// The names of the tables, indexes and other relations where CREATE ... IF NOT EXISTS would look
// for them, in small letters. Reading the catalogue waits for no other desktop's work; PostgreSQL's
// CREATE INDEX IF NOT EXISTS locks the table before it finds the index there.
QSet<QString> catalogue(Database &db)
{
    QSqlQuery q = db.exec(db.dialect().isPostgres()
                              ? QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n "
                                               "ON n.oid = c.relnamespace WHERE n.nspname = current_schema()")
                              : QStringLiteral("SELECT name FROM sqlite_master"));
    QSet<QString> names;
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

// The statements the book lacks, in their order: a CREATE whose object is missing, a DROP whose
// object is there, an upgrade whose catalogue query finds what it changes.
QStringList missing(Database &db)
{
    const QSet<QString> names = catalogue(db);
    QStringList out;
    for (const QString &sql : statements(db.dialect())) {
        const Step step = stepOf(sql);
        if (names.contains(step.name) == step.drop)
            out << sql;
    }
    for (const Upgrade &u : importUpgrades(db.dialect()))
        if (db.exists(u.needed))
            out << u.sql;
    return out;
}

struct MoneyColumn
{
    QString table, column;
};

// The columns the schema declares with the dialect's money type.
QList<MoneyColumn> moneyColumns(const Dialect &d)
{
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+) \\((.*)\\)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QList<MoneyColumn> out;
    for (const QString &sql : statements(d)) {
        const QRegularExpressionMatch m = table.match(sql);
        if (!m.hasMatch())
            continue;
        // Column definitions are split at the commas outside brackets ("VARCHAR(50)", "DEFAULT (...)").
        const QString body = m.captured(2);
        int depth = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= body.size(); ++i) {
            const QChar c = i < body.size() ? body[i] : QLatin1Char(',');
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == QLatin1Char(',') && depth == 0) {
                const QStringList words = body.mid(start, i - start).simplified().split(QLatin1Char(' '));
                if (words.size() > 1 && words[1] == d.money())
                    out << MoneyColumn{m.captured(1), words[0]};
                start = i + 1;
            }
        }
    }
    return out;
}

// A money column of another type gives wrong figures in silence: a numeric keeps fractions of a
// count and the sums split into parts assume whole counts. Integer types hold whole counts.
// PostgreSQL only: SQLite keeps each value's own type, which the one reader checks.
void refuseInexactMoneyColumns(Database &db)
{
    if (!db.dialect().isPostgres())
        return;
    QHash<QString, QString> named;
    QStringList keys;
    for (const MoneyColumn &c : moneyColumns(db.dialect())) {
        const QString key = QStringLiteral("%1.%2").arg(c.table, c.column).toLower();
        named.insert(key, QStringLiteral("%1.%2").arg(c.table, c.column));
        keys << key;
    }
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT table_name || '.' || column_name, data_type FROM information_schema.columns "
                               "WHERE table_schema = current_schema() "
                               "AND data_type NOT IN ('bigint', 'integer', 'smallint') "
                               "AND table_name || '.' || column_name = ANY (string_to_array(?, ',')) "
                               "ORDER BY 1"),
                {keys.join(QLatin1Char(','))});
    QStringList found;
    while (q.next())
        found << QStringLiteral("%1 (%2)").arg(named.value(q.value(0).toString()), q.value(1).toString());
    if (found.isEmpty())
        return;
    throw DbError(QStringLiteral("open %1").arg(db.source().describe()), DbError::Condition::Refused,
                  QStringLiteral("Database sumber data \"%1\" tidak dapat dipakai: kolom uang %2 bukan bilangan bulat, "
                                 "sehingga jumlah di dalamnya tidak terbaca dengan tepat. Ubah kolom itu menjadi "
                                 "BIGINT (jumlah dalam satuan 1/10000), lalu buka kembali. Tidak ada yang diubah.")
                      .arg(db.source().name, found.join(QStringLiteral(", "))),
                  db.source().name);
}

// Openings that change the book take turns: a second one waits for the first however long its
// work takes (each wait of that work is bounded), then finds what is left to do. PostgreSQL only;
// on SQLite the writing transaction's lock does it.
void lockOpenings(Database &db)
{
    if (!db.dialect().isPostgres())
        return;
    db.exec(QStringLiteral("SELECT set_config('lock_timeout', '0', true)"));
    db.lockRun(QStringLiteral("schema"));
    db.exec(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
            {QStringLiteral("%1ms").arg(std::max(1, db.source().busyTimeoutMs))});
}

bool lacksVersion(Database &db)
{
    return !db.exists(QStringLiteral("SELECT 1 FROM SCHEMAVERSION"));
}

} // namespace

void ensure(Database &db)
{
    refuseInexactMoneyColumns(db);
    // Every start runs this: a book that has all it needs is only read, and waits for nobody.
    if (missing(db).isEmpty() && !keepUserKeys(db, false) && !lacksVersion(db))
        return;
    // One that must change takes the write lock first and waits for it as its message says.
    Transaction tx(db, Database::Begin::Writing);
    lockOpenings(db);
    for (const QString &sql : missing(db))
        db.exec(sql);
    keepUserKeys(db, true);
    if (lacksVersion(db))
        db.exec(QStringLiteral("INSERT INTO SCHEMAVERSION (version) VALUES (?)"), {Version});
    tx.commit();
}

void upgradeSecurity(Database &db)
{
    if (!keepUserKeys(db, false))
        return;
    Transaction tx(db, Database::Begin::Writing);
    lockOpenings(db);
    keepUserKeys(db, true);
    tx.commit();
}

} // namespace Schema
