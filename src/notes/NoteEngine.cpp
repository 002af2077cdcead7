/*
 * Implements the three note stages over a family from NoteCatalogue. Each stage opens a
 * Transaction, takes the statements lock and walks the family's entries in list order. Stage 1
 * empties each note table and fills saldolalu from the comparison balances. Stage 2 adds missing
 * accounts and sets saldo from the current balances. Stage 3 refuses inexact or out-of-range
 * amounts, then writes mutasi, turns zeros into NULL and deletes empty rows. Every SQL filter
 * comes from condition(), which turns a Selection into OR-joined placeholders with their bound
 * values.
 */
#include "notes/NoteEngine.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/MoneyRange.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace Notes {

namespace {

// The selection as a condition on `column`, its values appended to `values`.
QString condition(const Selection &s, const QString &column, QVariantList &values)
{
    // The caller must pass a non-empty selection; with no terms the result is "()". Values are
    // appended in the same order as the terms. For example, like {"1.1.11.%","1.1.12.%"} gives
    // "(nomorakun LIKE ? OR nomorakun LIKE ?)" with those two patterns bound.
    QStringList terms;
    for (const QString &p : s.like) {
        terms << QStringLiteral("%1 LIKE ?").arg(column);
        values << p;
    }
    for (const QString &e : s.equal) {
        terms << QStringLiteral("%1 = ?").arg(column);
        values << e;
    }
    for (const auto &[from, to] : s.between) {
        terms << QStringLiteral("%1 BETWEEN ? AND ?").arg(column);
        values << from << to;
    }
    return QStringLiteral("(%1)").arg(terms.join(QStringLiteral(" OR ")));
}

bool hasResultRow(const NoteFamily &family)
{
    // Only in a family with this flag set is the statement row read at all.
    for (const NoteEntry &e : family.entries)
        if (e.resultRow)
            return true;
    return false;
}

// hasilusahaberjalan of the statement row: NULL when there is none; a second row would make
// the result ambiguous, so the run stops before it writes anything.
std::optional<Money> currentResult(Database &db, const NoteFamily &family, const QString &table)
{
    // A refusal from ExactMoney on hasilusahaberjalan stops the run as a DbError before the row is
    // read.
    if (const auto refused =
            ExactMoney::refusal(db, table, {QStringLiteral("hasilusahaberjalan")},
                                QStringLiteral("penjelasan %1 tidak dihitung.").arg(family.title), {}, {}, false))
        throw DbError(QString(), *refused);
    const QString sql = QStringLiteral("SELECT hasilusahaberjalan FROM %1").arg(table);
    QSqlQuery q = db.exec(sql);
    std::optional<Money> value;
    // Every row is read so they can be counted. With zero rows value stays nullopt, and the result
    // row then gets NULL.
    int rows = 0;
    while (q.next()) {
        value = Sql::toMoney(q.value(0));
        ++rows;
    }
    if (rows > 1)
        throw DbError(sql, QStringLiteral("Tabel %1 berisi %2 baris, padahal hanya boleh satu; "
                                          "penjelasan %3 tidak dihitung.")
                               .arg(table)
                               .arg(rows)
                               .arg(family.title));
    return value;
}

void lock(Database &db)
{
    // The same key that NoteStages.cpp returns, taken inside each stage's transaction before any
    // read or write.
    db.lockRun(statementsLockKey());
}

} // namespace

void rebuildFromComparison(Database &db, const NoteFamily &family)
{
    Transaction tx(db);
    lock(db);
    std::optional<Money> result;
    // The statement row is read before any table is emptied, so a refusal or a second row throws
    // before anything is written.
    if (hasResultRow(family))
        result = currentResult(db, family, family.comparisonResult);
    for (const NoteEntry &e : family.entries) {
        // Every note is emptied, the one with an empty selection included, which therefore ends up
        // with no account rows.
        db.exec(db.dialect().emptyTable(e.table));
        if (!e.accounts.isEmpty()) {
            QVariantList values;
            const QString where = condition(e.accounts, QStringLiteral("nomorakun"), values);
            db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, saldolalu) "
                                   "SELECT nomorakun, namaakun, saldo FROM %2 WHERE %3")
                        .arg(e.table, family.comparisonSource, where),
                    values);
        }
        // The result row follows the accounts, and its saldolalu is the comparison result, or NULL
        // when that result is absent.
        if (e.resultRow)
            db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, saldolalu) VALUES (?, ?, ?)").arg(e.table),
                    {resultRowAccount(), resultRowName(), Sql::money(result)});
    }
    tx.commit();
}

