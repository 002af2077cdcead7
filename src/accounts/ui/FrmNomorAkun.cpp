/*
 * Chart-of-accounts editor built on RecordEditor. It supplies the hooks the base calls: loading,
 * showing a row, enabling fields by mode, checking, saving, deleting and printing, all over one
 * AccountFields frame. m_chart keeps the list as last loaded. showRow, save and removeCurrent
 * index m_chart.accounts by the grid row, so loadRows appends rows in that same order.
 */
#include "accounts/ui/FrmNomorAkun.h"

#include "accounts/ChartOfAccounts.h"
#include "accounts/ui/EntryFields.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/SystemSettings.h"
#include "ui/Reports.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

FrmNomorAkun::FrmNomorAkun(QWidget *parent)
    : RecordEditor(parent, QStringLiteral("frmNomorAkun"), QStringLiteral("Daftar Nomor Akun Buku Besar")),
      m_akun(this)
{
    QGroupBox *detail = m_akun.frame;
    detail->setObjectName(QStringLiteral("frmKodePerkiraan"));
    auto *g = new QGridLayout(detail);
    EntryFields::addRow(g, 0, 0, QStringLiteral("No. Akun"), m_akun.nomor);
    EntryFields::addRow(g, 1, 0, QStringLiteral("Nama Akun"), m_akun.nama, 5);
    EntryFields::addRow(g, 2, 0, QStringLiteral("Standar Saldo"), m_akun.standar);
    EntryFields::addRow(g, 2, 1, QStringLiteral("Jenis Akun"), m_akun.jenis);
    EntryFields::addRow(g, 2, 2, QStringLiteral("Tipe Akun"), m_akun.tipe);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto *list = new QGroupBox(QStringLiteral("Daftar Nomor Akun"), this);
    list->setObjectName(QStringLiteral("Frame4"));
    assemble(detail, list,
             {"cmdCetak", "cmdSimpan", "cmdTambah", "cmdEdit", "cmdHapus", "cmdBatal", "cmdKeluar", "cmdHelp"},
             QStringLiteral("cmdCetak"), QStringLiteral("Frame2"));
    setHeaders({"No. Akun", "Nama Akun", "Standar", "Jenis Akun", "Tipe Akun"});
    setEditEmptyTitle(QStringLiteral("Edit Transaksi"));
    resize(760, 540);
    reload();
}

void FrmNomorAkun::loadRows()
{
    // The whole chart is replaced on each reload, and the start year is read from the settings at
    // that moment.
    m_chart = ChartOfAccounts::load(Database::get(), SystemSettings::tahunAwal());
    for (const AccountEntry &a : m_chart.accounts)
        appendRow({a.nomorakun, a.namaakun, a.standarsaldo, a.jenisakun, a.tipeakun});
}

void FrmNomorAkun::showRow(int row)
{
    // A row outside the list, such as -1 when the chart is empty, shows an empty entry and so
    // blanks the fields.
    m_akun.show(row >= 0 && row < m_chart.accounts.size() ? m_chart.accounts[row] : AccountEntry{});
}

void FrmNomorAkun::clearFields()
{
    // The lists keep the current row's values: a new account takes them unless changed.
    m_akun.clear();
}

void FrmNomorAkun::enableFields(Mode mode)
{
    m_akun.enable(mode != Mode::Browse, mode == Mode::Add);
}

QWidget *FrmNomorAkun::firstField(Mode mode) const
{
    // While editing, the number is disabled because it is the key, so input starts at the name.
    return mode == Mode::Add ? static_cast<QWidget *>(m_akun.nomor) : m_akun.nama;
}

bool FrmNomorAkun::fieldsComplete()
{
    return m_akun.complete(this);
}

bool FrmNomorAkun::CekNomorAkun(const QString &nomor)
{
    // The number is trimmed before lookup, so " 1101 " is found as 1101. The message still shows
    // it as passed.
    const auto stored = ChartOfAccounts::storedName(Database::get(), nomor.trimmed());
    if (!stored)
        return false;
    ui::critical(this,
                 QStringLiteral("Nomor akun '%1: %2' sudah ada di database, Anda tidak bisa menyimpannya")
                     .arg(nomor, *stored),
                 QStringLiteral("Nomor Akun"));
    return true;
}

RecordEditor::Saved FrmNomorAkun::save(bool adding)
{
    const AccountEntry a = m_akun.entry();
    try {
        Database &db = Database::get();
        if (!adding) {
            // The account is passed as loaded, so the stored row is found by its old number even
            // if the fields changed.
            ChartOfAccounts::change(db, m_chart, m_chart.accounts[currentRow()], a);
            return Saved::Done;
        }
        // This check runs before the insert so that the usual duplicate gets the message naming
        // the stored account.
        if (CekNomorAkun(a.nomorakun))
            return Saved::Refused;
        ChartOfAccounts::add(db, a, SystemSettings::tahunAwal());
        return Saved::Done;
    } catch (const DbError &e) {
        // Another desktop may have added the number since the check.
        if (adding && e.isDuplicateKey()) {
            // If the recheck cannot read the chart, that error is dropped and the original insert
            // failure is reported below.
            try {
                if (CekNomorAkun(a.nomorakun))
                    return Saved::Refused;
            } catch (const DbError &) {
            }
        }
        reportFailure(adding ? QStringLiteral("Menyimpan nomor akun baru") : QStringLiteral("Mengubah nomor akun"), e);
        return Saved::Failed;
    }
}

QString FrmNomorAkun::deleteQuestion() const
{
    // The question names the number as the box shows it now.
    return QStringLiteral("Anda yakin ingin menghapus nomor akun '%1' dari database?").arg(m_akun.nomor->text());
}

bool FrmNomorAkun::removeCurrent()
{
    const int row = currentRow();
    // With no current row, nothing is removed and false is returned. Otherwise the key comes from
    // the loaded row, not from the box.
    return row >= 0 && ChartOfAccounts::remove(Database::get(), m_chart.accounts[row].nomorakun);
}

void FrmNomorAkun::print()
{
    ui::showReport(this, QStringLiteral("TabelAkun"));
}
