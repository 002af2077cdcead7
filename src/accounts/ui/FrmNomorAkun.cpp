#include "accounts/ui/FrmNomorAkun.h"

#include "accounts/ChartOfAccounts.h"
#include "accounts/ui/EntryFields.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/SystemSettings.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Reports.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

FrmNomorAkun::FrmNomorAkun(QWidget *parent)
    : RecordEditor(parent, QStringLiteral("frmNomorAkun"), QStringLiteral("Daftar Nomor Akun Buku Besar"))
{
    auto *detail = new QGroupBox(QStringLiteral("Detail Nomor Akun"), this);
    detail->setObjectName(QStringLiteral("frmKodePerkiraan"));
    m_nomor = EntryFields::numberField(detail, QStringLiteral("txtNomorAkun"), 12);
    m_nama = EntryFields::lineEdit(detail, QStringLiteral("txtNamaAkun"), 70);
    m_standar = EntryFields::listBox(detail, QStringLiteral("cbStandar"), {"Debet", "Kredit"});
    m_jenis = EntryFields::listBox(detail, QStringLiteral("cbJenis"), {"Riil", "Nominal"});
    m_tipe = EntryFields::listBox(detail, QStringLiteral("cbTipe"), {"Aktif", "Pasif"});
    auto *g = new QGridLayout(detail);
    EntryFields::addRow(g, 0, 0, QStringLiteral("No. Akun"), m_nomor);
    EntryFields::addRow(g, 1, 0, QStringLiteral("Nama Akun"), m_nama, 5);
    EntryFields::addRow(g, 2, 0, QStringLiteral("Standar Saldo"), m_standar);
    EntryFields::addRow(g, 2, 1, QStringLiteral("Jenis Akun"), m_jenis);
    EntryFields::addRow(g, 2, 2, QStringLiteral("Tipe Akun"), m_tipe);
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
    m_rows = ChartOfAccounts::list(Database::get());
    for (const AccountEntry &a : m_rows)
        appendRow({a.nomorakun, a.namaakun, a.standarsaldo, a.jenisakun, a.tipeakun});
}

void FrmNomorAkun::showRow(int row)
{
    const AccountEntry a = row >= 0 && row < m_rows.size() ? m_rows[row] : AccountEntry{};
    m_nomor->setText(a.nomorakun);
    m_nama->setText(a.namaakun);
    EntryFields::setListText(m_standar, a.standarsaldo);
    EntryFields::setListText(m_jenis, a.jenisakun);
    EntryFields::setListText(m_tipe, a.tipeakun);
}

void FrmNomorAkun::clearFields()
{
    // The lists keep the current row's values: a new account takes them unless changed.
    m_nomor->clear();
    m_nama->clear();
}

void FrmNomorAkun::enableFields(Mode mode)
{
    const bool on = mode != Mode::Browse;
    m_nomor->setEnabled(mode == Mode::Add);
    for (QWidget *w : {static_cast<QWidget *>(m_nama), static_cast<QWidget *>(m_standar),
                       static_cast<QWidget *>(m_jenis), static_cast<QWidget *>(m_tipe)})
        w->setEnabled(on);
}

QWidget *FrmNomorAkun::firstField(Mode mode) const
{
    return mode == Mode::Add ? static_cast<QWidget *>(m_nomor) : m_nama;
}

bool FrmNomorAkun::fieldsComplete()
{
    if (modMarvesta::CekKosong(m_nomor->text(), QStringLiteral("Nomor akun tidak boleh dikosongkan"), this)) {
        if (m_nomor->isEnabled())
            m_nomor->setFocus();
        return false;
    }
    if (modMarvesta::CekKosong(m_nama->text(), QStringLiteral(" Nama akun tidak boleh dikosongkan"), this)) {
        m_nama->setFocus();
        return false;
    }
    return true;
}

AccountEntry FrmNomorAkun::entry() const
{
    return AccountEntry{m_nomor->text(), m_nama->text(), m_standar->currentText(), m_jenis->currentText(),
                        m_tipe->currentText()};
}

bool FrmNomorAkun::CekNomorAkun(const QString &nomor)
{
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
    const AccountEntry a = entry();
    try {
        Database &db = Database::get();
        if (!adding) {
            ChartOfAccounts::change(db, a, SystemSettings::tahunAwal());
            return Saved::Done;
        }
        if (CekNomorAkun(a.nomorakun))
            return Saved::Refused;
        ChartOfAccounts::add(db, a, SystemSettings::tahunAwal());
        return Saved::Done;
    } catch (const DbError &e) {
        // Another desktop may have added the number since the check.
        if (adding && e.isDuplicateKey()) {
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
    return QStringLiteral("Anda yakin ingin menghapus nomor akun '%1' dari database?").arg(m_nomor->text());
}

bool FrmNomorAkun::removeCurrent()
{
    const int row = currentRow();
    return row >= 0 && ChartOfAccounts::remove(Database::get(), m_rows[row].nomorakun);
}

void FrmNomorAkun::print()
{
    ui::showReport(this, QStringLiteral("TabelAkun"));
}
