/*
 * Builds, once, the pre-2003 balance sheet layout for both columns. The investment, other-asset
 * and operating-asset lines are each followed by their total; then come the current result, the
 * actuarial difference, total assets and the liabilities. Every step reads the balance tables or
 * columns set by steps before it.
 */
#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

// The balance sheet before 2003. Its groups are prefixes without a dot ('1.1.2%' takes 1.1.2
// and 1.1.20 to 1.1.29 alike); the group totals sum their whole group, not the lines above.
const Lines &neraca()
{
    // Built on the first call only; later calls return the same layout.
    static const Lines lines = [] {
        // Operating assets at cost; each prefix also takes longer numbers, so '1.4.1%' covers
        // 1.4.10 to 1.4.19 as well as 1.4.1.
        const Selection operating{L("1.4.1%"), L("1.4.2%"), L("1.4.3%")};
        // Accumulated depreciation, always subtracted: operating assets of 50 with depreciation
        // balances of 10 give jumlahaktivaoperasional 40.
        const Selection depreciation{L("1.4.4%"), L("1.4.5%"), L("1.4.6%")};
        Lines l;
        l.name = QStringLiteral("Neraca");
        l.balance = QStringLiteral("NERACASALDO");
        l.balanceLalu = QStringLiteral("NERACASALDOLALU");
        l.row = StatementTables::neraca().current;
        l.rowLalu = StatementTables::neraca().comparison;
        // hasilusahaberjalan is income (3 and 5.1) less expenses, other expenses and tax (4, 5.2,
        // 5.3): 120 against 80 gives 40. selisihkewajibanaktuaria takes that result off the 1.6
        // balance, and totalaktiva adds this difference: 1.6 of 100 with a result of 40 adds 60.
        // totalaktiva takes 1.4 only through its cost groups less depreciation, as
        // jumlahaktivaoperasional does.
        l.steps = {
            plain("depositoberjangka", {L("1.1.11.%"), L("1.1.12.%")}),
            plain("sertifikatdeposito", {L("1.1.13.%")}),
            plain("sertifikatbi", {L("1.1.14.%")}),
            plain("sahambursaefek", {L("1.1.2%")}),
            plain("obligasi", {L("1.1.3%")}),
            plain("pengakuanhutang", {L("1.1.6%")}),
            plain("pasaruang", {L("1.1.4%")}),
            plain("penyertaanlangsung", {L("1.1.5%")}),
            plain("tanahdanbangunan", {L("1.1.8%")}),
            plain("reksadana", {L("1.1.7%")}),
            plain("akumulasipenyusutanbangunan", QList<Term>{sum({L("1.1.9%")}, -1)}),
            // The 1.1.9 depreciation counts here with its stored sign.
            derived("jumlahinvestasi", {sum({L("1.1.%")})}),
            plain("selisihinvestasi", {L("1.2.%")}),
            plain("kasdanbank", {L("1.3.1%")}),
            plain("depositooncall", {L("1.3.2%")}),
            plain("piutangiurannormal", {L("1.3.31%"), L("1.3.32%")}),
            plain("piutangiurantambahan", {L("1.3.33%")}),
            plain("piutanginvestasi", {L("1.3.4%")}),
            plain("bebandibayardimuka", {L("1.3.5%")}),
            plain("piutanglainlain", {L("1.3.6%")}),
            derived("aktivadiluarinvestasi", {sum({L("1.3.%")})}),
            plain("peralatankantor", {L("1.4.1%")}),
            plain("peralatankomputer", {L("1.4.2%")}),
            plain("aktivaoperasionallainnya", {L("1.4.3%")}),
            plain("akumulasipenyusutan", QList<Term>{sum(depreciation, -1)}),
            derived("jumlahaktivaoperasional", {sum(operating), sum(depreciation, -1)}),
            plain("aktivalainlain", {L("1.5.%")}),
            derived("hasilusahaberjalan",
                    {sum({L("3.%"), L("5.1.%")}), sum({L("4.%"), L("5.2.%"), L("5.3.%")}, -1)}),
            derived("selisihkewajibanaktuaria", {sum({L("1.6.%")}), col("hasilusahaberjalan", -1)}),
            derived("totalaktiva", {sum({L("1.1.%"), L("1.2.%"), L("1.3.%"), L("1.4.1%"), L("1.4.2%"), L("1.4.3%"),
                                         L("1.5.%")}),
                                    col("selisihkewajibanaktuaria"), sum(depreciation, -1)}),
            plain("kewajibanaktuaria", {L("2.1.%")}),
            plain("hutangmanfaat", {L("2.2.1%")}),
            plain("pendapatandimuka", {L("2.2.2%")}),
            plain("bebanharusdibayar", {L("2.2.3%")}),
            plain("kewajibanjangkapendek", {L("2.2.4%")}),
            derived("jumlahkewajibanjangkapendek", {sum({L("2.2.%")})}),
            derived("totalkewajiban", {sum({L("2.%")})}),
        };
        return l;
    }();
    return lines;
}

} // namespace StatementLines
