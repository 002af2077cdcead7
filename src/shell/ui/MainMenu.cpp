/*
 * Builds, as constant data, the main window's seven menus and six dashboard tabs of icons, and
 * looks menu items up by objectName. Each menu item carries an action kind, a target window name
 * and a title whose meaning depends on the kind. Each icon either names a menu item whose handler
 * it borrows or carries its own action and target. Both lists are built once, on first call, and
 * live until the program ends, so pointers that findItem returns stay valid. Item names need to be
 * unique across menus, since lookup returns the first match.
 */
#include "shell/ui/MainMenu.h"

namespace MainMenu {

namespace {

// A caption of "-" is what marks a separator; it has no action, target, title or children.
Item sep(const char *name)
{
    return Item{QString::fromLatin1(name), QStringLiteral("-"), Action::None, {}, {}, {}};
}

// Wait item: the title becomes the please-wait text shown while the target window loads.
Item wait(const char *name, const char *caption, const char *target, const char *title)
{
    return Item{QString::fromLatin1(name), QString::fromUtf8(caption), Action::Wait, QString::fromLatin1(target),
                QString::fromUtf8(title), {}};
}

Item modal(const char *name, const char *caption, const char *target)
{
    // Modal item: no title and no children.
    return Item{QString::fromLatin1(name), QString::fromUtf8(caption), Action::Modal, QString::fromLatin1(target), {}, {}};
}

Item statusModal(const char *name, const char *caption, const char *target, const char *status)
{
    // Here the title holds the status-bar text written before the window opens.
    return Item{QString::fromLatin1(name), QString::fromUtf8(caption), Action::StatusModal, QString::fromLatin1(target),
                QString::fromUtf8(status), {}};
}

// Builds one opening or closing balance entry. For example, saldo(true, 2001) gives name
// "Awal2001", caption "Awal Tahun 2001", target "SaldoAwal2001" and title "Saldo Awal Tahun 2001".
// Dashboard icons refer to these names, such as "Akhir2000".
Item saldo(bool awal, int year)
{
    const QString y = QString::number(year);
    const QString kind = awal ? QStringLiteral("Awal") : QStringLiteral("Akhir");
    return Item{kind + y, kind + QStringLiteral(" Tahun ") + y, Action::Wait,
                QStringLiteral("Saldo") + kind + y, QStringLiteral("Saldo ") + kind + QStringLiteral(" Tahun ") + y, {}};
}

QList<Menu> buildMenus()
{
    // The submenu entry itself runs nothing; only this item has children in the whole table.
    Item saldoMenu{QStringLiteral("mnuSaldo"), QStringLiteral("&Saldo"), Action::None, {}, {}, {}};
    // Order: closing 2000, then an opening and closing pair for each year from 2001 to 2004, then
    // opening 2005, with a separator between years.
    saldoMenu.children = {saldo(false, 2000), sep("sep4"), saldo(true, 2001), saldo(false, 2001), sep("sep3"),
                          saldo(true, 2002),  saldo(false, 2002), sep("sep7"), saldo(true, 2003), saldo(false, 2003),
                          sep("sep6"),        saldo(true, 2004), saldo(false, 2004), sep("sep9"), saldo(true, 2005)};
    // Seven top-level menus, each with a name, a caption with an accelerator and its items in list
    // order, separators included. An item with Action::None and no children, such as Help
    // Contents, has no handler.
    return {
        {QStringLiteral("mnuMaster"), QStringLiteral("&Master"),
         {wait("mnuKodeAkun", "Nomor &Akun Buku Besar", "frmNomorAkun", "Daftar Nomor Akun Buku Besar"), sep("s14"),
          wait("mnuKelompokAkun", "&Kelompok Nomor Akun", "KelompokNomorAkun", "Kelompok Akun Buku Besar"), sep("sep1"),
          saldoMenu, sep("sep2"), wait("mnuSetupSistem", "Se&tup Sistem", "SetupSistem", "Setup Sistem"), sep("s11"),
          modal("mnuExit", "&Keluar", "frmExit")}},
        {QStringLiteral("mnuTransaksi"), QStringLiteral("&Transaksi"),
         {wait("mnuKasmasuk", "Jurnal Kas Masuk", "KasMasuk", "Jurnal Kas Masuk"),
          wait("mnuKasKeluar", "Jurnal Kas Keluar", "KasKeluar", "Jurnal Kas Keluar"), sep("s21"),
          wait("mnuBankMasuk", "Jurnal Bank Masuk", "BankMasuk", "Jurnal Bank Masuk"),
          wait("mnuBankKeluar", "Jurnal Bank Keluar", "BankKeluar", "Jurnal Bank Keluar"), sep("s22"),
          wait("mnuJurnalUmum", "Jurnal Memorial", "frmJurnalMemorial", "Jurnal Memorial"), sep("s24"),
          wait("mnuJurnalPenyesuaian", "Jurnal Penyesuaian", "JurnalPenyesuaian", "Jurnal Penyesuaian"), sep("s25"),
          statusModal("mnuPosting", "Posting Transaksi", "frmPosting", "Proses posting transaksi..."), sep("s26"),
          modal("mnuImportTransaksi", "Import Transaksi", "ImportTransaksi")}},
        {QStringLiteral("mnuBukti"), QStringLiteral("&Voucher Transaksi"),
         {modal("mnuBuktiKasMasuk", "Voucher Kas Masuk", "CetakVoucherKasMasuk"),
          modal("mnuBuktiKasKeluar", "Voucher Kas Keluar", "CetakVoucherKasKeluar"), sep("s45"),
          modal("mnuBuktiBankMasuk", "Voucher Bank Masuk", "CetakVoucherBankMasuk"),
          modal("mnuBuktiBankKeluar", "Voucher Bank Keluar", "CetakVoucherBankKeluar"), sep("s41"),
          modal("mnuVoucher", "Voucher Memorial", "CetakVoucherMemorial"),
          modal("mnuImporVoucher", "Impor dari Jurnal", "ImporVoucher")}},
        {QStringLiteral("mnuBukuBesar"), QStringLiteral("B&uku Besar"),
         {modal("mnuNeracaSaldo", "Neraca Saldo", "CetakNeracaSaldo"),
          modal("mnuNeracaLajur", "Neraca Lajur", "CetakNeracaLajur"), sep("s67"),
          modal("mnuMutasi", "Mutasi Buku Besar", "CetakMutasi"),
          modal("mnuMutasiPerAkun", "Mutasi Per Nomor Akun", "CetakMutasiPerAkun")}},
        {QStringLiteral("mnuLaporan"), QStringLiteral("&Laporan"),
         {modal("mnuAktivaBersih", "Aktiva Bersih", "CetakAktivaBersih"), sep("sep8"),
          modal("mnuPerubahanAktiva", "Perubahan Aktiva Bersih", "CetakPerubahanAktivaBersih"), sep("s31"),
          modal("mnuNeraca", "Neraca", "CetakNeraca"),
          modal("mnuPenjelasanNeraca", "Penjelasan Laporan Neraca", "CetakPenjelasanNeraca"), sep("s32"),
          modal("mnuPerhitunganSHU", "Perhitungan Hasil Usaha", "CetakPerhitunganHasilUsaha"),
          modal("mnuPenjelasanHasilUsaha", "Penjelasan Laporan Hasil Usaha", "CetakPenjelasanHasilUsaha"), sep("s33"),
          modal("mnuAursKas", "Arus Kas", "CetakArusKas")}},
        {QStringLiteral("mnuUtilitas"), QStringLiteral("&Utilitas"),
         {modal("mnuChangePassword", "Ubah Password", "frmChangePassword"),
          Item{QStringLiteral("mnuCalc"), QStringLiteral("Calculator"), Action::Modeless, QStringLiteral("Calculator"), {}, {}},
          sep("s4"), statusModal("mnuAccess", "Access Control", "AccessControl", "Acces Control"), sep("sep12"),
          modal("mnuAudit", "Audit Trail", "AuditTrail"), sep("s46"),
          modal("mnuMaintenance", "Database Maintenance", "DatabaseMaintenance"),
          modal("mnuTutupPeriode", "Tutup Periode", "frmTutupPeriode"), sep("s47"),
          modal("mnuKonversi", "Konversi Saldo Awal", "KonversiSaldoAwal"),
          modal("mnuUnposting", "Unposting Transaksi", "frmUnposting"),
          modal("mnuLoadDatabase", "Set Database", "frmLoadDatabase"),
          modal("mnuHapusTransaksi", "Hapus Transaksi", "HapusTransaksi"),
          modal("mnuHapusVoucher", "Hapus Voucher", "HapusVoucher")}},
        {QStringLiteral("mnuHelp"), QStringLiteral("&Help"),
         {Item{QStringLiteral("mnuContentens"), QStringLiteral("Help Contents"), Action::None, {}, {}, {}}, sep("s51"),
          modal("mnuAbout", "About...", "frmAbout")}},
    };
}

// An icon that runs a menu item's handler.
Icon via(const char *name, const char *caption, int row, const char *item, const char *tip = nullptr)
{
    // The tooltip falls back to the caption when no tip is given. Captions keep their blanks
    // exactly as written.
    const QString c = QString::fromUtf8(caption);
    // The action stays None and the target stays empty. The icon's work comes from the menu item
    // named here, so that name has to exist in menus(), or findItem finds nothing.
    return Icon{QString::fromLatin1(name), c, tip ? QString::fromUtf8(tip) : c, row, QString::fromLatin1(item),
                Action::None, {}, {}};
}

// An icon with an action of its own.
Icon own(const char *name, const char *caption, int row, Action a, const char *target, const char *tip = nullptr,
         const char *title = nullptr)
{
    // Same tooltip fallback; the title is empty unless given, as it is for the posting icon's
    // status text.
    const QString c = QString::fromUtf8(caption);
    // The item stays empty, which is what marks an icon that runs its own action.
    return Icon{QString::fromLatin1(name), c, tip ? QString::fromUtf8(tip) : c, row, {}, a,
                QString::fromLatin1(target), title ? QString::fromUtf8(title) : QString()};
}

QList<Tab> buildTabs()
{
    // Short name for the action that most icons use.
    const Action M = Action::Modal;
    // Six tabs in list order, each with its icons and a row value from 1 to 3 per icon. Padded
    // captions such as " Saldo Akhir Tahun 2003" come with a tooltip that has no padding.
    return {
        {QStringLiteral("Master"),
         {via("imNomorAkun", "Nomor Akun Buku Besar", 1, "mnuKodeAkun"),
          via("imKelompokAkun", "Kelompok Nomor Akun", 1, "mnuKelompokAkun"),
          via("imSetupSistem", "Setup Sistem", 1, "mnuSetupSistem"),
          via("imSaldoAkhir2000", "Saldo Akhir Tahun 2000", 2, "Akhir2000"),
          via("imSaldoAwal2001", "Saldo Awal Tahun 2001", 2, "Awal2001"),
          via("imSaldoAkhir2001", "Saldo Akhir Tahun 2001", 2, "Akhir2001"),
          via("imSaldoAwal2002", "Saldo Awal Tahun 2002", 2, "Awal2002"),
          via("imSaldoAkhir2002", "Saldo Akhir Tahun 2002", 2, "Akhir2002"),
          via("imSaldoAwal2003", "Saldo Awal Tahun 2003", 3, "Awal2003"),
          via("imSaldoAkhir2003", " Saldo Akhir Tahun 2003", 3, "Akhir2003", "Saldo Akhir Tahun 2003"),
          via("imSaldoAwal2004", "Saldo Awal Tahun 2004", 3, "Awal2004"),
          via("imSaldoAkhir2004", " Saldo Akhir Tahun 2004", 3, "Akhir2004", "Saldo Akhir Tahun 2004"),
          via("imSaldoAwal2005", "Saldo Awal Tahun 2005", 3, "Awal2005")}},
        {QStringLiteral("Transaksi"),
         {via("imKasMasuk", "Jurnal Kas Masuk", 1, "mnuKasmasuk"),
          via("imKasKeluar", "Jurnal Kas Keluar", 1, "mnuKasKeluar"),
          via("imBankMasuk", "Jurnal Bank Masuk", 1, "mnuBankMasuk"),
          via("imBankKeluar", "Jurnal Bank Keluar", 1, "mnuBankKeluar"),
          via("imJurnalUmum", "Jurnal Memorial", 2, "mnuJurnalUmum", "Jurnal Umum"),
          via("imPenyesuaian", "Jurnal Penyesuaian", 2, "mnuJurnalPenyesuaian"),
          own("imPosting", "Posting Transaksi", 3, Action::StatusModal, "frmPosting", nullptr,
              "Proses posting transaksi..."),
          own("imImportTransaksi", "Impor Transaksi", 3, M, "ImportTransaksi", "Import Transaksi")}},
        {QStringLiteral("  Voucher  Transaksi"),
         {own("imVoucherKasMasuk", "Voucher Kas Masuk", 1, M, "CetakVoucherKasMasuk", "Mencetak Voucher Kas Masuk"),
          own("imVoucherKasKeluar", "Voucher Kas Keluar", 1, M, "CetakVoucherKasKeluar", "Mencetak Voucher Kas Keluar"),
          own("imVoucherBankMasuk", "Voucher Bank Masuk", 1, M, "CetakVoucherBankMasuk", "Mencetak Voucher Bank Masuk"),
          own("imVoucherBankKeluar", "Voucher Bank Keluar", 2, M, "CetakVoucherBankKeluar",
              "Mencetak Voucher Bank Keluar"),
          own("imVoucherMemorial", " Voucher Memorial", 2, M, "CetakVoucherMemorial", "Mencetak Voucher Memorial"),
          own("imImporVoucher", "Impor dari Jurnal", 2, M, "ImporVoucher", "Impor Voucher dari Jurnal Transaksi")}},
        {QStringLiteral("Buku Besar"),
         {own("imNeracaSaldo", "Neraca Saldo", 1, M, "CetakNeracaSaldo"),
          own("imNeracaLajur", "Neraca Lajur", 1, M, "CetakNeracaLajur"),
          own("imMutasiBukuBesar", "      Mutasi      Buku Besar", 2, M, "CetakMutasi", "Mutasi Buku Besar"),
          own("imMutasiNomorAkun", "Mutasi Per Nomor Akun", 2, M, "CetakMutasiPerAkun")}},
        {QStringLiteral("Laporan"),
         {own("imAktivaBersih", "   Laporan    Aktiva Bersih", 1, M, "CetakAktivaBersih", "Laporan Aktiva Bersih"),
          own("imPerubahanAktiva", "Perubahan Aktiva Bersih", 1, M, "CetakPerubahanAktivaBersih",
              "Laporan Perubahan Aktiva Bersih"),
          via("imNeraca", "Laporan Neraca ", 1, "mnuNeraca", "Laporan Neraca"),
          own("imPenjelasanNeraca", "Penjelasan Laporan Neraca ", 1, M, "CetakPenjelasanNeraca",
              "Penjelasan Laporan Neraca"),
          own("imHasilUsaha", "Perhitungan Hasil Usaha", 2, M, "CetakPerhitunganHasilUsaha"),
          own("imPenjelasanHasilUsaha", "Penjelasan Laporan Hasil Usaha", 2, M, "CetakPenjelasanHasilUsaha"),
          own("imArusKas", "Laporan Arus Kas", 2, M, "CetakArusKas")}},
        {QStringLiteral("Utilitas"),
         {via("imAccessControl", "Access Control", 1, "mnuAccess"),
          own("imUbahPassword", "Ubah Password", 1, M, "frmChangePassword"),
          own("imCalculator", "Calculator", 1, Action::Modeless, "Calculator"),
          own("imDatabase", "Database Maintenance", 1, M, "DatabaseMaintenance"),
          own("imAuditTrail", "Audit Trail  ", 2, M, "AuditTrail", "Audit Trail"),
          own("imTutupPeriode", "Tutup Periode", 2, M, "frmTutupPeriode"),
          own("imKonversi", "Konversi Saldo Awal", 2, M, "KonversiSaldoAwal"),
          own("imUnposting", "Unposting Transaksi", 2, M, "frmUnposting"),
          own("imLoadDatabase", "Set   Database", 3, M, "frmLoadDatabase", "Set Database"),
          own("imHapusTransaksi", "Hapus Transaksi", 3, M, "HapusTransaksi", "Menghapus Transaksi"),
          own("imHapusVoucher", "Hapus Voucher", 3, M, "HapusVoucher", "Menghapus Voucher")}},
    };
}

// Depth first: an item is tested before its children, and the first match in list order wins. The
// returned pointer refers into the given list, so it is valid only while that list lives.
const Item *find(const QList<Item> &items, const QString &name)
{
    for (const Item &i : items) {
        // Names compare exactly, case included.
        if (i.name == name)
            return &i;
        // Recursion descends one level per submenu.
        if (const Item *c = find(i.children, name))
            return c;
    }
    return nullptr;
}

} // namespace

const QList<Menu> &menus()
{
    // Built once on first call; C++ guarantees this initialisation runs once even with several
    // threads, and every call returns the same list.
    static const QList<Menu> m = buildMenus();
    return m;
}

const QList<Tab> &tabs()
{
    // The same one-time build, for the dashboard tabs.
    static const QList<Tab> t = buildTabs();
    return t;
}

// Searches the menus in order through find. Dashboard icon names are not searched, so an "im..."
// name gives nullptr.
const Item *findItem(const QString &name)
{
    for (const Menu &m : menus())
        if (const Item *i = find(m.items, name))
            return i;
    return nullptr;
}

} // namespace MainMenu
