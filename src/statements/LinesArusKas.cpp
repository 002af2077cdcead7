#include "db/JournalKinds.h"
#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

QString receiptLines(Column column)
{
    return column == Column::Current ? QStringLiteral("ARUSBANKDANKASMASUK")
                                     : QStringLiteral("ARUSBANKDANKASMASUKLALU");
}

QString paymentLines(Column column)
{
    return column == Column::Current ? QStringLiteral("ARUSBANKDANKASKELUAR")
                                     : QStringLiteral("ARUSBANKDANKASKELUARLALU");
}

namespace {

Term over(Term t, const QString &source, const char *of)
{
    t.source = source;
    t.sumOf = QString::fromLatin1(of);
    return t;
}

} // namespace

// A receipt journal credits the accounts the money came from; its cash or bank debit adds
// nothing here.
Term receipts(const Selection &s, Column column, int sign)
{
    return over(sum(s, sign), receiptLines(column), "kredit");
}

// A payment journal debits the accounts the money went to.
Term payments(const Selection &s, Column column, int sign)
{
    return over(sum(s, sign), paymentLines(column), "debet");
}

Term openingBalances(const Selection &s, int year, int sign)
{
    return over(sum(s, sign), YearTables::opening(year), "saldoawal");
}

namespace {

const Selection Cash{L("1.3.31.%"), L("1.3.32.%")};

Lines tables(const char *name)
{
    Lines l;
    l.name = QString::fromLatin1(name);
    l.balance = QStringLiteral("SALDOARUSKAS");
    l.balanceLalu = QStringLiteral("SALDOARUSKASLALU");
    l.row = StatementTables::arusKas().current;
    l.rowLalu = StatementTables::arusKas().comparison;
    return l;
}

// A line of receipts and payments; every sum counts as 0 when nothing matches, so that a
// difference keeps the side that has amounts.
Step flow(const char *column, const QList<Term> &terms)
{
    return derived(QString::fromLatin1(column), terms);
}

QStringList names(std::initializer_list<const char *> columns)
{
    QStringList out;
    for (const char *c : columns)
        out << QString::fromLatin1(c);
    return out;
}

// The null check of a subtotal's lines, then the subtotal: never blank.
QList<Step> subtotal(const char *column, const QStringList &lines)
{
    QList<Term> terms;
    for (const QString &x : lines)
        terms << col(x);
    return {zeroIfNull(lines), derived(QString::fromLatin1(column), terms)};
}

// Runs again after the balancing step, which changes two of its lines.
QList<Step> operating2003()
{
    return subtotal(
        "aruskasoperasional",
        names({"bebanoperasional", "penjualanaktivaoperasional", "pembelianaktivaoperasional", "penjualanaktivalain",
               "pembelianaktivalain", "pendapatanlainlain", "bebanlaindiluarinvestasi", "pembayaranpph"}));
}

Step increase2003()
{
    return derived(QStringLiteral("kenaikankasbersih"),
                   {col(QStringLiteral("aruskasoperasional")), col(QStringLiteral("aruskasinvestasi")),
                    col(QStringLiteral("aruskaspendanaan"))});
}

// Whatever the lines did not select, and every difference between the journal lines and
// the balances, ends in other income when cash came in and in other expense when it went out.
QList<Step> balancing2003()
{
    Step income = derived("pendapatanlainlain", {col("pendapatanlainlain"), col("kasakhirperiode"),
                                                 col("kasawalperiode", -1), col("kenaikankasbersih", -1)});
    income.when = {col("kasakhirperiode"), col("kenaikankasbersih", -1), col("kasawalperiode", -1)};
    Step expense = derived("bebanlaindiluarinvestasi", {col("bebanlaindiluarinvestasi"), col("kenaikankasbersih", -1),
                                                        col("kasakhirperiode"), col("kasawalperiode", -1)});
    expense.when = income.when;
    expense.whenSign = -1;
    return {income, expense};
}

} // namespace

