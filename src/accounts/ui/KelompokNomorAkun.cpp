/*
 * Account-group editor built on RecordEditor. A group holds a code, a description, a from/to range
 * of account numbers, a standard balance and a kind. m_rows keeps the groups as last listed,
 * indexed by the grid row. Each range field has a picker button that opens the account picker with
 * a target naming that end, and modeChanged turns the buttons on and off along with the fields. A
 * duplicate code is only detected when the insert fails with a duplicate key.
 */
#include "accounts/ui/KelompokNomorAkun.h"

#include "accounts/AccountPicker.h"
#include "accounts/ui/AccountNumberBox.h"
#include "accounts/ui/EntryFields.h"
#include "accounts/ui/NomorAkun.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Reports.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

KelompokNomorAkun::KelompokNomorAkun(QWidget *parent)
    : RecordEditor(parent, QStringLiteral("KelompokNomorAkun"), QStringLiteral("Daftar Kelompok Nomor Akun"))
{
    auto *detail = new QGroupBox(QStringLiteral("Detail Kelompok Nomor Akun"), this);
    // Group codes take digits and "." only, at most 15 characters.
    m_kode = EntryFields::numberField(detail, QStringLiteral("txtKelompokAkun"), 15);
    ui::limitText(m_kode, 15);
    m_keterangan = EntryFields::lineEdit(detail, QStringLiteral("txtKeterangan"), 70);
    ui::limitText(m_keterangan, 70);
    // Each range field with its picker button beside it, both children of the frame as their
    // caption is: a screen reader finds a field's caption among its siblings.
    const auto range = [this, detail](const QString &field, const QString &button, QLineEdit **edit,
                                      QAbstractButton **pick) {
        // The returned layout has no parent until addRow places it in the grid through `around`.
        auto *l = new QHBoxLayout;
        *edit = EntryFields::numberField(detail, field, AccountNumberBox::MaxLength);
        AccountNumberBox::limit(*edit);
        *pick = pickerButton(detail, button);
        l->addWidget(*edit, 1);
        l->addWidget(*pick);
        return l;
    };
    // The lambda writes the new field and button into the members through the out-parameters.
    QHBoxLayout *dari = range(QStringLiteral("txtAkunDari"), QStringLiteral("cmdAkunDari"), &m_dari, &m_cmdDari);
    QHBoxLayout *sampai =
        range(QStringLiteral("txtAkunSampai"), QStringLiteral("cmdAkunSampai"), &m_sampai, &m_cmdSampai);
    m_standar = EntryFields::listBox(detail, QStringLiteral("cbStandar"), {"Debet", "Kredit"});
    m_jenis = EntryFields::listBox(detail, QStringLiteral("cbJenis"), {"Riil", "Nominal"});

    auto *g = new QGridLayout(detail);
    EntryFields::addRow(g, 0, 0, QStringLiteral("Kode Akun"), m_kode);
    EntryFields::addRow(g, 1, 0, QStringLiteral("Nama Kelompok Akun"), m_keterangan, 3);
    // One end a row: each box shows the longest account number whole.
    EntryFields::addRow(g, 2, 0, QStringLiteral("No. Akun Dari"), m_dari, 3, dari);
    EntryFields::addRow(g, 3, 0, QStringLiteral("s/d"), m_sampai, 3, sampai);
    // "s/d" alone says little when read out.
    m_sampai->setAccessibleName(QStringLiteral("No. Akun Sampai"));
    EntryFields::addRow(g, 4, 0, QStringLiteral("Standar Saldo"), m_standar);
    EntryFields::addRow(g, 4, 1, QStringLiteral("Jenis Akun"), m_jenis);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto *list = new QGroupBox(QStringLiteral("Daftar Kelompok Nomor Akun"), this);
    assemble(detail, list,
             {"cmdTambah", "cmdEdit", "cmdSimpan", "cmdHapus", "cmdBatal", "cmdCetak", "cmdKeluar", "cmdHelp"},
             QStringLiteral("cmdCetak"));
    // Six headers, matching the six values each row gets in loadRows.
    setHeaders({"Kode Akun", "Nama Kelompok Akun", "Dari no. akun", "Sampai no. akun", "Standar Saldo", "Jenis Akun"});
    connect(m_cmdDari, &QAbstractButton::clicked, this, &KelompokNomorAkun::cmdAkunDari_Click);
    connect(m_cmdSampai, &QAbstractButton::clicked, this, &KelompokNomorAkun::cmdAkunSampai_Click);
    resize(800, 540);
    reload();
}

QAbstractButton *KelompokNomorAkun::pickerButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // The button shows a standard style icon and no text, so its tooltip and accessible name carry
    // its meaning.
    b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QStringLiteral("Melihat Daftar Nomor Akun"));
    b->setAccessibleName(QStringLiteral("Melihat Daftar Nomor Akun"));
    // A QToolButton takes focus only from Tab by default. StrongFocus also lets a click give it
    // focus.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

void KelompokNomorAkun::cmdAkunDari_Click()
{
    // This window is passed as the caller, and the target tells the picker which end of the range
    // the chosen number is for.
    NomorAkun::cariAkun(this, AccountPicker::KelompokAkunDari);
}

void KelompokNomorAkun::cmdAkunSampai_Click()
{
    NomorAkun::cariAkun(this, AccountPicker::KelompokAkunSampai);
}

