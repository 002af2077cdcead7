/*
 * Builds the descriptors of the six journal kinds once. Each row of a literal table is paired by
 * index with JournalKinds::all(), and make() derives from it the captions, window, dialog, report
 * and data-command names, and the layout sizes. byWindow() then finds a kind by its window name.
 * The fields that differ for vouchers keep JournalKind's journal defaults here.
 */
#include "journals/JournalKind.h"

namespace {

using K = modMarvesta::Kind;

// Screens use the English notation; the patterns keep their sections.
const QString Signed = QStringLiteral("0.00;(0.00)");
const QString Unsigned = QStringLiteral("0.00");

// One literal row per kind, read only by make(); `code` points at the kind's number code in
// SetupValues.
struct Row
{
    const char *window, *name, *label, *box, *empty;
    bool cashOrBank;
    bool bankLabel;
    QString debet, kredit;
    bool titledRefusal, focusAfterDuplicate;
    int caller;
    K handOver;
    QString SetupValues::*code;
    const char *object; // KasMasuk, JurnalMemorial...: the stem of the related window names
};

JournalKind make(const JournalTables &tables, const Row &r)
{
    JournalKind k;
    // The kind keeps the address of the given tables, not a copy.
    k.tables = &tables;
    k.window = QString::fromLatin1(r.window);
    k.caption = QStringLiteral("Jurnal %1").arg(QString::fromLatin1(r.name));
    k.counterPartyLabel = QString::fromLatin1(r.label);
    k.counterPartyBox = QString::fromLatin1(r.box);
    k.counterPartyEmpty = QString::fromLatin1(r.empty);
    k.listToolTip = QStringLiteral("Melihat Daftar %1").arg(k.caption);
    k.lineButtonsLabel =
        r.bankLabel ? QStringLiteral("Tambah/Hapus Transaksi") : QStringLiteral("Tambah/Hapus Transaksi:");
    k.enterMovesOn = r.cashOrBank;
    // Cash and bank windows use 8.25 for both sizes; the memorial and adjusting windows use 14.25
    // and 9.75.
    k.lineButtonPoints = r.cashOrBank ? 8.25 : 14.25;
    k.separatorPoints = r.cashOrBank ? 8.25 : 9.75;
    k.debetFormat = r.debet;
    k.kreditFormat = r.kredit;
    k.editRefusalTitled = r.titledRefusal;
    k.focusNumberAfterDuplicate = r.focusAfterDuplicate;
    k.pickerCaller = r.caller;
    k.handOver = r.handOver;
    k.numberCode = r.code;
    const QString stem = QString::fromLatin1(r.object);
    k.lineDialog = QStringLiteral("Transaksi") + stem;
    k.listWindow = QStringLiteral("Daftar") + stem;
    k.printWindow = QStringLiteral("Cetak") + stem;
    // "KasMasuk" gives "rptJurnalKasMasuk" and "JurnalKasMasuk_Grouping". "JurnalMemorial" already
    // starts with Jurnal, so it gives "rptJurnalMemorial" and "JurnalMemorial_Grouping".
    const QString reportStem = stem.startsWith(QLatin1String("Jurnal")) ? stem : QStringLiteral("Jurnal") + stem;
    k.report = QStringLiteral("rpt") + reportStem;
    k.dataCommand = reportStem + QStringLiteral("_Grouping");
    k.lineDialogCaption =
        r.handOver == K::JurnalMemorial ? QStringLiteral("PengisianTransaksi") : QStringLiteral("Pengisian Transaksi");
    // Only KasMasuk has this set to false.
    k.deletePromptSpaced = r.handOver != K::KasMasuk;
    return k;
}

} // namespace

const QList<JournalKind> &JournalKind::all()
{
    // The lambda runs once, on the first call; later calls return the same list.
    static const QList<JournalKind> kinds = [] {
        const QList<JournalTables> &t = JournalKinds::all();
        // Row i is paired with t[i], so these rows must stay in the order of JournalKinds::all(),
        // and that list must hold at least six entries.
        const Row rows[] = {
            {"KasMasuk", "Kas Masuk", "Diterima dari", "txtDari", "Diterima dari tidak boleh kosong", true, false,
             QString(), QString(), true, true, 3, K::KasMasuk, &SetupValues::kasMasuk, "KasMasuk"},
            {"KasKeluar", "Kas Keluar", "Dibayar kepada", "txtKepada", "Dibayar kepada tidak boleh kosong", true, false,
             Signed, Unsigned, false, false, 4, K::KasKeluar, &SetupValues::kasKeluar, "KasKeluar"},
            {"BankMasuk", "Bank Masuk", "Diterima dari", "txtDari", "Diterima dari tidak boleh kosong", true, true,
             Signed, Signed, false, true, 5, K::BankMasuk, &SetupValues::bankMasuk, "BankMasuk"},
            {"BankKeluar", "Bank Keluar", "Dibayar kepada", "txtKepada", "Dibayar kepada tidak boleh kosong", true,
             true, Signed, Unsigned, false, true, 6, K::BankKeluar, &SetupValues::bankKeluar, "BankKeluar"},
            {"frmJurnalMemorial", "Memorial", "Dibuat oleh", "txtDibuatOleh", "Dibuat oleh tidak boleh kosong", false,
             false, Signed, Unsigned, false, true, 8, K::JurnalMemorial, &SetupValues::jurnalMemorial,
             "JurnalMemorial"},
            // The adjusting journal labels its box like the receipts, though it holds dibuatoleh.
            {"JurnalPenyesuaian", "Penyesuaian", "Diterima dari", "txtDibuatOleh", "Diterima dari tidak boleh kosong",
             false, false, Signed, Unsigned, false, true, 10, K::JurnalPenyesuaian, &SetupValues::penyesuaian,
             "JurnalPenyesuaian"},
        };
        QList<JournalKind> out;
        for (int i = 0; i < 6; ++i)
            out << make(t[i], rows[i]);
        return out;
    }();
    return kinds;
}

// An exact, case-sensitive match on `window`. It returns a pointer into the static list, or
// nullptr when no kind has that name.
const JournalKind *JournalKind::byWindow(const QString &window)
{
    for (const JournalKind &k : all())
        if (k.window == window)
            return &k;
    return nullptr;
}
