#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

// The results of operations before 2003, both columns. The detail groups are prefixes
// without a dot ('3.1.1%' takes 3.1.10 to 3.1.19); the group totals and both results are
// taken afresh from whole groups and classes, not from the lines above them.
const Lines &hasilUsaha()
{
    static const Lines lines = [] {
        const Selection income{L("3.%"), L("5.1.%")};
        Lines l;
        l.name = QStringLiteral("HasilUsaha");
        l.balance = QStringLiteral("SALDOHASILUSAHA");
        l.balanceLalu = QStringLiteral("SALDOHASILUSAHALALU");
        l.row = StatementTables::hasilUsaha().current;
        l.rowLalu = StatementTables::hasilUsaha().comparison;
        l.steps = {
            plain("bunga", {L("3.1.1%"), L("3.1.3%"), L("3.1.6%"), L("3.1.7%")}),
            plain("deviden", {L("3.1.2%"), L("3.1.5%")}),
            plain("sewa", {L("3.1.8%")}),
            plain("labarugipenjualan", {L("3.1.9%")}),
            derived("jumlahpendapataninvestasi", {sum({L("3.1.%")})}),
            plain("biayasuratberharga", {L("4.1.1%")}),
            plain("biayatanahdanbangunan", {L("4.1.2%")}),
            plain("biayapenyusutangedung", {L("4.1.3%")}),
            plain("biayamanajerinvestasi", {L("4.1.4%")}),
            plain("biayainvestasilainnya", {L("4.1.5%")}),
            derived("jumlahbebaninvestasi", {sum({L("4.1.%")})}),
            derived("hasilusahainvestasi", {col("jumlahpendapataninvestasi"), col("jumlahbebaninvestasi", -1)}),
            plain("gajikaryawan", {L("4.2.1%")}),
            plain("biayakantor", {L("4.2.2%")}),
            plain("biayapenyusutanaktiva", {L("4.2.3%")}),
            // Stored with the sign turned, so that it prints in parentheses.
            plain("biayajasapihakketiga", QList<Term>{sum({L("4.2.4%")}, -1)}),
            plain("biayaoperasionallainnya", {L("4.2.5%")}),
            derived("jumlahbebanoperasional", {sum({L("4.2.%")})}),
            plain("pendapatanlainlain", {L("5.1.%")}),
            plain("bebanlainlain", QList<Term>{sum({L("5.2.%")}, -1)}),
            derived("jumlahpendapatanlainlain", {col("pendapatanlainlain"), col("bebanlainlain")}),
            derived("hasilusahasebelumpajak", {sum(income), sum({L("4.%"), L("5.2.%")}, -1)}),
            plain("pajakpenghasilan", {L("5.3.%")}),
            derived("hasilusahasesudahpajak", {sum(income), sum({L("4.%"), L("5.2.%"), L("5.3.%")}, -1)}),
        };
        return l;
    }();
    return lines;
}

} // namespace StatementLines