Lines arusKas2003(Column c, int year)
{
    Lines l = tables("ArusKas2003");
    const auto in = [c](const Selection &s) { return receipts(s, c); };
    const auto out = [c](const Selection &s) { return payments(s, c, -1); };
    l.steps = {
        flow("bunga", {in({L("3.1.11.%"), L("3.1.12.%"), L("3.1.13.%"), L("3.1.14.%"), L("3.1.15.%"), L("3.1.16.%"),
                           L("3.1.18.%"), L("3.1.19.%"), L("3.1.22.%"), L("3.1.23.%"), L("3.1.28.%")})}),
        flow("deviden", {in({L("3.1.17.%"), L("3.1.21.%")})}),
        flow("sewa", {in({L("3.1.24.%")})}),
        flow("pendapataninvestasilain", {in({L("3.1.40.%")})}),
        flow("pelepasaninvestasi", {in({L("1.1.%")})}),
        flow("penanamaninvestasi", {out({L("1.1.%")})}),
        flow("bebaninvestasi", {out({B("4.1.11.000", "4.1.15.999")})}),
    };
    l.steps << subtotal("aruskasinvestasi", names({"bunga", "deviden", "sewa", "pendapataninvestasilain",
                                                   "pelepasaninvestasi", "penanamaninvestasi", "bebaninvestasi"}));
    // Money moved between two cash or bank accounts counts here both ways, as the fund reads it.
    l.steps << flow("bebanoperasional", {in({L("1.3.31.%"), L("1.3.32.%"), L("1.3.33.%")}),
                                         out({L("4.2.%"), L("1.3.33.%"), L("1.3.31.%"), L("1.3.32.%")})})
            << flow("penjualanaktivaoperasional", {in({B("1.4.11.000", "1.4.14.999")})})
            << literal(QStringLiteral("penjualanaktivalain"), 0)
            << literal(QStringLiteral("pembelianaktivalain"), 0)
            // Late-payment interest on contributions is its own financing line, not other income.
            << flow("pendapatanlainlain", {in({L("5.1.%")}), receipts({A("5.1.16.000")}, c, -1)})
            << flow("bebanlaindiluarinvestasi", {out({L("5.2.%")})}) << flow("pembayaranpph", {out({L("5.3.%")})});
    l.steps << operating2003();
    l.steps << flow("iurannormalpemberikerja", {in({A("2.2.11.020"), A("2.2.11.022")})})
            << flow("iurannormalpeserta", {in({A("2.2.11.021"), A("2.2.11.023")})})
            << flow("iurantambahan", {in({A("2.2.11.003")})}) << flow("bungaiuran", {in({A("5.1.16.000")})})
            << flow("penerimaandari", {in({A("2.2.11.024")})}) << flow("pembayaranke", {out({A("2.2.11.029")})})
            << flow("manfaatpensiun", {out({A("2.2.11.031"), B("2.2.11.025", "2.2.11.027")})});
    l.steps << subtotal("aruskaspendanaan", names({"iurannormalpemberikerja", "iurannormalpeserta", "iurantambahan",
                                                   "bungaiuran", "penerimaandari", "pembayaranke", "manfaatpensiun"}));
    l.steps << increase2003();
    // The comparison opens with the cash and bank of its year's opening balances, the current
    // column with the comparison closing; each closes with its cash and bank balances.
    if (c == Column::Comparison)
        l.steps << flow("kasawalperiode", {openingBalances(Cash, year)});
    else
        l.steps << flow("kasawalperiode", {over(Term{}, StatementTables::arusKas().comparison, "kasakhirperiode")});
    l.steps << flow("kasakhirperiode", {sum(Cash)});
    l.steps << balancing2003() << operating2003() << increase2003();
    return l;
}

// Before 2003: sums of period balances over ranges, several lines sharing one range and
// each carrying its full sum, added as they are. The fund's own layout of those years.
Lines arusKas(Column c)
{
    Lines l = tables("ArusKas");
    // A range without accounts counts as 0, so a line keeps the ranges that have them.
    const auto range = [](const char *column, const Selection &s) {
        QList<Term> terms;
        for (const Pattern &p : s)
            terms << sum({p});
        return derived(QString::fromLatin1(column), terms);
    };
    const Selection rent{B("3.1.80.000", "3.1.89.999")};
    const Selection investment{B("4.1.10.000", "4.1.59.999")};
    const Selection deposits{B("1.3.20.000", "1.3.29.999")};
    l.steps = {
        range("bunga", {B("3.1.11.000", "3.1.14.999"), B("3.1.30.000", "3.1.39.999"), B("3.1.60.000", "3.1.79.999")}),
        range("deviden", {B("3.1.20.000", "3.1.29.999"), B("3.1.50.000", "3.1.59.999")}),
        range("sewa", rent),
        range("pelepasaninvestasi", investment),
        range("penanamaninvestasi", investment),
        range("bebaninvestasi", investment),
    };
    l.steps << subtotal("aruskasinvestasi", names({"bunga", "deviden", "sewa", "pelepasaninvestasi",
                                                   "penanamaninvestasi", "bebaninvestasi"}));
    l.steps << range("bebanoperasional", {B("4.2.10.000", "4.2.59.999")}) << range("pelepasandoc", deposits)
            << range("penanamandoc", deposits) << range("penjualanaktivaoperasional", rent)
            << range("pembelianaktivaoperasional", rent) << range("pendapatanlainlain", rent)
            << range("pembayaranpph", rent);
    l.steps << subtotal("aruskasoperasional",
                        names({"bebanoperasional", "pelepasandoc", "penanamandoc", "penjualanaktivaoperasional",
                               "pembelianaktivaoperasional", "pendapatanlainlain", "pembayaranpph"}));
    for (const char *x : {"iurannormal", "iurantambahan", "manfaatpensiun", "penerimaandari", "pembayaranke"})
        l.steps << range(x, rent);
    l.steps << subtotal("aruskaspendanaan",
                        names({"iurannormal", "iurantambahan", "manfaatpensiun", "penerimaandari", "pembayaranke"}));
    l.steps << derived(QStringLiteral("kenaikankasbersih"),
                       {col(QStringLiteral("aruskasinvestasi")), col(QStringLiteral("aruskasoperasional")),
                        col(QStringLiteral("aruskaspendanaan"))});
    // The opening is the closing cash before the column: stored for the comparison date, or
    // the comparison row's. Without it both stay blank: an unknown opening is not 0.
    Term opening;
    if (c == Column::Comparison) {
        opening = over(Term{}, QStringLiteral("LAPORANARUSKASLALULALU"), "kasakhirperiode");
        opening.sameDate = true;
    } else {
        opening = over(Term{}, StatementTables::arusKas().comparison, "kasakhirperiode");
    }
    l.steps << plain(QStringLiteral("kasawalperiode"), QList<Term>{opening})
            << plain(QStringLiteral("kasakhirperiode"),
                     {col(QStringLiteral("kenaikankasbersih")), col(QStringLiteral("kasawalperiode"))});
    return l;
}

} // namespace StatementLines
