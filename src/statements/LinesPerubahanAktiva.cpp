/*
 * Builds the layouts of the statement of changes in net assets, fresh per call and per column, and
 * for 2003 on per year. Additions sum investment income, investment gains, contributions and other
 * income; deductions sum expenses, benefits, tax and transfers; kenaikanaktivabersih is their
 * difference. From 2003 on the closing comes from net assets in the balances, and a balancing pair
 * moves the gap between that change and the increase into other income or expense before the
 * totals are derived again. Before 2003 the closing is the opening plus the increase. Each opening
 * comes from a stored closing of another row.
 */
#include "db/JournalKinds.h"
#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

namespace {

// Makes one dotted pattern per group number: "3.1" with {31, 32} gives '3.1.31.%' and '3.1.32.%'.
Selection groups(const char *prefix, std::initializer_list<int> numbers)
{
    Selection s;
    for (int n : numbers)
        s << like(QStringLiteral("%1.%2.%").arg(QString::fromLatin1(prefix)).arg(n));
    return s;
}

// A sum over another table than the column's balances.
Term from(Term t, const QString &source, const QString &of)
{
    // Sets the table and the column the term sums, keeping its selection and sign as given.
    t.source = source;
    t.sumOf = of;
    return t;
}

// Net assets of a balance table: investments, other assets and operating assets (at book
// value) less the liabilities outside the actuarial obligation.
QList<Term> netAssets(int sign, const QString &source = {}, const QString &of = {})
{
    const Selection assets{L("1.1.%"), L("1.2.%"), L("1.3.%"), L("1.5.%"), B("1.4.11.000", "1.4.14.999")};
    const Selection less{L("2.3.%"), B("1.4.15.000", "1.4.19.999")};
    // With sign -1 both terms turn, so netAssets(-1, opening, saldoawal) subtracts the opening net
    // assets: assets of 900 and deductions of 100 give -800.
    return {from(sum(assets, sign), source, of), from(sum(less, -sign), source, of)};
}

// The contribution whatever the side it is booked on.
Step absolute(Step s)
{
    s.absolute = true;
    return s;
}

// Every layout of this statement uses the same balance and row tables; only its name differs.
Lines tables(const char *name)
{
    Lines l;
    l.name = QString::fromLatin1(name);
    l.balance = QStringLiteral("SALDOPERUBAHANAKTIVA");
    l.balanceLalu = QStringLiteral("SALDOPERUBAHANAKTIVALALU");
    l.row = StatementTables::perubahanAktivaBersih().current;
    l.rowLalu = StatementTables::perubahanAktivaBersih().comparison;
    return l;
}

// Closing net assets of the finished comparison row, for the current column's opening.
Term comparisonClosing()
{
    // Reads the comparison row's closing, so the comparison column's steps have to run before the
    // current column's.
    return from(Term{}, StatementTables::perubahanAktivaBersih().comparison, QStringLiteral("aktivabersihakhirtahun"));
}

QList<Step> additions2003()
{
    // Run twice in the 2003 layout, before and after balancing, so the second jumlahpenambahan
    // includes a balanced pendapatanlainlain.
    return {zeroIfNull({"peningkataninvestasi", "danadaripensiunlain"}),
            derived("jumlahpenambahan", {col("jumlahpendapataninvestasi"), col("peningkataninvestasi"),
                                         col("iuranpemberikerja"), col("iuranpeserta"), col("iurantambahan"),
                                         col("pendapatanlainlain"), col("danadaripensiunlain")})};
}

QList<Step> deductions2003()
{
    // Likewise run again after balancing, so jumlahpengurangan includes a balanced bebanlainlain.
    return {zeroIfNull({"manfaatpensiun", "danakepensiunlain"}),
            derived("jumlahpengurangan", {col("bebaninvestasi"), col("bebanoperasional"), col("bebanlainlain"),
                                          col("manfaatpensiun"), col("pajakpenghasilan"), col("danakepensiunlain")})};
}

Step increase()
{
    // Additions less deductions: 300 against 120 gives 180.
    return derived("kenaikanaktivabersih", {col("jumlahpenambahan"), col("jumlahpengurangan", -1)});
}

// The residual between the change in net assets and the computed increase: other income
// when positive, other expense when negative.
QList<Step> balancing()
{
    // Closing less opening less the computed increase: closing 1,000, opening 800 and increase 180
    // leave 20.
    const QList<Term> residual{col("aktivabersihakhirtahun"), col("aktivabersihawaltahun", -1),
                               col("kenaikanaktivabersih", -1)};
    // Other income plus the residual: 5 already booked and a residual of 20 give 25.
    Step income = derived("pendapatanlainlain", {col("pendapatanlainlain"), col("aktivabersihakhirtahun"),
                                                 col("aktivabersihawaltahun", -1), col("kenaikanaktivabersih", -1)});
    income.when = residual;
    income.whenDerived = true;
    // Other expense plus the residual turned: 10 booked and a residual of -15 give 25; whenSign -1
    // ties this step to the negative residual.
    Step expense = derived("bebanlainlain", {col("bebanlainlain"), col("kenaikanaktivabersih"),
                                             col("aktivabersihakhirtahun", -1), col("aktivabersihawaltahun")});
    expense.when = residual;
    expense.whenDerived = true;
    expense.whenSign = -1;
    return {income, expense};
}

} // namespace

