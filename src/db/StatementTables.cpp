/*
 * Supplies the fixed names of the period balance tables and the column lists of the five one-row
 * statement tables. Each list is built once in a function-local static and returned by reference,
 * so the references and pointers handed out stay valid for the whole run. periodBalance searches
 * periodBalances() without regard to case, and statementRows() gathers the five rows in report
 * order. A row's columns come from one space-separated literal, so the word order there is the
 * column order that copies between a table and its twin depend on.
 */
#include "db/StatementTables.h"

namespace StatementTables {

const QList<PeriodBalance> &periodBalances()
{
    // Built once, on the first call; only the NERACASALDO and SALDOHASILUSAHA pairs have
    // hasNamaAkun set.
    static const QList<PeriodBalance> all = {
        {QStringLiteral("NERACASALDO"), true},          {QStringLiteral("NERACASALDOLALU"), true},
        {QStringLiteral("SALDOAKTIVABERSIH"), false},    {QStringLiteral("SALDOAKTIVABERSIHLALU"), false},
        {QStringLiteral("SALDOHASILUSAHA"), true},       {QStringLiteral("SALDOHASILUSAHALALU"), true},
        {QStringLiteral("SALDOPERUBAHANAKTIVA"), false}, {QStringLiteral("SALDOPERUBAHANAKTIVALALU"), false},
        {QStringLiteral("SALDOARUSKAS"), false},         {QStringLiteral("SALDOARUSKASLALU"), false},
    };
    return all;
}

// A linear search of the ten entries: "neracasaldo" finds NERACASALDO. The pointer returned points
// into the static list, so it never dangles.
const PeriodBalance *periodBalance(const QString &name)
{
    for (const PeriodBalance &p : periodBalances())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QString StatementRow::columnList() const
{
    // For neraca() this gives "tanggal, depositoberjangka, sertifikatdeposito, ..." in table
    // order. With no money columns the text would end in ", ".
    return QStringLiteral("tanggal, ") + moneyColumns.join(QStringLiteral(", "));
}

namespace {

// The adjacent literals are joined into one string, with each piece ending in a space so words do
// not run together. SkipEmptyParts drops the empty pieces that doubled or trailing spaces would
// make.
QStringList split(const char *columns)
{
    return QString::fromLatin1(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const StatementRow &neraca()
{
    // The column order must match the LAPORANNERACA and LAPORANNERACALALU tables, because copies
    // between them go column by column.
    static const StatementRow r{
        QStringLiteral("LAPORANNERACA"), QStringLiteral("LAPORANNERACALALU"),
        split("depositoberjangka sertifikatdeposito sahambursaefek obligasi pengakuanhutang pasaruang "
              "penyertaanlangsung tanahdanbangunan reksadana akumulasipenyusutanbangunan jumlahinvestasi "
              "selisihinvestasi kasdanbank depositooncall sertifikatbi piutangiurannormal piutangiurantambahan "
              "piutanginvestasi bebandibayardimuka piutanglainlain aktivadiluarinvestasi peralatankantor "
              "peralatankomputer aktivaoperasionallainnya akumulasipenyusutan jumlahaktivaoperasional "
              "selisihkewajibanaktuaria aktivalainlain totalaktiva kewajibanaktuaria hutangpajak hutangmanfaat "
              "pendapatandimuka bebanharusdibayar kewajibanjangkapendek jumlahkewajibanjangkapendek totalkewajiban "
              "suratberhargapemerintah investasikolektif tanah bangunan investasilain iurannormalpemberikerja "
              "iurannormalpeserta bungaiuran piutanghasilinvestasi operasionaltanahdanbangunan kendaraan "
              "hutanginvestasi diluarkewajibanaktuarialain totaldiluarkewajibanaktuaria hasilusahaberjalan")};
    return r;
}

const StatementRow &aktivaBersih()
{
    // Same rule as neraca(): this order is the table order of LAPORANAKTIVABERSIH and its LALU
    // twin.
    static const StatementRow r{
        QStringLiteral("LAPORANAKTIVABERSIH"), QStringLiteral("LAPORANAKTIVABERSIHLALU"),
        split("depositooncall depositoberjangka sertifikatdeposito sertifikatbi saham obligasi "
              "suratberhargapasaruang suratberhargapemerintah penyertaansaham suratpengakuanhutang reksadana "
              "penyertaanlangsung investasikolektif pengakuanhutang tanah bangunan tanahdanbangunan investasilain "
              "jumlahinvestasi kasdanbank piutangiurannormal iurannormalpemberikerja iurannormalpeserta "
              "piutangiurantambahan bebandibayardimuka piutanginvestasi bungaiuran piutanghasilinvestasi "
              "piutanglainlain jumlahaktivadiluar tanahbangunanbuku kendaraan peralatankantor peralatankomputer "
              "aktivaoperasionallainnya jumlahaktivaoperasional aktivalainlain aktivatersedia hutangpajak "
              "hutangmanfaat hutanginvestasi pendapatandimuka bebanharusdibayar kewajibandiluaraktuaria "
              "kewajibanjangkapendek diluarkewajibanaktuarialain jumlahkewajibanjangkapendek aktivabersih "
              "jumlahaktiva")};
    return r;
}

const StatementRow &hasilUsaha()
{
    // The order is the table order of LAPORANHASILUSAHA and LAPORANHASILUSAHALALU.
    static const StatementRow r{
        QStringLiteral("LAPORANHASILUSAHA"), QStringLiteral("LAPORANHASILUSAHALALU"),
        split("bunga deviden sewa jumlahpendapataninvestasi biayasuratberharga biayatanahdanbangunan "
              "biayapenyusutangedung biayamanajerinvestasi biayainvestasilainnya jumlahbebaninvestasi "
              "hasilusahainvestasi gajikaryawan biayakantor biayapenyusutanaktiva biayajasapihakketiga "
              "biayaoperasionallainnya jumlahbebanoperasional labapenjualanaktiva labaaktivalainnya "
              "pendapatanbebanlainlain jumlahpendapatanlainlain hasilusahasebelumpajak pajakpenghasilan "
              "hasilusahasesudahpajak pendapatanlainlain bebanlainlain labarugipenjualan pendapataninvestasilain "
              "bebanpemeliharaan bungaiuran")};
    return r;
}

const StatementRow &perubahanAktivaBersih()
{
    // The order is the table order of PERUBAHANAKTIVABERSIH and PERUBAHANAKTIVABERSIHLALU.
    static const StatementRow r{
        QStringLiteral("PERUBAHANAKTIVABERSIH"), QStringLiteral("PERUBAHANAKTIVABERSIHLALU"),
        split("bunga deviden sewa labapelepasan jumlahpendapataninvestasi peningkataninvestasi iurantambahan "
              "iuranpemberikerja iuranpeserta jumlahiuran pendapatanlainlain danadaripensiunlain jumlahpenambahan "
              "bebaninvestasi gajikaryawan bebankantor bebanjasapihakketiga bebanpenyusutanaktiva "
              "bebanoperasionallainnya jumlahbebanoperasional manfaatpensiun bebanlainlain pajakpenghasilan "
              "danakepensiunlain jumlahpengurangan kenaikanaktivabersih aktivabersihawaltahun "
              "aktivabersihakhirtahun pendapataninvestasilain bebanoperasional")};
    return r;
}

const StatementRow &arusKas()
{
    // The order is the table order of LAPORANARUSKAS and LAPORANARUSKASLALU.
    static const StatementRow r{
        QStringLiteral("LAPORANARUSKAS"), QStringLiteral("LAPORANARUSKASLALU"),
        split("bunga deviden sewa pelepasaninvestasi penanamaninvestasi bebaninvestasi aruskasinvestasi "
              "bebanoperasional pelepasandoc penanamandoc penjualanaktivaoperasional pembelianaktivaoperasional "
              "pendapatanlainlain pembayaranpph aruskasoperasional iurannormal iurantambahan manfaatpensiun "
              "penerimaandari pembayaranke aruskaspendanaan kenaikankasbersih kasawalperiode kasakhirperiode "
              "pendapataninvestasilain penjualanaktivalain pembelianaktivalain bebanlaindiluarinvestasi "
              "iurannormalpemberikerja iurannormalpeserta bungaiuran")};
    return r;
}

const QList<StatementRow> &statementRows()
{
    // Holds copies of the five rows, taken from each row's own static on the first call, in the
    // order neraca, aktivaBersih, hasilUsaha, perubahanAktivaBersih, arusKas.
    static const QList<StatementRow> all = {neraca(), aktivaBersih(), hasilUsaha(), perubahanAktivaBersih(),
                                            arusKas()};
    return all;
}

} // namespace StatementTables
