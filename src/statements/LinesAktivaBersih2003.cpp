/*
 * Describes the statement of net assets from 2003 on as an ordered list of steps, over the same
 * tables and rows as the earlier layout. Lines select account groups. The subtotals sum whole
 * patterns or ranges rather than adding their lines. A single null check then covers only the four
 * subtotals before they are added into the assets available, and net assets are those less the
 * short-term liabilities under 2.3.
 */
#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

// The statement of net assets from 2003 on.
const Lines &aktivaBersih2003()
{
    static const Lines lines = [] {
        // B and A only turn the C strings into QString for between and account.
        const auto B = [](const char *a, const char *b) { return between(QString::fromLatin1(a), QString::fromLatin1(b)); };
        const auto A = [](const char *n) { return account(QString::fromLatin1(n)); };
        // An investment line takes its group under both 1.1 and 1.2.
        const auto inv = [&](const char *column, const char *group) {
            // For group "13" this gives the patterns 1.1.13.% and 1.2.13.%.
            const QString g = QString::fromLatin1(group);
            return plain(QString::fromLatin1(column), Selection{like(QStringLiteral("1.1.%1.%").arg(g)),
                                                                like(QStringLiteral("1.2.%1.%").arg(g))});
        };
        // Book value: the assets of a group less their accumulated depreciation.
        const auto book = [&](const char *column, const char *asset, const char *depreciation) {
            // Sign -1 subtracts the depreciation sum: 1.4.13.% at 200 and 1.4.17.% at 50 make
            // kendaraan 150.
            return derived(QString::fromLatin1(column), {sum({L(asset)}), sum({L(depreciation)}, -1)});
        };
        Lines l;
        l.name = QStringLiteral("AktivaBersih2003");
        l.balance = QStringLiteral("SALDOAKTIVABERSIH");
        l.balanceLalu = QStringLiteral("SALDOAKTIVABERSIHLALU");
        l.row = StatementTables::aktivaBersih().current;
        l.rowLalu = StatementTables::aktivaBersih().comparison;
        // Steps run in this order. jumlahinvestasi sums its 1.1 and 1.2 patterns directly, not the
        // lines above it. Unlike the pre-2003 layout, no null check covers single lines, and
        // tanahbangunanbuku is fixed at 0. The operating total takes the range 1.4.11 to 1.4.14
        // less 1.4.15 to 1.4.19, while each book line takes only its own pair of groups.
        l.steps = {
            plain("depositooncall", {L("1.1.15.%"), L("1.1.16.%")}),
            plain("depositoberjangka", {L("1.1.11.%"), L("1.1.12.%"), L("1.2.12.%")}),
            inv("sertifikatdeposito", "13"),
            inv("sertifikatbi", "14"),
            inv("saham", "17"),
            inv("obligasi", "18"),
            inv("reksadana", "23"),
            inv("suratberhargapemerintah", "19"),
            inv("investasikolektif", "28"),
            inv("penyertaanlangsung", "21"),
            inv("pengakuanhutang", "22"),
            inv("tanah", "24"),
            inv("bangunan", "25"),
            inv("tanahdanbangunan", "26"),
            plain("investasilain", {L("1.1.29.%")}),
            derived("jumlahinvestasi", {sum({L("1.1.%"), L("1.2.%")})}),
            plain("kasdanbank", {L("1.3.31.%"), L("1.3.32.%")}),
            plain("iurannormalpemberikerja", {A("1.3.34.001")}),
            plain("iurannormalpeserta", {A("1.3.34.002")}),
            plain("piutangiurantambahan", {A("1.3.34.003")}),
            plain("bungaiuran", {L("1.3.35.%")}),
            plain("bebandibayardimuka", {L("1.3.33.%")}),
            plain("piutanginvestasi", {B("1.3.11.000", "1.3.28.999")}),
            plain("piutanghasilinvestasi", {L("1.3.29.%")}),
            plain("piutanglainlain", {L("1.3.36.%")}),
            derived("jumlahaktivadiluar", {sum({L("1.3.%")})}),
            literal("tanahbangunanbuku", 0),
            book("kendaraan", "1.4.13.%", "1.4.17.%"),
            book("peralatankomputer", "1.4.12.%", "1.4.16.%"),
            book("peralatankantor", "1.4.11.%", "1.4.15.%"),
            book("aktivaoperasionallainnya", "1.4.14.%", "1.4.18.%"),
            derived("jumlahaktivaoperasional",
                    {sum({B("1.4.11.000", "1.4.14.999")}), sum({B("1.4.15.000", "1.4.19.999")}, -1)}),
            plain("aktivalainlain", {L("1.5.%")}),
            zeroIfNull({"jumlahinvestasi", "jumlahaktivadiluar", "jumlahaktivaoperasional", "aktivalainlain"}),
            derived("aktivatersedia", {col("jumlahinvestasi"), col("jumlahaktivadiluar"), col("jumlahaktivaoperasional"),
                                       col("aktivalainlain")}),
            plain("hutangmanfaat", {L("2.3.11.%")}),
            plain("hutanginvestasi", {L("2.3.15.%")}),
            plain("pendapatandimuka", {L("2.3.12.%")}),
            plain("bebanharusdibayar", {L("2.3.13.%"), L("2.3.14.%")}),
            plain("diluarkewajibanaktuarialain", {L("2.3.16.%")}),
            derived("jumlahkewajibanjangkapendek", {sum({L("2.3.%")})}),
            derived("aktivabersih", {col("aktivatersedia"), col("jumlahkewajibanjangkapendek", -1)}),
        };
        return l;
    }();
    return lines;
}

} // namespace StatementLines