// From 2003 on. The comparison column opens with the net assets of its year's opening
// balances, the current column with the comparison closing; each closes with its opening
// plus the change of its own balances against its year's opening balances.
Lines perubahanAktiva2003(Column column, int year)
{
    // The table of the report year's opening balances, whose saldoawal column the opening terms
    // sum.
    const QString opening = YearTables::opening(year);
    const QString saldoawal = QStringLiteral("saldoawal");
    Lines l = tables("PerubahanAktiva2003");
    // peningkataninvestasi is the 1.2 balance less its opening balance: 150 now against 120 at the
    // opening gives 30.
    l.steps = {
        plain("bunga", groups("3.1", {11, 12, 13, 14, 15, 16, 18, 19, 22, 23, 28})),
        plain("deviden", {L("3.1.17.%"), L("3.1.20.%"), L("3.1.21.%")}),
        plain("sewa", {L("3.1.24.%")}),
        plain("labapelepasan", groups("3.1", {31, 32, 33, 34, 35, 36, 37, 38, 39})),
        plain("pendapataninvestasilain", {L("3.1.40.%")}),
        derived("jumlahpendapataninvestasi", {sum({L("3.1.%")})}),
        derived("peningkataninvestasi", {sum({L("1.2.%")}), from(sum({L("1.2.%")}, -1), opening, saldoawal)}),
        plain("iuranpemberikerja", {A("2.2.11.020"), L("2.2.11.022")}),
        plain("iuranpeserta", {A("2.2.11.021"), L("2.2.11.023")}),
        plain("iurantambahan", {A("2.2.11.003")}),
        plain("pendapatanlainlain", {B("5.1.11.001", "5.1.15.999")}),
        plain("danadaripensiunlain", {A("2.2.11.024")}),
    };
    l.steps << additions2003();
    l.steps << plain("bebaninvestasi", {L("4.1.1%")}) << plain("bebanoperasional", {L("4.2.1%")})
            << plain("bebanlainlain", {L("5.2.%")})
            << plain("manfaatpensiun", QList<Term>{sum({B("2.2.11.025", "2.2.11.033")}, -1)})
            << plain("pajakpenghasilan", {L("5.3.%")}) << plain("danakepensiunlain", {A("1.6.11.029")});
    l.steps << deductions2003() << increase();
    // The comparison opens with the net assets of the year's opening balances; the current column
    // opens with the comparison closing, chaining the two columns.
    if (column == Column::Comparison)
        l.steps << derived("aktivabersihawaltahun", netAssets(1, opening, saldoawal));
    else
        l.steps << derived("aktivabersihawaltahun", {comparisonClosing()});
    // Closing is opening plus net assets now less net assets at the year's opening: 800 + 950 -
    // 750 gives 1,000.
    QList<Term> closing{col("aktivabersihawaltahun")};
    closing << netAssets(1) << netAssets(-1, opening, saldoawal);
    l.steps << derived("aktivabersihakhirtahun", closing);
    // Balancing must follow the closing it reads; the additions, deductions and increase are then
    // derived again so they include the balanced other income or expense.
    l.steps << balancing() << additions2003() << deductions2003() << increase();
    return l;
}

