#include "db/Schema.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <utility>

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

// The type a money column was declared with, by "table.column" in small letters, where it is not
// an integer type. PostgreSQL keeps a column's type as it was made; SQLite converts a value to the
// column's affinity, which is an integer one where the declared type holds "INT".
QMap<QString, QString> inexactMoneyColumns(Database &db, const QSet<QString> &keys)
{
    QMap<QString, QString> out;
    if (db.dialect().isPostgres()) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT table_name || '.' || column_name, data_type FROM information_schema.columns "
                                   "WHERE table_schema = current_schema() "
                                   "AND data_type NOT IN ('bigint', 'integer', 'smallint') "
                                   "AND table_name || '.' || column_name = ANY (string_to_array(?, ','))"),
                    {QStringList(keys.cbegin(), keys.cend()).join(QLatin1Char(','))});
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }
    QSet<QString> tables;
    for (const QString &key : keys)
        tables << key.section(QLatin1Char('.'), 0, 0);
    // Only the money tables: another tool's table (a virtual one) is none of the opening's business.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT m.name, c.name, c.type FROM sqlite_master AS m "
                       "JOIN pragma_table_info(m.name) AS c WHERE m.type = 'table' "
                       "AND LOWER(m.name) IN (SELECT value FROM json_each(?))"),
        {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(QStringList(tables.cbegin(), tables.cend())))
                               .toJson(QJsonDocument::Compact))});
    while (q.next()) {
        const QString key = QStringLiteral("%1.%2").arg(q.value(0).toString(), q.value(1).toString()).toLower();
        const QString type = q.value(2).toString();
        if (keys.contains(key) && !type.contains(QLatin1String("INT"), Qt::CaseInsensitive))
            out.insert(key, type.isEmpty() ? QStringLiteral("tanpa tipe") : type);
    }
    return out;
}

// A money column of another type gives wrong figures in silence: a numeric or real keeps fractions
// of a count, a text or untyped column keeps what it was given, and the sums split into parts
// assume whole counts. Integer types hold whole counts. Only the catalogue is read.
void refuseInexactMoneyColumns(Database &db)
{
    QHash<QString, QString> named;
    QSet<QString> keys;
    for (const MoneyColumn &c : moneyColumns(db.dialect())) {
        const QString key = QStringLiteral("%1.%2").arg(c.table, c.column).toLower();
        named.insert(key, QStringLiteral("%1.%2").arg(c.table, c.column));
        keys << key;
    }
    const QMap<QString, QString> inexact = inexactMoneyColumns(db, keys);
    if (inexact.isEmpty())
        return;
    // A book retyped whole would list hundreds: the first few name the fault.
    constexpr int Named = 5;
    QStringList found;
    for (auto it = inexact.cbegin(); it != inexact.cend() && found.size() < Named; ++it)
        found << QStringLiteral("%1 (%2)").arg(named.value(it.key()), it.value());
    QString columns = found.join(QStringLiteral(", "));
    if (inexact.size() > Named)
        columns += QStringLiteral(" dan %1 kolom uang lain").arg(inexact.size() - Named);
    throw DbError(QStringLiteral("open %1").arg(db.source().describe()), DbError::Condition::Refused,
                  QStringLiteral("Database sumber data \"%1\" tidak dapat dipakai: kolom uang %2 bukan bilangan bulat, "
                                 "sehingga jumlah di dalamnya tidak terbaca dengan tepat. Ubah kolom itu menjadi "
                                 "BIGINT (jumlah dalam satuan 1/10000), lalu buka kembali. Tidak ada yang diubah.")
                      .arg(db.source().name, columns),
                  db.source().name);
}

OpeningWait &openingWait()
{
    static OpeningWait wait;
    return wait;
}

// Openings that change the book take turns: a second one waits for the first however long its
// work takes (each wait of that work is bounded), then finds what is left to do. PostgreSQL only;
// on SQLite the writing transaction's lock does it. A wait the start-up shows can be stopped.
void lockOpenings(Database &db)
{
    if (!db.dialect().isPostgres())
        return;
    const QString key = QStringLiteral("schema");
    if (db.tryLockRun(key))
        return;
    if (const OpeningWait wait = openingWait()) {
        const QString text =
            QStringLiteral("Komputer lain sedang membuka dan memperbarui database sumber data %1. Program ini "
                           "menunggu sampai pekerjaan itu selesai, lalu membuka database yang sama.")
                .arg(db.source().describe());
        if (wait(text, [&db, &key] { return db.tryLockRun(key); }))
            return;
        throw DbError(QStringLiteral("open %1").arg(db.source().describe()), DbError::Condition::Refused,
                      QStringLiteral("Pembukaan database sumber data %1 dihentikan sebelum komputer lain selesai "
                                     "memperbaruinya. Tidak ada yang diubah.")
                          .arg(db.source().describe()),
                      db.source().name);
    }
    db.exec(QStringLiteral("SELECT set_config('lock_timeout', '0', true)"));
    db.lockRun(key);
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

OpeningWait setOpeningWait(OpeningWait wait)
{
    return std::exchange(openingWait(), std::move(wait));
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
