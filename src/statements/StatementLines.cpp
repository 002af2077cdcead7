#include "statements/StatementLines.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/MoneyRange.h"

#include <QSqlQuery>
#include <optional>

#include <stdexcept>

namespace StatementLines {

Pattern like(const QString &pattern)
{
    return {Pattern::Like, pattern, {}};
}

Pattern between(const QString &from, const QString &to)
{
    return {Pattern::Between, from, to};
}

Pattern account(const QString &nomorakun)
{
    return {Pattern::Account, nomorakun, {}};
}

Term sum(const Selection &s, int sign)
{
    Term t;
    t.sign = sign;
    t.selection = s;
    return t;
}

Term col(const QString &column, int sign)
{
    Term t;
    t.sign = sign;
    t.column = column;
    return t;
}

Step plain(const QString &column, const Selection &s)
{
    return plain(column, QList<Term>{sum(s)});
}

Step plain(const QString &column, const QList<Term> &terms)
{
    Step st;
    st.column = column;
    st.terms = terms;
    return st;
}

Step derived(const QString &column, const QList<Term> &terms)
{
    Step st = plain(column, terms);
    st.derived = true;
    return st;
}

Step literal(const QString &column, qint64 wholeAmount)
{
    Step st;
    st.column = column;
    st.literal = wholeAmount;
    return st;
}

Step zeroIfNull(const QStringList &columns)
{
    Step st;
    st.kind = Step::ZeroIfNull;
    st.columns = columns;
    return st;
}

namespace {

// Amounts are summed in two parts split here, as MoneyRange splits them: no sum of parts
// leaves 64 bits for any real run, and the parts give the exact total in 128 bits.
constexpr qint64 Split = 1000000000;

QString condition(const Selection &s, QVariantList &values)
{
    QStringList parts;
    for (const Pattern &p : s) {
        switch (p.kind) {
        case Pattern::Like:
            parts << QStringLiteral("nomorakun LIKE ?");
            values << p.first;
            break;
        case Pattern::Between:
            parts << QStringLiteral("nomorakun BETWEEN ? AND ?");
            values << p.first << p.second;
            break;
        case Pattern::Account:
            parts << QStringLiteral("nomorakun = ?");
            values << p.first;
            break;
        }
    }
    return parts.join(QStringLiteral(" OR "));
}

// Where a sum term reads: its table, column and the rows it takes (their values bound).
struct SumOf
{
    QString source;
    QString of;
    QString where;
    QVariantList values;
};

// `correlated`: the rows of the row's own date, inside a SELECT over the row table; else
// those of any date the row table holds.
SumOf sumOf(const Term &t, const QString &balance, const QString &row, bool correlated = true)
{
    SumOf out;
    out.source = t.source.isEmpty() ? balance : t.source;
    out.of = t.sumOf.isEmpty() ? QStringLiteral("saldo") : t.sumOf;
    QStringList where;
    if (!t.selection.isEmpty())
        where << QStringLiteral("(%1)").arg(condition(t.selection, out.values));
    if (t.sameDate)
        where << (correlated ? QStringLiteral("%1.tanggal = %2.tanggal")
                             : QStringLiteral("%1.tanggal IN (SELECT tanggal FROM %2)"))
                     .arg(out.source, row);
    out.where = where.join(QStringLiteral(" AND "));
    return out;
}

// The SELECT columns of a term: the column itself, or the sum's two parts (both NULL when
// it sums nothing, as SUM is).
QStringList termColumns(const Term &t, const QString &balance, const QString &row, QVariantList &values)
{
    if (t.selection.isEmpty() && t.source.isEmpty())
        return {QStringLiteral("%1.%2").arg(row, t.column)};
    const SumOf s = sumOf(t, balance, row);
    const QString where = s.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + s.where;
    QStringList out;
    for (const char *op : {"/", "%"}) {
        out << QStringLiteral("(SELECT CAST(SUM(CASE WHEN %1 IS NOT NULL THEN %1 %2 %3 END) AS BIGINT) FROM %4%5)")
                   .arg(s.of, QLatin1String(op))
                   .arg(Split)
                   .arg(s.source, where);
        values << s.values;
    }
    return out;
}

bool isSum(const Term &t)
{
    return !t.selection.isEmpty() || !t.source.isEmpty();
}

// An amount the sums would read rounded stops the line before anything is summed.
void refuseInexact(Database &db, const QList<Term> &terms, const QString &balance, const QString &row,
                   const QString &line)
{
    for (const Term &t : terms) {
        if (!isSum(t))
            continue;
        const SumOf s = sumOf(t, balance, row, false);
        const auto refused = ExactMoney::refusal(db, s.source, {s.of},
                                                 QStringLiteral("baris %1 di %2 tidak dapat dihitung").arg(line, row),
                                                 s.where, s.values, !t.selection.isEmpty());
        if (refused)
            throw DbError(QString(), *refused);
    }
}

// The exact sum of the terms read from `q` from column `at` on; nothing for a NULL term
// unless NULL terms count as 0.
std::optional<__int128> total(const QSqlQuery &q, int &at, const QList<Term> &terms, bool derived)
{
    __int128 sum = 0;
    bool null = false;
    for (const Term &t : terms) {
        const QVariant first = q.value(at++);
        const QVariant second = isSum(t) ? q.value(at++) : QVariant();
        if (first.isNull()) {
            null = true;
            continue;
        }
        const __int128 v =
            isSum(t) ? __int128(first.toLongLong()) * Split + second.toLongLong() : __int128(first.toLongLong());
        sum += t.sign < 0 ? -v : v;
    }
    if (null && !derived)
        return std::nullopt;
    return sum;
}

void zeroIfNull(Database &db, const Step &step, const QString &row)
{
    QStringList sets;
    for (const QString &c : step.columns)
        sets << QStringLiteral("%1 = COALESCE(%1, 0)").arg(c);
    db.exec(QStringLiteral("UPDATE %1 SET %2").arg(row, sets.join(QStringLiteral(", "))));
}

void line(Database &db, const Step &step, const QString &balance, const QString &row)
{
    refuseInexact(db, step.terms + step.when, balance, row, step.column);
    QStringList columns{QStringLiteral("1")};
    QVariantList values;
    for (const Term &t : step.terms + step.when)
        columns << termColumns(t, balance, row, values);
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), row), values);
    if (!q.next())
        return;
    int at = 1;
    std::optional<__int128> value = step.terms.isEmpty() ? __int128(step.literal) * 10000 // in ten-thousandths
                                                         : total(q, at, step.terms, step.derived);
    const std::optional<__int128> test = total(q, at, step.when, step.whenDerived);
    if (q.next())
        throw DbError(QString(), QStringLiteral("Tabel %1 berisi lebih dari satu baris, padahal hanya boleh satu; "
                                                "baris %2 tidak dapat dihitung")
                                     .arg(row, step.column));
    if (!step.when.isEmpty() && (!test || (step.whenSign > 0 ? *test <= 0 : *test >= 0)))
        return;
    if (value && step.absolute && *value < 0)
        value = -*value;
    if (value && !MoneyRange::holds(*value))
        throw DbError(
            QString(),
            QStringLiteral("Baris %1 di %2 melebihi batas nilai uang yang dapat disimpan").arg(step.column, row));
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(row, step.column),
            {value ? QVariant(qint64(*value)) : Sql::nullInt()});
}

} // namespace

void run(Database &db, const QList<Step> &steps, const QString &balance, const QString &row)
{
    for (const Step &step : steps) {
        if (step.kind == Step::ZeroIfNull)
            zeroIfNull(db, step, row);
        else
            line(db, step, balance, row);
    }
}

void run(Database &db, const Lines &lines, Column column)
{
    const bool current = column == Column::Current;
    run(db, lines.steps, current ? lines.balance : lines.balanceLalu, current ? lines.row : lines.rowLalu);
}

} // namespace StatementLines
