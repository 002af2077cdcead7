#include "statements/StatementLines.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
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

bool isSum(const Term &t)
{
    return !t.selection.isEmpty() || !t.source.isEmpty();
}

// The one SELECT over the row table that reads every term of a line: a column term is the
// column itself; a sum term is its two parts (both NULL when it sums nothing, as SUM is) and
// the count of its amounts that are not whole counts. A sum that does not depend on the row
// is one derived table, so its rows are read once.
struct Read
{
    QStringList select{QStringLiteral("1")};
    QVariantList selectValues;
    QString from;
    QVariantList fromValues;
};

void addTerm(Read &r, const Term &t, int index, const QString &balance, const QString &row, const Dialect &d)
{
    if (!isSum(t)) {
        r.select << QStringLiteral("%1.%2").arg(row, t.column);
        return;
    }
    const SumOf s = sumOf(t, balance, row);
    const QString where = s.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + s.where;
    const auto part = [&](const char *op) {
        return QStringLiteral("CAST(SUM(CASE WHEN %1 IS NOT NULL THEN %1 %2 %3 END) AS BIGINT)")
            .arg(s.of, QLatin1String(op))
            .arg(MoneyRange::PartScale);
    };
    const QStringList parts{part("/"), part("%"),
                            QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(d.inexactMoney(s.of))};
    if (t.sameDate) {
        for (const QString &p : parts) {
            r.select << QStringLiteral("(SELECT %1 FROM %2%3)").arg(p, s.source, where);
            r.selectValues << s.values;
        }
        return;
    }
    const QString alias = QStringLiteral("t%1").arg(index);
    r.from += QStringLiteral(" CROSS JOIN (SELECT %1 AS h, %2 AS l, %3 AS n FROM %4%5) %6")
                  .arg(parts[0], parts[1], parts[2], s.source, where, alias);
    r.fromValues << s.values;
    r.select << alias + QStringLiteral(".h") << alias + QStringLiteral(".l") << alias + QStringLiteral(".n");
}

// An amount the sums read rounded (a real in an older book) stops the line by name.
void refuseInexact(Database &db, const QSqlQuery &q, const QList<Term> &terms, const QString &balance,
                   const QString &row, const QString &line)
{
    int at = 1;
    for (const Term &t : terms) {
        if (!isSum(t)) {
            ++at;
            continue;
        }
        const qint64 inexact = q.value(at + 2).toLongLong();
        at += 3;
        if (inexact == 0)
            continue;
        const SumOf s = sumOf(t, balance, row, false);
        const auto refused = ExactMoney::refusal(db, s.source, {s.of},
                                                 QStringLiteral("baris %1 di %2 tidak dapat dihitung").arg(line, row),
                                                 s.where, s.values, !t.selection.isEmpty());
        throw DbError(QString(), refused.value_or(QStringLiteral("Jumlah di %1 bukan nilai uang yang tepat; baris %2 "
                                                                 "di %3 tidak dapat dihitung")
                                                      .arg(s.source, line, row)));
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
        if (isSum(t))
            ++at; // the count of inexact amounts
        if (first.isNull()) {
            null = true;
            continue;
        }
        const __int128 v =
            isSum(t) ? MoneyRange::join(first.toLongLong(), second.toLongLong()) : __int128(first.toLongLong());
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
    const QList<Term> terms = step.terms + step.when;
    Read r;
    for (int i = 0; i < terms.size(); ++i)
        addTerm(r, terms[i], i, balance, row, db.dialect());
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2%3").arg(r.select.join(QStringLiteral(", ")), row, r.from),
                          r.selectValues + r.fromValues);
    if (!q.next())
        return;
    refuseInexact(db, q, terms, balance, row, step.column);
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
        throw BeyondRange(step.column, row);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?").arg(row, step.column);
    if (db.exec(update, {value ? QVariant(qint64(*value)) : Sql::nullInt()}).numRowsAffected() != 1)
        throw DbError(update, QStringLiteral("Baris %1 di %2 tidak tersimpan").arg(step.column, row));
}

} // namespace

BeyondRange::BeyondRange(const QString &column, const QString &table)
    : DbError(QString(),
              QStringLiteral("Baris %1 di %2 melebihi batas nilai uang yang dapat disimpan").arg(column, table)),
      m_column(column), m_table(table)
{
}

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
