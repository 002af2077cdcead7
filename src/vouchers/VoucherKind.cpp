/*
 * Builds the five voucher kinds once. Each kind pairs an entry of VoucherKinds::all() with a row
 * of per-kind texts, and make() derives the window, dialog, report and data-command names from the
 * row's name. The entry window's JournalKind and the list window's spec are then filled from the
 * same derived values, so all three name the same windows. byWindow() finds a kind by its window
 * name among those built entries.
 */
#include "vouchers/VoucherKind.h"

namespace {

using K = modMarvesta::Kind;

// The per-kind texts, one row for each kind, given by all() in the same order as
// VoucherKinds::all().
struct Row
{
    const char *name;  // "Kas Masuk"
    const char *party; // counter-party caption; empty for Memorial
    const char *frame; // caption of the header frame
    const char *refusalTitle;
    int caller;
    K handOver;
    // A pointer to a member of SetupValues, not a value, so the code is read from whatever
    // SetupValues object it is later applied to.
    QString SetupValues::*code;
    const char *grid;
    const char *recordTotal, *recordCurrent;
};

// For example, "Bank Keluar" gives the stem "BankKeluar", the window "VoucherBankKeluar", the list
// "DaftarVoucherBankKeluar" and the data command "VoucherBankKeluar_Grouping".
VoucherKind make(const JournalTables &tables, const Row &r)
{
    VoucherKind v;
    // Only the address is kept, so the JournalTables passed in must outlive the kind; all() passes
    // entries of VoucherKinds::all().
    v.tables = &tables;
    const QString spaced = QString::fromLatin1(r.name);
    QString stem = spaced;
    stem.remove(QLatin1Char(' '));
    v.name = stem;
    v.window = QStringLiteral("Voucher") + stem;
    v.caption = QStringLiteral("Voucher ") + spaced;
    v.counterPartyLabel = QString::fromLatin1(r.party);
    v.lineDialog = QStringLiteral("TransaksiVoucher") + stem;
    v.listWindow = QStringLiteral("DaftarVoucher") + stem;
    v.chooser = QStringLiteral("CetakVoucher") + stem;
    v.chooserCaption = QStringLiteral("Mencetak Voucher ") + spaced;
    v.report = QStringLiteral("rptVoucher") + stem;
    v.reportTitle = v.caption.toUpper();
    v.dataCommand = QStringLiteral("Voucher%1_Grouping").arg(stem);
    v.blankForm = QStringLiteral("Blanko") + stem;
    v.editRefusalTitle = QString::fromLatin1(r.refusalTitle);
    v.pickerCaller = r.caller;
    v.handOver = r.handOver;
    v.numberCode = r.code;

    // The entry spec is filled only after v's own fields are set, because it copies them; this
    // keeps the entry window pointing at the same list, dialog and report as the kind.
    JournalKind &e = v.entry;
    e.tables = &tables;
    e.window = v.window;
    e.caption = v.caption;
    e.counterPartyLabel = v.counterPartyLabel;
    // hasCounterParty() reads counterPartyLabel, which was set above; Memorial, with an empty
    // party, gets no box name.
    e.counterPartyBox = v.hasCounterParty() ? QStringLiteral("txtDari") : QString();
    // The payment windows ask for their "Dibayar kepada" box with the receipts' words.
    e.counterPartyEmpty = QStringLiteral("Diterima dari tidak boleh kosong");
    e.listToolTip = QStringLiteral("Melihat Daftar Jurnal Kas Masuk");
    e.lineButtonsLabel = QStringLiteral("Tambah/Hapus Transaksi:");
    e.enterMovesOn = true;
    e.debetFormat = QStringLiteral("#,##0.00;(#,##0.00)");
    e.kreditFormat = e.debetFormat;
    e.editRefusalTitled = true;
    e.editRefusalTitle = v.editRefusalTitle;
    e.pickerCaller = v.pickerCaller;
    e.handOver = v.handOver;
    e.numberCode = v.numberCode;
    e.lineDialog = v.lineDialog;
    e.listWindow = v.listWindow;
    e.printWindow = v.chooser;
    e.report = v.report;
    e.dataCommand = v.dataCommand;
    e.lineDialogCaption = QStringLiteral("Pengisian Transaksi");
    e.noun = QStringLiteral("Voucher");
    e.numberTitle = QStringLiteral("Nomor Voucher");
    e.duplicateOnSave = QStringLiteral("Nomor Voucher '%1' sudah ada di database");
    e.headerFrame = QString::fromLatin1(r.frame);
    e.listButton = QStringLiteral("cmdLihatVoucher");
    e.deletePrompt = QStringLiteral("Anda yakin ingin menghapus nomor akun '%1' dari database?");
    e.deleteFailed = QStringLiteral("Tidak ada data yang bisa dihapus");
    e.hasPosting = false;
    e.hasTerbilang = true;
    e.printsShown = true;
    e.titleNamesEntry = false;
    e.dayTyped = false;
    e.keteranganTyped = 100;
    e.prefixMonthPadded = false;
    // Every kind gets the voucher lines-changed flag, never the journal one.
    e.linesChanged = &modMarvesta::HandOver::detailVoucherBerubah;

    JournalList::Spec &l = v.list;
    l.name = v.listWindow;
    // The list's title, grid name, third-column caption (Keterangan when the kind has no
    // counter-party) and date format.
    l.look = {QStringLiteral("Daftar ") + v.caption, QString::fromLatin1(r.grid),
              v.hasCounterParty() ? v.counterPartyLabel : QStringLiteral("Keterangan"), QStringLiteral("dd MMMM yyyy")};
    l.tables = &tables;
    l.handOver = v.handOver;
    l.recordTotal = QString::fromLatin1(r.recordTotal);
    l.recordCurrent = QString::fromLatin1(r.recordCurrent);
    return v;
}

} // namespace

