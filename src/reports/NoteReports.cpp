/*
 * Defines the explanatory notes of the two financial statements and turns each one into a report
 * command and a report layout. One static list per Family is built on first use from Row literals.
 * The catalogue's note tables supply each note's table by position. layoutSource fills one shared
 * JSON design with a note's title, time code, footer words and child name, and drops controls
 * whose variant the note lacks. compose copies each listed command and layout from the Registry,
 * reshapes it from its note and adds it back.
 */
#include "reports/NoteReports.h"

#include "db/NoteTables.h"

#include "reports/Registry.h"
#include "reports/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace reports::NoteReports {

namespace {

// Short names keep the rows below readable; DL joins the two flags that several balance-sheet rows
// share.
constexpr unsigned T = LongTime;
constexpr unsigned DL = DateLine | FooterHalaman;

// child may be null, in which case it is derived from command; variants is the bit set that
// Note::has tests.
struct Row
{
    const char *caption, *command, *child, *layout, *title;
    unsigned variants;
};

// One row per note table of the catalogue, in its order. The child is the command's
// name without "_Grouping" unless given.
QList<Note> build(const QStringList &tables, const std::initializer_list<Row> rows)
{
    static const QString suffix = QStringLiteral("_Grouping");
    // Rows and tables are paired by position, so a row added or moved without the same change to
    // the catalogue's list throws here instead of binding notes to the wrong tables.
    if (qsizetype(rows.size()) != tables.size())
        throw ReportError(QStringLiteral("Daftar penjelasan laporan tidak sesuai dengan tabel penjelasan"));
    QList<Note> out;
    for (const Row &r : rows) {
        Note n;
        // The zero-based position in the output is also the index into tables.
        n.position = int(out.size());
        n.caption = QString::fromUtf8(r.caption);
        n.table = tables[n.position];
        n.command = QString::fromLatin1(r.command);
        // Without an explicit child, the length of "_Grouping" (nine characters) is cut from the
        // end, so "Saham_Grouping" (14) gives "Saham" (5). The command is not checked for the
        // suffix, so a row whose command ends only in "_Groupin" names its child outright.
        n.child = r.child ? QString::fromLatin1(r.child) : n.command.left(n.command.size() - suffix.size());
        n.layout = QString::fromLatin1(r.layout);
        n.title = QString::fromUtf8(r.title);
        n.variants = r.variants;
        out << n;
    }
    return out;
}

// Built on the first call and kept for the program's life, so byLayout can hand out pointers into
// it; the row order must follow NoteTables::neraca().
const QList<Note> &neraca()
{
    // clang-format off
    static const QList<Note> notes = build(NoteTables::neraca(), {
        {"Deposito On Call", "DepositoOnCall_Grouping", nullptr, "rptPenjelasanDepositoOnCall", "DEPOSITO ON CALL", T | AccountNumbers | NoUnitLine | FooterHalDot},
        {"Deposito Berjangka", "DepositoBerjangka_Grouping", nullptr, "rptPenjelasanDepositoBerjangka", "DEPOSITO BERJANGKA", DL},
        {"Sertifikat Deposito", "SertifikatDeposito_Grouping", nullptr, "rptPenjelasanSertifikatDeposito", "SERTIFIKAT DEPOSITO", DL | Rupiah},
        {"Sertifikat Bank Indonesia", "SertifikatBI_Grouping", nullptr, "rptPenjelasanSertifikatBI", "SERTIFIKAT BANK INDONESIA", DL | Rupiah},
        {"Saham", "Saham_Grouping", nullptr, "rptPenjelasanSaham", "SAHAM", 0},
        {"Obligasi", "Obligasi_Grouping", nullptr, "rptPenjelasanObligasi", "OBLIGASI", 0},
        {"Unit Penyertaan Reksadana", "Reksadana_Grouping", nullptr, "rptPenjelasanReksadana", "REKSADANA", 0},
        {"Surat Berharga Pemerintah", "SuratBerhargaPasarUang_Grouping", nullptr, "rptPenjelasanSuratBerharga", "SURAT BERHARGA PASAR UANG", DL},
        {"Unit Penyertaan Saham Kolektif", "PenyertaanSaham_Grouping", nullptr, "rptPenjelasanPenyertaanSaham", "PENYERTAAN LANGSUNG PADA SAHAM", DL},
        {"Penempatan Langsung", "PenjelasanPenempatanLangsung_Grouping", nullptr, "rptPenjelasanPenempatanLangsung", "PENEMPATAN LANGSUNG", 0},
        {"Surat Pengakuan Utang", "SuratPengakuanHutang_Grouping", nullptr, "rptPenjelasanPengakuanHutang", "SURAT PENGAKUAN HUTANG", 0},
        {"Tanah", "PenjelasanTanah_Grouping", nullptr, "rptPenjelasanTanah", "T A N A H", 0},
        {"Bangunan", "PenjelasanBangunan_Grouping", nullptr, "rptPenjelasanBangunan", "BANGUNAN", 0},
        {"Tanah dan Bangunan", "TanahdanBangunan_Grouping", nullptr, "rptPenjelasanTanahdanBangunan", "TANAH DAN BANGUNAN", 0},
        {"Akumulasi Penyusutan Bangunan", "AkumulasiPenyusutanBangunan_Grouping", nullptr, "rptPenjelasanPenyusutanBangunan", "AKUMULASI PENYUSUTAN BANGUNAN", 0},
        {"Investasi Lain", "PenjelasanInvestasiLain_Grouping", nullptr, "rptPenjelasanInvestasiLain", "INVESTASI LAIN", 0},
        {"Selisih Penilaian Investasi", "PenjelasanSPI_Grouping", nullptr, "rptPenjelasanSPI", "SELISIH PENILAIN INVESTASI", 0},
        {"Kas dan Bank", "KasdanBank_Grouping", nullptr, "rptPenjelasanKasdanBank", "KAS DAN BANK", 0},
        {"Iuran Normal Pemberi Kerja", "PenjelasanIuranNormalPe_Grouping", "PenjelasanIuranNormalPemberiKerja", "rptPenjelasanIuranNormalPemberiKerja", "PIUTANG IURAN NORMAL PEMBERI KERJA", 0},
        {"Iuran Normal Peserta", "PenjelasanIuranNormalPeserta_Grouping", nullptr, "rptPenjelasanIuranNormalPeserta", "PIUTANG IURAN NORMAL PESERTA", 0},
        {"Iuran Normal Tambahan", "PenjelasanIuranTambahan_Grouping", nullptr, "rptPenjelasanIuranTambahan", "PIUTANG IURAN PENSIUN TAMBAHAN", T | LaporanCaption},
        {"Bunga Keterlambatan Iuran", "PenjelasanBungaTerlambatIuran_Grouping", nullptr, "rptPenjelasanBungaTerlambatIuran", "BUNGA KETERLAMBATAN IURAN", 0},
        {"Beban Dibayar di Muka", "PenjelasanBebanDibayarDimuka_Grouping", nullptr, "rptPenjelasanBebanDimuka", "BEBAN DIBAYAR MUKA", T | FooterHal},
        // The note of investment receivables prints its own name, not the late-interest title.
        {"Piutang Investasi", "PenjelasanPiutangInvestasi_Grouping", nullptr, "rptPenjelasanPiutangInvestasi", "PIUTANG INVESTASI", 0},
        {"Piutang Hasil Investasi", "PiutangHasilInvestasi_Grouping", nullptr, "rptPenjelasanHasilInvestasi", "PIUTANG HASIL INVESTASI", T | FooterHal},
        {"Piutang Lain-lain", "PiutangLainLain_Grouping", nullptr, "rptPiutangLainLain", "PIUTANG LAIN-LAIN", T | FooterHal | LaporanCaption},
        {"Aktiva Operasional - Tanah dan Bangunan", "PenjelasanAOTanahdanBangunan_Grouping", nullptr, "rptPenjelasanAktivaOperasionalTanahdanBangunan", "AKTIVA OPERASIONAL - TANAH DAN BANGUNAN", 0},
        {"Aktiva Operasional - Kendaraan", "PenjelasanAOKendaraan_Grouping", nullptr, "rptPenjelasanAktivaOperasionalKendaraan", "AKTIVA OPERASIONAL - KENDARAAN", 0},
        {"Aktiva Operasional - Peralatan Komputer", "PerangkatKomputer_Grouping", nullptr, "rptPenjelasanKomputer", "AKTIVA OPERASIONAL  - PERALATAN KOMPUTER", T | LaporanCaption},
        {"Aktiva Operasional - Peralatan Kantor", "PeralatanKantor_Grouping", nullptr, "rptPenjelasanPeralatanKantor", "PERALATAN KANTOR", LaporanCaption},
        {"Aktiva Operasional Lain", "AktivaOperasional_Grouping", nullptr, "rptPenjelasanAktivaOperasional", "AKTIVA OPERASIONAL LAINNYA", T | LaporanCaption},
        {"Akumulasi Penyusutan", "AkumulasiPenyusutan_Grouping", nullptr, "rptPenjelasanAkumulasiPenyusutan", "AKUMULASI PENYUSUTAN", T | LaporanCaption},
        {"Aktiva Lain-lain", "AktivaLainLain_Grouping", nullptr, "rptPenjelasanAktivaLain", "AKTIVA LAIN-LAIN", T},
        {"Kewajiban Aktuaria", "KewajibanAktuaria_Grouping", nullptr, "rptPenjelasanKewajibanAktuaria", "KEWAJIBAN AKTUARIA", T},
        {"Selisih Kewajiban Aktuaria", "SelisihKewajibanAktuaria_Grouping", nullptr, "rptPenjelasanSelisihKewajiban", "SELISIH KEWAJIBAN AKTUARIA", 0},
        {"Hutang Manfaat Pensiun Jatuh Tempo", "HutangManfaat_Grouping", nullptr, "rptPenjelasanHutangManfaat", "HUTANG MANFAAT PENSIUN JATUH TEMPO", T | FooterHal},
        {"Hutang Investasi", "PenjelasanHutangInvestasi_Grouping", nullptr, "rptPenjelasanHutangInvestasi", "HUTANG INVESTASI", 0},
        {"Pendapatan Diterima Dimuka", "PendapatanDimuka_Grouping", nullptr, "rptPenjelasanPendapatanDimuka", "PENDAPATAN DITERIMA DIMUKA", T},
        {"Beban Yang Masih Harus Dibayar", "BebanHarusDibayar_Grouping", nullptr, "rptPenjelasanBebanDibayar", "BEBAN YANG MASIH HARUS DIBAYAR", T},
        {"Kewajiban di luar Kewajiban Aktuaria Lain", "KewajibanJangkaPendek_Grouping", nullptr, "rptPenjelasanKewajibandiluarKAlain", "KEWAJIBAN DI LUAR KEWAJIBAN AKTUARIA LAIN", T},
    });
    // clang-format on
    return notes;
}

// Built like neraca, but paired with the catalogue's results tables instead.
const QList<Note> &hasilUsaha()
{
    // Every results note prints the long time.
    // clang-format off
    static const QList<Note> notes = build(NoteTables::hasilUsaha(), {
        {"Bunga", "HUPenjelasanBunga_Grouping", nullptr, "LapPenjelasanBunga", "BUNGA", T},
        {"Deviden", "PenjelasanDeviden_Grouping", nullptr, "LapPenjelasanDeviden", "DEVIDEN", T},
        {"Sewa", "PenjelasanSewa_Grouping", nullptr, "LapPenjelasanSewa", "SEWA", T},
        {"Laba (Rugi) Pelepasan Investasi", "PenjelasanLabaPenjualan_Grouping", nullptr, "LapPenjelasanLabaRugiPenjualan", "LABA (RUGI) PELEPASAN INVESTASI", T},
        {"Pendapatan Investasi Lain", "HUPendapatanInvestasiLain_Grouping", nullptr, "LapPenjelasanPendapatanInvestasiLain", "PENDAPATAN INVESTASI LAIN", T},
        {"Beban Transaksi", "PenjelasanBiayaTransaksiSur_Grouping", "PenjelasanBiayaTransaksiSuratBerharga", "LapPenjelasanBebanTransaksi", "BEBAN TRANSAKSI", T | LaporanCaption},
        {"Beban Pemeliharaan Tanah dan Bangunan", "PenjelasanPemeliharaanTanahd_Grouping", "PenjelasanPemeliharaanTanahdanBangunan", "LapPenjelasanTanahdanBangunan", "BEBAN PEMELIHARAAN TANAH DAN BANGUNAN", T},
        {"Beban Penyusutan Bangunan", "PenjelasanPenyusutanGedung_Grouping", nullptr, "LapPenjelasanPenyusutanGedung", "BEBAN PENYUSUTAN BANGUNAN", T},
        {"Beban Manajer Investasi", "PenjelasanManajerInvestasi_Grouping", nullptr, "LapPenjelasanManajerInvestasi", "BEBAN MANAJER INVESTASI", T},
        {"Beban Investasi Lain", "PenjelasanInvestasiLainnya_Grouping", nullptr, "LapPenjelasanBebanInvestasiLain", "BEBAN INVESTASI LAINNYA", T},
        {"Gaji/Honor Karyawan, Pengurus dan Dewan ", "PenjelasanGajiKaryawan_Grouping", nullptr, "LapPenjelasanGajiKaryawan", "BEBAN GAJI KARYAWAN, PENGURUS DAN DEWAN", T},
        {"Beban Kantor", "PenjelasanBiayaKantor_Grouping", nullptr, "LapPenjelasanBebanKantor", "BEBAN KANTOR", T},
        {"Beban Pemeliharaan", "HUPenjelasanBebanPemeliharaan_Grouping", nullptr, "LapPenjelasanBebanPemeliharaan", "BEBAN PEMELIHARAAN", T},
        {"Beban Penyusutan", "PenjelasanPenyusutanAktiva_Grouping", nullptr, "LapPenjelasanBebanPenyusutan", "BEBAN PENYUSUTAN", T},
        {"Beban Jasa Pihak Ketiga", "PenjelasanJasaPihakKetiga_Grouping", nullptr, "LapPenjelasanJasaPihakKetiga", "BEBAN JASA PIHAK KETIGA", T},
        {"Beban Operasional Lain", "PenjelasanOperasionalLain_Grouping", nullptr, "LapPenjelasanOperasionalLain", "BEBAN OPERASIONAL LAIN", T},
        {"Bunga Keterlambatan Iuran", "HUPenjelasanBungaIuran_Grouping", nullptr, "LapPenjelasanBungaIuran", "BUNGA KETERLAMBATAN IURAN", T},
        {"Laba (Rugi) Penjualan Aktiva Operasional", "PenjelasanLabaAktivaOperasional_Groupin", "PenjelasanLabaAktivaOperasional", "LapPenjelasanPenjualanAktivaOperasional", "LABA (RUGI) PENJUALAN AKTIVA OPERASIONAL", T},
        {"Laba (Rugi) Penjualan Aktiva Lain-lain", "PenjelasanLabaAktivaLain_Grouping", nullptr, "LapPenjelasanPenjualanAktivaLain", "LABA (RUGI) PENJUALAN AKTIVA LAIN-LAIN", T},
        {"Pendapatan Lain di luar Investasi", "HUPenjelasanPendapatanLain_Grouping", nullptr, "LapPenjelasanPendapatanLain", "PENDAPATAN LAIN DI LUAR INVESTASI", T},
        {"Beban Lain di luar Investasi dan Operasional", "HUPenjelasanBebanLain_Grouping", nullptr, "LapPenjelasanBebanLain", "BEBAN LAIN DI LUAR INVESTASI DAN OPERASIONAL", T},
        {"Pajak Penghasilan", "HUPenjelasanPPh_Grouping", nullptr, "LapPenjelasanPPh", "PAJAK PENGHASILAN", T},
    });
    // clang-format on
    return notes;
}

// Reads the shared design from the application's Qt resources and throws ReportError if the
// resource is missing or its content is not a JSON object. It is reached only through a static in
// layoutSource. If it throws, the static stays uninitialised and the next call tries again.
QJsonObject commonDesign()
{
    QFile f(QStringLiteral(":/reports/notes/NoteLayout.json"));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Rancangan penjelasan laporan notes/NoteLayout.json tidak ditemukan"));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (!doc.isObject())
        throw ReportError(QStringLiteral("Rancangan penjelasan laporan rusak: %1").arg(err.errorString()));
    return doc.object();
}

// A variant names one flag, optionally prefixed by "!" to invert it, and an unknown name throws so
// that a typo in the design cannot silently keep or drop a control. "unitLine" reads the
// NoUnitLine bit backwards: for the Deposito On Call row, which carries NoUnitLine, "unitLine" is
// false and "!unitLine" is true.
bool wanted(const QString &variant, const Note &n)
{
    static const QHash<QString, unsigned> names{{QStringLiteral("dateLine"), DateLine},
                                                {QStringLiteral("accountNumbers"), AccountNumbers},
                                                {QStringLiteral("rupiah"), Rupiah},
                                                {QStringLiteral("unitLine"), NoUnitLine}};
    const bool negated = variant.startsWith('!');
    const QString name = negated ? variant.mid(1) : variant;
    const auto it = names.constFind(name);
    if (it == names.cend())
        throw ReportError(QStringLiteral("Rancangan penjelasan laporan: varian \"%1\" tidak dikenal").arg(variant));
    bool has = n.variants & *it;
    if (*it == NoUnitLine)
        has = !has; // the unit line is the common case
    // Works as an exclusive or: a flag that is present with no "!" gives true, and the same flag
    // with "!" gives false.
    return has != negated;
}

// Rewrites only string values, replacing every occurrence of each placeholder. Numbers, booleans,
// arrays and objects come back unchanged, so a placeholder inside a nested object or array stays
// as written.
QJsonValue substitute(const QJsonValue &v, const QHash<QString, QString> &values)
{
    if (!v.isString())
        return v;
    QString s = v.toString();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.replace(it.key(), it.value());
    return s;
}

} // namespace