// The RunKind is not read; both kinds run the same statements.
void fillCurrent(Database &db, const NoteFamily &family, RunKind)
{
    Transaction tx(db);
    lock(db);
    std::optional<Money> result;
    if (hasResultRow(family))
        result = currentResult(db, family, family.currentResult);
    for (const NoteEntry &e : family.entries) {
        // An account opened since the comparison date belongs in the note all the same:
        // the statement line sums its balance.
        if (!e.accounts.isEmpty()) {
            QVariantList values;
            const QString where = condition(e.accounts, QStringLiteral("s.nomorakun"), values);
            // NOT EXISTS keeps an account listed by stage 1, or by an earlier run, from being
            // added twice. A new row's saldolalu stays NULL.
            db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun) SELECT s.nomorakun, s.namaakun FROM %2 s "
                                   "WHERE %3 AND NOT EXISTS (SELECT 1 FROM %1 n WHERE n.nomorakun = s.nomorakun)")
                        .arg(e.table, family.currentSource, where),
                    values);
        }
        // This sets saldo on every row, the result row included, so the result row's value is
        // written after it and not before.
        db.exec(QStringLiteral("UPDATE %1 SET saldo = (SELECT s.saldo FROM %2 s WHERE s.nomorakun = %1.nomorakun)")
                    .arg(e.table, family.currentSource));
        if (!e.resultRow)
            continue;
        // A one-column run skips stage 1, so the result row may be absent; it is then inserted
        // rather than updated.
        const QString account = resultRowAccount();
        if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE nomorakun = ?").arg(e.table), {account}))
            db.exec(QStringLiteral("UPDATE %1 SET saldo = ? WHERE nomorakun = ?").arg(e.table),
                    {Sql::money(result), account});
        else
            db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, saldo) VALUES (?, ?, ?)").arg(e.table),
                    {account, resultRowName(), Sql::money(result)});
    }
    tx.commit();
}

void computeMovements(Database &db, const NoteFamily &family)
{
    Transaction tx(db);
    lock(db);
    for (const NoteEntry &e : family.entries) {
        // The actuarial-difference note skips this stage, so its zeros and empty rows stay as they
        // are.
        if (!e.movements)
            continue;
        const QString consequence = QStringLiteral("penjelasan %1 tidak dihitung").arg(family.title);
        if (const auto refused =
                ExactMoney::refusal(db, e.table, {QStringLiteral("saldo"), QStringLiteral("saldolalu")}, consequence))
            throw DbError(QString(), *refused);
        // Two balances of opposite signs may lie further apart than a money column holds.
        const QString beyond =
            MoneyRange::beyond(QStringLiteral("%1 - %2").arg(MoneyRange::high(QStringLiteral("saldo")),
                                                             MoneyRange::high(QStringLiteral("saldolalu"))),
                               QStringLiteral("%1 - %2").arg(MoneyRange::low(QStringLiteral("saldo")),
                                                             MoneyRange::low(QStringLiteral("saldolalu"))));
        // The account reported is the first out-of-range one in byte order of nomorakun. No row is
        // changed before this check.
        const QVariant akun = db.scalar(QStringLiteral("SELECT nomorakun FROM %1 WHERE %2 = 1 ORDER BY %3")
                                            .arg(e.table, beyond, db.dialect().byteOrder(QStringLiteral("nomorakun"))));
        if (akun.isValid())
            throw DbError(QString(), QStringLiteral("Mutasi akun %1 di %2 melebihi batas nilai uang yang dapat "
                                                    "disimpan; %3")
                                         .arg(akun.toString(), e.table, consequence));
        // Every right-hand side reads the row as it was: the movement of the balances before
        // their zeros are cleared.
        db.exec(QStringLiteral("UPDATE %1 SET mutasi = NULLIF(COALESCE(saldo, 0) - COALESCE(saldolalu, 0), 0), "
                               "saldo = NULLIF(saldo, 0), saldolalu = NULLIF(saldolalu, 0)")
                    .arg(e.table));
        // For example, saldo 0 with saldolalu NULL gives mutasi 0-0, which becomes NULL, and saldo
        // becomes NULL, so the row goes. Saldo 0 with saldolalu 500 gives mutasi -500 and the row
        // stays.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE saldo IS NULL AND saldolalu IS NULL").arg(e.table));
    }
    tx.commit();
}

} // namespace Notes