// The list is built on the first call and never changed afterwards, so the pointers that
// byWindow() returns stay valid.
const QList<VoucherKind> &VoucherKind::all()
{
    static const QList<VoucherKind> kinds = [] {
        const QList<JournalTables> &t = VoucherKinds::all();
        const Row rows[] = {
            {"Kas Masuk", "Diterima dari", "Detail Voucher", "VOUCHER Kas Masuk", 11, K::KasMasuk,
             &SetupValues::kasMasuk, "DaftarKas", "Total Record: ", ", current record: "},
            {"Kas Keluar", "Dibayar kepada", "Detail Jurnal", "VOUCHER Kas Masuk", 12, K::KasKeluar,
             &SetupValues::kasKeluar, "DaftarKas", "Total record: ", ", current record "},
            {"Bank Masuk", "Diterima dari", "Detail Voucher", "VOUCHER Kas Masuk", 13, K::BankMasuk,
             &SetupValues::bankMasuk, "DaftarBank", "Total Record: ", ", current record: "},
            {"Bank Keluar", "Dibayar kepada", "Detail Voucher", "VOUCHER Kas Keluar", 14, K::BankKeluar,
             &SetupValues::bankKeluar, "DaftarBank", "Total Record: ", ", current record: "},
            {"Memorial", "", "Detail Voucher", "VOUCHER Kas Masuk", 15, K::VoucherMemorial,
             &SetupValues::jurnalMemorial, "DaftarJurnal", "Total record: ", ", current record: "},
        };
        QList<VoucherKind> out;
        // t[i] is paired with rows[i] by index, so VoucherKinds::all() must hold at least five
        // entries, in the same order as rows.
        for (int i = 0; i < 5; ++i)
            out << make(t[i], rows[i]);
        return out;
    }();
    return kinds;
}

// A linear search over the five kinds; it returns nullptr for a window name that no kind uses.
const VoucherKind *VoucherKind::byWindow(const QString &window)
{
    for (const VoucherKind &k : all())
        if (k.window == window)
            return &k;
    return nullptr;
}