// The date table's tanggalkini and tanggallalu columns are joined into every note's query, and
// compose groups on them.
QString dateTable(Family f)
{
    return f == Family::Neraca ? QStringLiteral("TANGGALPENJELASAN") : QStringLiteral("TANGGALHASILUSAHA");
}

QString heading(Family f)
{
    return f == Family::Neraca ? QStringLiteral("PENJELASAN LAPORAN NERACA")
                               : QStringLiteral("PENJELASAN LAPORAN HASIL USAHA");
}

const QList<Note> &notes(Family f)
{
    return f == Family::Neraca ? neraca() : hasilUsaha();
}

// Searches the balance-sheet notes first, then the results notes, and returns the first match or
// nullptr; the pointer refers into the static lists, so it stays valid.
const Note *byLayout(const QString &layout)
{
    for (Family f : {Family::Neraca, Family::HasilUsaha})
        for (const Note &n : notes(f))
            if (n.layout == layout)
                return &n;
    return nullptr;
}

// LaporanCaption swaps the first two words: with it a balance-sheet note gives "Laporan Penjelasan
// Neraca", and without it "Penjelasan Laporan Neraca".
QString Note::previewCaption(Family f) const
{
    const QString subject = f == Family::Neraca ? QStringLiteral("Neraca") : QStringLiteral("Hasil Usaha");
    return has(LaporanCaption) ? QStringLiteral("Laporan Penjelasan ") + subject
                               : QStringLiteral("Penjelasan Laporan ") + subject;
}