void KelompokNomorAkun::loadRows()
{
    m_rows = AccountGroups::list(Database::get());
    for (const AccountGroup &k : m_rows)
        appendRow({k.kelompokakun, k.keterangan, k.akundari, k.akunsampai, k.standarsaldo, k.jenisakun});
}

void KelompokNomorAkun::showRow(int row)
{
    // A row outside m_rows, such as -1 for an empty list, shows an empty group.
    const AccountGroup k = row >= 0 && row < m_rows.size() ? m_rows[row] : AccountGroup{};
    // Shown whole and saved back as stored unless changed: a cut range names other accounts.
    ui::showText(m_kode, k.kelompokakun);
    ui::showText(m_keterangan, k.keterangan);
    ui::showText(m_dari, k.akundari);
    ui::showText(m_sampai, k.akunsampai);
    EntryFields::setListText(m_standar, k.standarsaldo);
    EntryFields::setListText(m_jenis, k.jenisakun);
}

void KelompokNomorAkun::clearFields()
{
    // Only the four text boxes are emptied, so a new group keeps the standard balance and kind
    // currently shown.
    for (QLineEdit *box : {m_kode, m_keterangan, m_dari, m_sampai})
        ui::clearText(box);
}

void KelompokNomorAkun::enableFields(Mode mode)
{
    const bool on = mode != Mode::Browse;
    // The code is the key, so it is open only while adding. The other fields are open while adding
    // or editing.
    m_kode->setEnabled(mode == Mode::Add);
    for (QWidget *w : {static_cast<QWidget *>(m_keterangan), static_cast<QWidget *>(m_dari),
                       static_cast<QWidget *>(m_sampai), static_cast<QWidget *>(m_standar),
                       static_cast<QWidget *>(m_jenis)})
        w->setEnabled(on);
}

void KelompokNomorAkun::modeChanged(Mode mode)
{
    // The pickers follow the range fields: usable only outside Browse.
    m_cmdDari->setEnabled(mode != Mode::Browse);
    m_cmdSampai->setEnabled(mode != Mode::Browse);
}

QWidget *KelompokNomorAkun::firstField(Mode mode) const
{
    return mode == Mode::Add ? static_cast<QWidget *>(m_kode) : m_keterangan;
}

bool KelompokNomorAkun::fieldsComplete()
{
    // The fields are checked in this order and the first empty one stops the check. For example,
    // with both code and description empty, only the code message appears and the code gets focus.
    const struct
    {
        QLineEdit *field;
        const char *message;
    } checks[] = {
        {m_kode, "Kelompok akun tidak boleh dikosongkan"},
        {m_keterangan, "Keterangan kelompok akun tidak boleh dikosongkan"},
        {m_dari, "Awal nomor akun tidak boleh dikosongkan"},
        {m_sampai, "Akhir nomor akun tidak boleh dikosongkan"},
    };
    for (const auto &c : checks) {
        // The messages are ASCII literals, so Latin-1 conversion keeps them intact.
        if (modMarvesta::CekKosong(c.field->text(), QString::fromLatin1(c.message), this)) {
            c.field->setFocus();
            return false;
        }
    }
    return true;
}

RecordEditor::Saved KelompokNomorAkun::save(bool adding)
{
    // The texts are as shown, trimmed when typed, and the range ends come from
    // AccountNumberBox::number, so an unchanged stored end is saved whole.
    const AccountGroup k{ui::textToSave(m_kode),           ui::textToSave(m_keterangan),
                         AccountNumberBox::number(m_dari), AccountNumberBox::number(m_sampai),
                         m_standar->currentText(),         m_jenis->currentText()};
    try {
        // A change is passed the group as loaded, so the stored row is found by its old code.
        if (adding)
            AccountGroups::add(Database::get(), k);
        else
            AccountGroups::change(Database::get(), m_rows[currentRow()], k);
        return Saved::Done;
    } catch (const DbError &e) {
        if (adding && e.isDuplicateKey()) {
            // Unlike the chart editor, there is no check before the insert. The duplicate-key
            // failure itself is what reports a taken code, naming it as the box shows it.
            ui::critical(this,
                         QStringLiteral("Kelompok akun '%1' tidak dapat disimpan, karena sudah ada di database")
                             .arg(m_kode->text()),
                         QStringLiteral("Kelompok Akun"));
            m_kode->setFocus();
            return Saved::Refused;
        }
        reportFailure(adding ? QStringLiteral("Menyimpan kelompok akun baru") : QStringLiteral("Mengubah kelompok akun"),
                      e);
        return Saved::Failed;
    }
}

QString KelompokNomorAkun::deleteQuestion() const
{
    // The question names the code as the box shows it now.
    return QStringLiteral("Anda yakin ingin menghapus Kelompok akun '%1' dari database?").arg(m_kode->text());
}

bool KelompokNomorAkun::removeCurrent()
{
    const int row = currentRow();
    // With no current row, nothing is removed. Otherwise the code of the loaded row, not of the
    // box, is the key used.
    return row >= 0 && AccountGroups::remove(Database::get(), m_rows[row].kelompokakun);
}

void KelompokNomorAkun::print()
{
    ui::showReport(this, QStringLiteral("KelompokAkun"));
}