// Before 2003. The comparison column opens with the stored closing of the period before
// it, the current column with the comparison closing; both stay blank without it.
Lines perubahanAktiva(Column column)
{
    // The closing here follows from the increase, so this layout has no balancing steps.
    Lines l = tables("PerubahanAktiva");
    // Lines are zeroed by zeroIfNull before each total that reads them; danadaripensiunlain has no
    // plain step here, yet zeroIfNull and jumlahpenambahan both name it. bunga takes the ranges
    // 3.1.11 to 3.1.14, 3.1.30 to 3.1.39 and 3.1.60 to 3.1.79.
    l.steps = {
        plain("bunga", {B("3.1.11.000", "3.1.14.999"), B("3.1.30.000", "3.1.39.999"), B("3.1.60.000", "3.1.79.999")}),
        plain("deviden", {L("3.1.2%"), L("3.1.5%")}),
        plain("sewa", {L("3.1.8%")}),
        plain("labapelepasan", {L("3.1.9%")}),
        zeroIfNull({"bunga", "deviden", "sewa", "labapelepasan"}),
        derived("jumlahpendapataninvestasi", {col("bunga"), col("deviden"), col("sewa"), col("labapelepasan")}),
        plain("peningkataninvestasi", {L("1.2.9%")}),
        absolute(plain("iurantambahan", {L("1.6.2%")})),
        plain("iuranpemberikerja", {A("2.1.20.201")}),
        plain("iuranpeserta", {A("2.1.20.202")}),
        zeroIfNull({"iurantambahan", "iuranpemberikerja", "iuranpeserta"}),
        derived("jumlahiuran", {col("iurantambahan"), col("iuranpemberikerja"), col("iuranpeserta")}),
        plain("pendapatanlainlain", {B("5.1.10.000", "5.1.49.999")}),
        zeroIfNull({"jumlahpendapataninvestasi", "peningkataninvestasi", "jumlahiuran", "danadaripensiunlain"}),
        derived("jumlahpenambahan", {col("jumlahpendapataninvestasi"), col("peningkataninvestasi"), col("jumlahiuran"),
                                     col("danadaripensiunlain")}),
        plain("bebaninvestasi", {B("4.1.10.000", "4.1.59.999")}),
        plain("gajikaryawan", {L("4.2.1%")}),
        plain("bebankantor", {L("4.2.2%")}),
        plain("bebanjasapihakketiga", {L("4.2.4%")}),
        plain("bebanpenyusutanaktiva", {L("4.2.3%")}),
        plain("bebanoperasionallainnya", {L("4.2.5%")}),
        zeroIfNull({"gajikaryawan", "bebankantor", "bebanjasapihakketiga", "bebanpenyusutanaktiva",
                    "bebanoperasionallainnya"}),
        derived("jumlahbebanoperasional", {col("gajikaryawan"), col("bebankantor"), col("bebanjasapihakketiga"),
                                           col("bebanpenyusutanaktiva"), col("bebanoperasionallainnya")}),
        // 2.1.30.500 is the transfer to another fund, counted there and not among the benefits.
        plain("manfaatpensiun", {B("2.1.30.000", "2.1.30.499"), B("2.1.30.501", "2.1.49.999")}),
        plain("bebanlainlain", {B("5.2.10.000", "5.2.49.999")}),
        plain("pajakpenghasilan", {B("5.3.10.000", "5.3.19.999")}),
        plain("danakepensiunlain", {B("2.1.30.500", "2.1.30.500")}),
        zeroIfNull({"bebaninvestasi", "jumlahbebanoperasional", "manfaatpensiun", "bebanlainlain", "pajakpenghasilan",
                    "danakepensiunlain"}),
        derived("jumlahpengurangan", {col("bebaninvestasi"), col("jumlahbebanoperasional"), col("manfaatpensiun"),
                                      col("bebanlainlain"), col("pajakpenghasilan"), col("danakepensiunlain")}),
        zeroIfNull({"jumlahpenambahan", "jumlahpengurangan"}),
        increase(),
    };
    // An empty term pointed at another table's aktivabersihakhirtahun is the whole opening;
    // PERUBAHANAKTIVABERSIHLALULALU is named directly, not through StatementTables.
    const Term opening = column == Column::Comparison
                             ? from(Term{}, QStringLiteral("PERUBAHANAKTIVABERSIHLALULALU"),
                                    QStringLiteral("aktivabersihakhirtahun"))
                             : comparisonClosing();
    // Opening 800 and an increase of 180 close at 980.
    l.steps << plain("aktivabersihawaltahun", QList<Term>{opening})
            << plain("aktivabersihakhirtahun", {col("aktivabersihawaltahun"), col("kenaikanaktivabersih")});
    return l;
}

} // namespace StatementLines
