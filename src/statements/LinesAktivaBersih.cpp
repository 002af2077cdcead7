/*
 * Describes the pre-2003 statement of net assets as an ordered list of steps: first the group
 * lines, then for each group a null check and a subtotal, then the assets available, the
 * short-term liabilities and net assets. The list is built once, on the first call, and shared
 * afterwards. It names the same balance tables and statement rows as the 2003 layout, so only the
 * name and the steps set the two apart.
 */
#include "db/StatementTables.h"
#include "statements/StatementLines.h"

namespace StatementLines {

using namespace shorthand;

// The statement of net assets before 2003. An investment line takes the cost group under 1.1
// and the valuation group of the same kind under 1.2; operating assets stand at book value.
// The lines of the three asset groups print 0 rather than blank, and their subtotals add
// the lines.
const Lines &aktivaBersih()
{
    static const Lines lines = [] {
        const auto columns = [](std::initializer_list<const char *> names) {
            QStringList out;
            for (const char *n : names)
                out << QString::fromLatin1(n);
            return out;
        };
        // Adds the named columns as they stand; it follows the zeroIfNull of the same group, so a
        // blank line cannot leave the subtotal blank.
        const auto total = [](const char *column, const QStringList &group) {
            QList<Term> terms;
            for (const QString &c : group)
                terms << col(c);
            return derived(QString::fromLatin1(column), terms);
        };
        // The asset patterns' sum less the depreciation patterns' sum: assets of 100 with 30
        // depreciated give 70.
        const auto book = [&](const char *column, const char *asset, const char *depreciation) {
            return derived(QString::fromLatin1(column), {sum({L(asset)}), sum({L(depreciation)}, -1)});
        };
        // The same members as the investment lines below, in another order; the total adds them in
        // this order, which leaves the sum unchanged.
        const QStringList investments =
            columns({"depositoberjangka", "sertifikatdeposito", "sertifikatbi", "saham", "obligasi",
                     "suratberhargapasaruang", "penyertaansaham", "suratpengakuanhutang", "reksadana",
                     "tanahdanbangunan"});
        const QStringList outside = columns({"kasdanbank", "depositooncall", "piutangiurannormal", "piutangiurantambahan",
                                             "bebandibayardimuka", "piutanghasilinvestasi", "piutanglainlain"});
        const QStringList operating = columns({"peralatankomputer", "peralatankantor", "aktivaoperasionallainnya"});
        Lines l;
        l.name = QStringLiteral("AktivaBersih");
        l.balance = QStringLiteral("SALDOAKTIVABERSIH");
        l.balanceLalu = QStringLiteral("SALDOAKTIVABERSIHLALU");
        // balance and row serve the current column, and balanceLalu and rowLalu serve the
        // comparison column.
        l.row = StatementTables::aktivaBersih().current;
        l.rowLalu = StatementTables::aktivaBersih().comparison;
        // Order matters, because each derived line reads columns that earlier steps have filled:
        // the three subtotals must come before aktivatersedia, and aktivatersedia before
        // aktivabersih. The liability total sums its 2.2 pattern directly instead of adding its
        // five lines.
        l.steps = {
            plain("depositoberjangka", {L("1.1.11.%"), L("1.1.12.%"), L("1.2.12.%")}),
            plain("sertifikatdeposito", {L("1.1.13.%"), L("1.2.13.%")}),
            plain("sertifikatbi", {L("1.1.14.%"), L("1.2.14.%")}),
            plain("saham", {L("1.1.2%"), L("1.2.2%")}),
            plain("obligasi", {L("1.1.3%"), L("1.2.3%")}),
            plain("suratpengakuanhutang", {L("1.1.6%"), L("1.2.6%")}),
            plain("suratberhargapasaruang", {L("1.1.4%"), L("1.2.4%")}),
            plain("penyertaansaham", {L("1.1.5%"), L("1.2.5%")}),
            plain("tanahdanbangunan", {L("1.1.8%"), L("1.2.8%")}),
            plain("reksadana", {L("1.1.7%"), L("1.2.7%")}),
            zeroIfNull(investments),
            total("jumlahinvestasi", investments),
            plain("kasdanbank", {L("1.3.1%")}),
            plain("depositooncall", {L("1.3.2%")}),
            plain("piutangiurannormal", {L("1.3.31.%"), L("1.3.32.%")}),
            plain("piutangiurantambahan", {L("1.3.33.%")}),
            plain("piutanghasilinvestasi", {L("1.3.4%")}),
            plain("bebandibayardimuka", {L("1.3.5%")}),
            plain("piutanglainlain", {L("1.3.6%")}),
            zeroIfNull(outside),
            total("jumlahaktivadiluar", outside),
            book("peralatankantor", "1.4.1%", "1.4.4%"),
            book("peralatankomputer", "1.4.2%", "1.4.5%"),
            book("aktivaoperasionallainnya", "1.4.3%", "1.4.6%"),
            zeroIfNull(operating),
            total("jumlahaktiva", operating),
            derived("aktivatersedia", {col("jumlahinvestasi"), col("jumlahaktivadiluar"), col("jumlahaktiva")}),
            plain("hutangpajak", {L("2.2.1%")}),
            plain("hutangmanfaat", {L("2.2.2%")}),
            plain("pendapatandimuka", {L("2.2.3%")}),
            plain("bebanharusdibayar", {L("2.2.4%")}),
            plain("kewajibanjangkapendek", {L("2.2.5%")}),
            derived("jumlahkewajibanjangkapendek", {sum({L("2.2.%")})}),
            derived("aktivabersih", {col("aktivatersedia"), col("jumlahkewajibanjangkapendek", -1)}),
        };
        return l;
    }();
    return lines;
}

} // namespace StatementLines
