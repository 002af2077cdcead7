#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

// The results of operations from 2003 on. Totals are derived (a blank operand counts as 0);
// the lines above them stay blank when nothing matches.
const Lines &hasilUsaha2003()
{
    // Built on the first call only; every later call returns the same object.
    static const Lines lines = [] {
        const auto B = [](const char *a, const char *b) { return between(QString::fromLatin1(a), QString::fromLatin1(b)); };
        // Makes one dotted pattern per group number: "3.1" with {11, 12} gives '3.1.11.%' and
        // '3.1.12.%'.
        const auto groups = [&](const char *prefix, std::initializer_list<int> numbers) {
            Selection s;
            for (int n : numbers)
                s << like(QStringLiteral("%1.%2.%").arg(QString::fromLatin1(prefix)).arg(n));
            return s;
        };
        // Only the groups 5.2.11 to 5.2.14 count as other expenses; any other 5.2 group reaches
        // neither bebanlainlain nor the results below it.
        const Selection otherExpenses = groups("5.2", {11, 12, 13, 14});
        Lines l;
        l.name = QStringLiteral("HasilUsaha2003");
        l.balance = QStringLiteral("SALDOHASILUSAHA");
        l.balanceLalu = QStringLiteral("SALDOHASILUSAHALALU");
        l.row = StatementTables::hasilUsaha().current;
        l.rowLalu = StatementTables::hasilUsaha().comparison;
        // The investment-income total adds its five lines, so the 1.3 groups in deviden and sewa
        // reach it and 3.1 groups in no line do not, while the expense totals sum all of 4.1 and
        // 4.2, and jumlahpendapatanlainlain all of 5.1. Before tax is the investment result less
        // operating expenses plus other income: 70 - 20 + 5 gives 55. After tax then subtracts
        // pajakpenghasilan: 55 with a tax of 10 gives 45.
        l.steps = {
            plain("bunga", groups("3.1", {11, 12, 13, 14, 15, 16, 18, 19, 22, 23, 28})),
            // Kept as the fund books it: the balance-sheet groups 1.3.17, 1.3.21 and 1.3.24 count too.
            plain("deviden", {L("3.1.17.%"), L("3.1.21.%"), L("1.3.17.%"), L("3.1.20.%"), L("1.3.21.%")}),
            plain("sewa", {L("3.1.24.%"), L("1.3.24.%")}),
            plain("labarugipenjualan", groups("3.1", {31, 32, 33, 34, 35, 36, 37, 38, 39})),
            plain("pendapataninvestasilain", {L("3.1.40.%")}),
            zeroIfNull({"bunga", "deviden", "sewa", "labarugipenjualan", "pendapataninvestasilain"}),
            derived("jumlahpendapataninvestasi", {col("bunga"), col("deviden"), col("sewa"), col("labarugipenjualan"),
                                                  col("pendapataninvestasilain")}),
            plain("biayasuratberharga", {L("4.1.11.%")}),
            plain("biayatanahdanbangunan", {L("4.1.12.%")}),
            plain("biayapenyusutangedung", {L("4.1.13.%")}),
            plain("biayamanajerinvestasi", {L("4.1.14.%")}),
            plain("biayainvestasilainnya", {L("4.1.15.%")}),
            derived("jumlahbebaninvestasi", {sum({L("4.1.%")})}),
            derived("hasilusahainvestasi", {col("jumlahpendapataninvestasi"), col("jumlahbebaninvestasi", -1)}),
            plain("gajikaryawan", {L("4.2.11.%")}),
            plain("biayakantor", {L("4.2.12.%")}),
            plain("bebanpemeliharaan", {L("4.2.15.%")}),
            plain("biayapenyusutanaktiva", {B("4.2.13.001", "4.2.13.004")}),
            plain("biayajasapihakketiga", {B("4.2.13.005", "4.2.13.009")}),
            plain("biayaoperasionallainnya", {L("4.2.14.%")}),
            derived("jumlahbebanoperasional", {sum({L("4.2.%")})}),
            plain("bungaiuran", {L("5.1.16.%")}),
            plain("labapenjualanaktiva", {L("5.1.11.%")}),
            plain("labaaktivalainnya", {L("5.1.13.%")}),
            plain("pendapatanlainlain", {L("5.1.15.%")}),
            // Stored with its sign turned, so that it prints in parentheses.
            plain("bebanlainlain", QList<Term>{sum(otherExpenses, -1)}),
            derived("jumlahpendapatanlainlain", {sum({L("5.1.%")}), sum(otherExpenses, -1)}),
            derived("hasilusahasebelumpajak", {col("hasilusahainvestasi"), col("jumlahbebanoperasional", -1),
                                               col("jumlahpendapatanlainlain")}),
            plain("pajakpenghasilan", {L("5.3.%")}),
            derived("hasilusahasesudahpajak", {col("hasilusahasebelumpajak"), col("pajakpenghasilan", -1)}),
        };
        return l;
    }();
    return lines;
}

} // namespace StatementLines
