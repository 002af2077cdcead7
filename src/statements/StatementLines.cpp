#include "statements/StatementLines.h"

#include "db/Database.h"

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

QString condition(const Selection &s, QList<QString> &values)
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

QString termSql(const Term &t, const QString &balance, const QString &row, QList<QString> &values)
{
    const QString source = t.source.isEmpty() ? balance : t.source;
    const QString of = t.sumOf.isEmpty() ? QStringLiteral("saldo") : t.sumOf;
    const QString dated = t.sameDate ? QStringLiteral("%1.tanggal = %2.tanggal").arg(source, row) : QString();
    if (t.selection.isEmpty() && !t.source.isEmpty())
        return dated.isEmpty() ? QStringLiteral("(SELECT SUM(%1) FROM %2)").arg(of, source)
                               : QStringLiteral("(SELECT SUM(%1) FROM %2 WHERE %3)").arg(of, source, dated);
    if (t.selection.isEmpty())
        return QStringLiteral("%1.%2").arg(row, t.column);
    const QString where = condition(t.selection, values);
    if (!dated.isEmpty())
        return QStringLiteral("(SELECT SUM(%1) FROM %2 WHERE (%3) AND %4)").arg(of, source, where, dated);
    return QStringLiteral("(SELECT SUM(%1) FROM %2 WHERE %3)").arg(of, source, where);
}

} // namespace

StepSql stepSql(const Step &step, const QString &balance, const QString &row)
{
    StepSql out;
    if (step.kind == Step::ZeroIfNull) {
        QStringList sets;
        for (const QString &c : step.columns)
            sets << QStringLiteral("%1 = COALESCE(%1, 0)").arg(c);
        out.text = QStringLiteral("UPDATE %1 SET %2").arg(row, sets.join(QStringLiteral(", ")));
        return out;
    }
    QString expr;
    if (step.terms.isEmpty()) {
        // Money is stored in ten-thousandths.
        expr = QString::number(step.literal * 10000);
    } else {
        for (int i = 0; i < step.terms.size(); ++i) {
            const Term &t = step.terms[i];
            QString term = termSql(t, balance, row, out.values);
            if (step.derived)
                term = QStringLiteral("COALESCE(%1, 0)").arg(term);
            if (i == 0)
                expr = t.sign < 0 ? QStringLiteral("-%1").arg(term) : term;
            else
                expr += (t.sign < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + term;
        }
    }
    if (step.absolute)
        expr = QStringLiteral("ABS(%1)").arg(expr);
    out.text = QStringLiteral("UPDATE %1 SET %2 = %3").arg(row, step.column, expr);
    if (!step.where.isEmpty())
        out.text += QStringLiteral(" WHERE ") + step.where;
    return out;
}

void run(Database &db, const Lines &lines, Column column)
{
    const bool current = column == Column::Current;
    const QString &balance = current ? lines.balance : lines.balanceLalu;
    const QString &row = current ? lines.row : lines.rowLalu;
    for (const Step &step : lines.steps) {
        const StepSql sql = stepSql(step, balance, row);
        QVariantList values;
        for (const QString &v : sql.values)
            values << v;
        db.exec(sql.text, values);
    }
}

} // namespace StatementLines