QString Note::sql(Family f) const
{
    // Every row of the date table beside every row of the note; a note without
    // rows gives no row at all, not even the dates.
    const QString d = dateTable(f);
    // The table name is placed into the text as it stands, taken from the catalogue; ordering by
    // nomorakun lists the accounts by number.
    return QStringLiteral("SELECT %1.tanggalkini, %1.tanggallalu, %2.nomorakun, %2.namaakun, %2.saldo, "
                          "%2.saldolalu, %2.mutasi FROM %1, %2 ORDER BY %2.nomorakun")
        .arg(d, table);
}

QByteArray Note::layoutSource(Family f) const
{
    // Loaded once and shared by every note; each call builds its own output object from it.
    static const QJsonObject design = commonDesign();
    // LongTime picks %T over %t. The first footer flag present, in the order FooterHalaman,
    // FooterHal, FooterHalDot, picks the page word, and any of them switches the joining word to
    // "dari"; with none, the words are "Page" and "of". A row with DL, which includes
    // FooterHalaman, gets "Halaman" and "dari".
    const QHash<QString, QString> values{
        {QStringLiteral("{heading}"), heading(f)},
        {QStringLiteral("{title}"), title},
        {QStringLiteral("{time}"), has(LongTime) ? QStringLiteral("%T") : QStringLiteral("%t")},
        {QStringLiteral("{page}"), has(FooterHalaman)  ? QStringLiteral("Halaman")
                                   : has(FooterHal)    ? QStringLiteral("Hal")
                                   : has(FooterHalDot) ? QStringLiteral("Hal.")
                                                       : QStringLiteral("Page")},
        {QStringLiteral("{of}"),
         has(FooterHalaman) || has(FooterHal) || has(FooterHalDot) ? QStringLiteral("dari") : QStringLiteral("of")},
        {QStringLiteral("{caption}"), previewCaption(f)},
        {QStringLiteral("{child}"), child},
    };
    QJsonObject out;
    for (auto it = design.begin(); it != design.end(); ++it) {
        // The design's note entry is left out of the generated layout.
        if (it.key() == QLatin1String("note"))
            continue;
        const QJsonObject section = it.value().toObject();
        // Entries without controls, such as caption or width, go through substitute whole, so a
        // string gets its placeholders filled while an object such as margins is copied unchanged.
        if (!section.contains(QLatin1String("controls"))) {
            out.insert(it.key(), substitute(it.value(), values));
            continue;
        }
        QJsonArray controls;
        for (const QJsonValue &cv : section.value(QLatin1String("controls")).toArray()) {
            QJsonObject c = cv.toObject();
            // take both reads and removes the variant key, which is needed because
            // Layout::fromJson rejects any control key outside its list and variant is not in it.
            const QString variant = c.take(QStringLiteral("variant")).toString();
            // A control without a variant is always kept.
            if (!variant.isEmpty() && !wanted(variant, *this))
                continue;
            for (auto ci = c.begin(); ci != c.end(); ++ci)
                *ci = substitute(*ci, values);
            controls << c;
        }
        // Copying the section keeps its other keys, such as height, and replaces only the
        // controls.
        QJsonObject s = section;
        s.insert(QStringLiteral("controls"), controls);
        out.insert(it.key(), s);
    }
    // QJsonObject keeps its keys sorted, so the key order of the output does not follow the
    // resource file.
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Each note whose command the registry lists gets a reshaped copy of that command: its detail
// becomes the note's child, rows are grouped by the two date columns, parameters are dropped and
// the query becomes the note's. Likewise, a listed layout is bound to the note's command and given
// the generated source. The command and the layout are each skipped on their own when not listed.
void compose(Registry &registry)
{
    for (Family f : {Family::Neraca, Family::HasilUsaha}) {
        for (const Note &n : notes(f)) {
            if (const CommandDef *listed = registry.command(n.command)) {
                CommandDef c = *listed;
                c.detail = n.child;
                c.groupBy = {QStringLiteral("tanggalkini"), QStringLiteral("tanggallalu")};
                c.params.clear();
                c.sql = n.sql(f);
                registry.addCommand(c);
            }
            if (const LayoutEntry *listed = registry.layout(n.layout)) {
                LayoutEntry l = *listed;
                l.command = n.command;
                l.source = n.layoutSource(f);
                registry.addLayout(l);
            }
        }
    }
}

} // namespace reports::NoteReports
