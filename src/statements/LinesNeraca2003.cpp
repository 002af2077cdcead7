/*
 * Builds, once, the 2003-on balance sheet layout for both columns from dotted group patterns,
 * single accounts and account ranges. Investments, other assets and operating assets each close
 * with a total. Total assets sums one range from the first investment account to the last
 * operating asset, then adds the negated depreciation and other assets. The liability side derives
 * the current result from the income and expense classes and adds it to the actuarial difference
 * and to total liabilities.
 */
#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

// The balance sheet from 2003 on, in the order its lines depend on each other.
const Lines &neraca2003()
{
    // Built on the first call only; every later call returns the same layout.
    static const Lines lines = [] {
        const auto B = [](const char *a, const char *b) { return between(QString::fromLatin1(a), QString::fromLatin1(b)); };
        const auto A = [](const char *n) { return account(QString::fromLatin1(n)); };
        Lines l;
        l.name = QStringLiteral("Neraca2003");
        l.balance = QStringLiteral("NERACASALDO");
        l.balanceLalu = QStringLiteral("NERACASALDOLALU");
        l.row = StatementTables::neraca().current;
        l.rowLalu = StatementTables::neraca().comparison;
        l.steps = {
            plain("depositooncall", {L("1.1.15.%"), L("1.1.16.%")}),
            plain("depositoberjangka", {L("1.1.11.%"), L("1.1.12.%")}),
            plain("sertifikatdeposito", {L("1.1.13.%")}),
            plain("sertifikatbi", {L("1.1.14.%")}),
            plain("sahambursaefek", {L("1.1.17.%")}),
            plain("obligasi", {L("1.1.18.%")}),
            plain("reksadana", {L("1.1.23.%")}),
            plain("suratberhargapemerintah", {L("1.1.19.%")}),
            plain("investasikolektif", {L("1.1.28.%")}),
            plain("penyertaanlangsung", {L("1.1.21.%")}),
            plain("pengakuanhutang", {L("1.1.22.%")}),
            plain("tanah", {L("1.1.24.%")}),
            plain("bangunan", {L("1.1.25.%")}),
            plain("tanahdanbangunan", {L("1.1.26.%")}),
            plain("akumulasipenyusutanbangunan", {L("1.1.27.%")}), // with its own sign
            plain("investasilain", {L("1.1.29.%")}),
            derived("jumlahinvestasi", {sum({L("1.1.%")})}),
            plain("selisihinvestasi", {L("1.2.%")}),
            plain("kasdanbank", {L("1.3.31.%"), L("1.3.32.%")}),
            plain("iurannormalpemberikerja", {A("1.3.34.001")}),
            plain("iurannormalpeserta", {A("1.3.34.002")}),
            plain("piutangiurantambahan", {A("1.3.34.003")}),
            plain("bungaiuran", {L("1.3.35.%")}),
            plain("bebandibayardimuka", {L("1.3.33.%")}),
            plain("piutanginvestasi", {L("1.3.29.%")}),
            plain("piutanghasilinvestasi", {B("1.3.11.000", "1.3.28.999")}),
            plain("piutanglainlain", {L("1.3.36.%")}),
            derived("aktivadiluarinvestasi", {sum({L("1.3.%")})}),
            literal("operasionaltanahdanbangunan", 0),
            plain("kendaraan", {L("1.4.13.%")}),
            plain("peralatankomputer", {L("1.4.12.%")}),
            plain("peralatankantor", {L("1.4.11.%")}),
            plain("aktivaoperasionallainnya", {B("1.4.14.000", "1.4.14.999")}),
            plain("akumulasipenyusutan", QList<Term>{sum({B("1.4.15.000", "1.4.19.999")}, -1)}),
            derived("jumlahaktivaoperasional", {sum({B("1.4.11.001", "1.4.14.999")}), col("akumulasipenyusutan")}),
            plain("aktivalainlain", {L("1.5.%")}),
            // Other assets count too, or a balanced book with them would not balance.
            derived("totalaktiva",
                    {sum({B("1.1.11.001", "1.4.14.999")}), col("akumulasipenyusutan"), col("aktivalainlain")}),
            plain("kewajibanaktuaria", {L("2.1.11.%")}),
            derived("hasilusahaberjalan",
                    {sum({L("3.%"), L("5.1.%")}), sum({L("4.%"), L("5.2.%"), L("5.3.%")}, -1)}),
            derived("selisihkewajibanaktuaria", {sum({L("2.2.11.%")}), col("hasilusahaberjalan")}),
            plain("hutangmanfaat", {L("2.3.11.%")}),
            plain("hutanginvestasi", {L("2.3.15.%")}),
            plain("pendapatandimuka", {L("2.3.12.%")}),
            plain("bebanharusdibayar", {L("2.3.13.%"), L("2.3.14.%")}),
            plain("diluarkewajibanaktuarialain", {L("2.3.16.%")}),
            derived("totaldiluarkewajibanaktuaria", {sum({L("2.3.%")})}),
            derived("totalkewajiban", {sum({L("2.%")}), col("hasilusahaberjalan")}),
        };
        return l;
    }();
    return lines;
}

} // namespace StatementLines
