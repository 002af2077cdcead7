#pragma once

#include "db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The line engine: a statement is a list of steps run in order on one column's pair of
// tables, its period balance table (the source of the sums) and its one-row statement
// table (the target). The comparison column runs the same steps on the ...LALU pair.
//
// A line sets one column of the row to a sum of signed terms: a term is the SUM of saldo
// over an account selection, or a column the row holds already (set by an earlier line).
// A plain line follows SQL: an empty sum or a NULL column makes the line NULL (printed
// blank). A derived line counts each NULL term as 0, so a total is never blank. Account
// numbers compare as text in byte order on both databases ('1.3.2.999' lies between
// '1.3.11.000' and '1.3.28.999').
//
// Sums are exact whatever their size: the database sums each amount's parts (as MoneyRange
// splits them) and the line adds them in 128 bits. A line beyond what a money column holds,
// an amount summed that is not a whole count (ExactMoney) or a row table of more than one
// row fails the run with DbError naming the line, before the line is written.
namespace StatementLines {

// A line whose value no money column holds. The statement tables hold one amount per line,
// so the run stops; the window names the line as its printed statement labels it.
class BeyondRange : public DbError
{
public:
    BeyondRange(const QString &column, const QString &table);
    const QString &column() const { return m_column; }
    const QString &table() const { return m_table; }

private:
    QString m_column;
    QString m_table;
};

// One part of an account selection; a selection matches an account when any part does.
struct Pattern
{
    enum Kind { Like, Between, Account };
    Kind kind = Like;
    QString first;  // LIKE pattern, lower bound or the account
    QString second; // upper bound of Between
};
using Selection = QList<Pattern>;

Pattern like(const QString &pattern);                    // '1.1.15.%'
Pattern between(const QString &from, const QString &to); // both bounds included
Pattern account(const QString &nomorakun);

// The line sets' short forms of the three, for literal codes.
namespace shorthand {
inline Pattern L(const char *p)
{
    return like(QString::fromLatin1(p));
}
inline Pattern B(const char *a, const char *b)
{
    return between(QString::fromLatin1(a), QString::fromLatin1(b));
}
inline Pattern A(const char *n)
{
    return account(QString::fromLatin1(n));
}
} // namespace shorthand

// A signed term of a line.
struct Term
{
    int sign = 1;
    Selection selection; // a sum over the source table; empty for a column term
    QString column;      // a column of the row set by an earlier line
    // Other sum sources (later statements): a table other than the column's balance
    // table and the column summed there. Empty: the balance table and saldo. With a source
    // and no selection the sum runs over the source's every row (another one-row table).
    QString source;
    QString sumOf;
    // With a source: only its rows dated as the row itself (a stored figure per date).
    bool sameDate = false;
};

Term sum(const Selection &s, int sign = 1);
Term col(const QString &column, int sign = 1);

enum class Column;
// The cash flow's sums: the receipts (kredit) over the column's copied receipt lines, the
// payments (debet) over its copied payment lines, and a year's opening balances (saldoawal).
Term receipts(const Selection &s, Column column, int sign = 1);
Term payments(const Selection &s, Column column, int sign = 1);
Term openingBalances(const Selection &s, int year, int sign = 1);

struct Step
{
    enum Kind {
        Line,      // column = terms (or the literal when there are no terms)
        ZeroIfNull // every listed column that is NULL becomes 0, all judged on the row as it stood
    };
    Kind kind = Line;
    QString column;        // Line: the column set
    QList<Term> terms;     // Line: added in order
    qint64 literal = 0;    // Line without terms: a stored whole amount
    bool derived = false;  // Line: NULL terms count as 0
    bool absolute = false; // Line: the absolute value of the result (later statements)
    QStringList columns;   // ZeroIfNull: the columns tested
    // Line: applies only where the sum of these terms lies above 0 (whenSign 1) or below 0
    // (-1); a NULL term fails it unless whenDerived counts it as 0. Empty: always.
    QList<Term> when;
    int whenSign = 1;
    bool whenDerived = false;
};

// Plain line: the sum over one selection.
Step plain(const QString &column, const Selection &s);
// Plain line of several terms (a difference, a negated sum, a formula).
Step plain(const QString &column, const QList<Term> &terms);
// Derived line (a total): NULL terms count as 0.
Step derived(const QString &column, const QList<Term> &terms);
Step literal(const QString &column, qint64 wholeAmount);
Step zeroIfNull(const QStringList &columns);

// A statement's lines and the two pairs they run on.
struct Lines
{
    QString name;        // "Neraca2003": names the lines in errors and tests
    QString balance;     // NERACASALDO
    QString balanceLalu; // NERACASALDOLALU
    QString row;         // LAPORANNERACA
    QString rowLalu;     // LAPORANNERACALALU
    QList<Step> steps;
};

enum class Column { Current, Comparison };

// The cash flow's copied journal lines per column: receipts (cash and bank receipt
// journals) and payments (cash and bank payment journals).
QString receiptLines(Column column); // ARUSBANKDANKASMASUK, ...LALU
QString paymentLines(Column column); // ARUSBANKDANKASKELUAR, ...LALU

// Runs every step in order on the column's pair. The row table holds the run's one row
// (an empty one receives nothing).
void run(Database &db, const Lines &lines, Column column);
// The same for steps of another run on a one-row table.
void run(Database &db, const QList<Step> &steps, const QString &balance, const QString &row);

// The balance sheet and the net assets statement, layout used from 2003 on.
const Lines &neraca2003();
const Lines &aktivaBersih2003();
// The same two and the results of operations in the layout used before 2003 (both columns
// run the same lines on their own pair).
const Lines &neraca();
const Lines &aktivaBersih();
const Lines &hasilUsaha();

// The results of operations from 2003 on (both columns run the same lines).
const Lines &hasilUsaha2003();
// The changes in net assets: the column's lines depend on the column (its opening) and on
// its year (the opening balances it measures against). From 2003 on, and before 2003.
Lines perubahanAktiva2003(Column column, int year);
Lines perubahanAktiva(Column column);
// The cash flow: from 2003 on, sums over the column's copied cash and bank journal lines,
// the comparison opening from its year's opening balances; before 2003, period balances
// over ranges, the comparison opening from the stored closing of its date.
Lines arusKas2003(Column column, int year);
Lines arusKas(Column column);

} // namespace StatementLines
