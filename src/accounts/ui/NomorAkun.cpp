/*
 * The system's account picker: a search box with a name-or-number choice, a grid of accounts, and
 * OK, Cancel and Help buttons. cariAkun stores the caller code in shared state and then runs the
 * picker modally over the caller. The constructor fills the grid with the year list. Each change
 * to the search text queries again by the chosen key. OK, Enter or a double-click writes the
 * current row into the caller's window, using the target that the stored code names. m_rows
 * matches the model row for row, so a grid row index also indexes m_rows.
 */
#include "accounts/ui/NomorAkun.h"

#include "accounts/ui/EntryFields.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

NomorAkun::NomorAkun(QWidget *caller) : QDialog(caller), m_caller(caller)
{
    setObjectName(QStringLiteral("NomorAkun"));
    setWindowTitle(QStringLiteral("Daftar Nomor Akun"));

    auto *cari = new QGroupBox(QStringLiteral("Cari"), this);
    m_cari = EntryFields::lineEdit(cari, QStringLiteral("txtCari"), 30);
    m_cari->setAccessibleName(QStringLiteral("Cari nomor atau nama akun"));
    auto *kategori = new QGroupBox(QStringLiteral("Kategori"), cari);
    m_nama = new QRadioButton(QStringLiteral("N&ama Akun"), kategori);
    m_nama->setObjectName(QStringLiteral("optNama"));
    m_nomor = new QRadioButton(QStringLiteral("N&omor Akun"), kategori);
    m_nomor->setObjectName(QStringLiteral("optNomor"));
    m_nama->setChecked(true);
    auto *kl = new QHBoxLayout(kategori);
    kl->addWidget(m_nama);
    kl->addWidget(m_nomor);
    auto *cl = new QHBoxLayout(cari);
    cl->addWidget(m_cari, 1);
    cl->addWidget(kategori);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({"No. Akun", "Nama Akun", "Standar", "Jenis Akun"});
    m_grid = EntryFields::grid(this, m_model, QStringLiteral("Daftar nomor akun"));
    EntryFields::fitColumns(m_grid, 1);
    // The filter lets eventFilter refresh the record label whenever the grid gains focus.
    m_grid->installEventFilter(this);
    m_record = new QLabel(QStringLiteral("Pilih nomor akun yang dicari"), this);
    m_record->setObjectName(QStringLiteral("lblRecord"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_batal = new QPushButton(QStringLiteral("&Cancel"), this);
    m_batal->setObjectName(QStringLiteral("cmdBatal"));
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_record, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_batal);
    buttons->addWidget(m_help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cari);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(620, 460);

    connect(m_cari, &QLineEdit::textChanged, this, &NomorAkun::txtCari_Change);
    for (QRadioButton *opt : {m_nama, m_nomor})
        ui::onChosen(opt, m_cari, [this] { m_cari->setFocus(); });
    connect(m_grid, &QTableView::doubleClicked, this, &NomorAkun::cmdOK_Click);
    connect(m_grid, &QTableView::clicked, this, &NomorAkun::refreshRecordLabel);
    // Current-row changes made by showRows while the search box has focus leave the label alone.
    // Only moving within the focused grid updates it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_grid->hasFocus())
            refreshRecordLabel();
    });
    connect(m_ok, &QPushButton::clicked, this, &NomorAkun::cmdOK_Click);
    connect(m_batal, &QPushButton::clicked, this, &NomorAkun::cmdBatal_Click);
    ui::installEnterKeys(this, m_ok);

    // The list is read before the dialog is shown. A DbError thrown here leaves the constructor,
    // which is why cariAkun wraps construction in its try block.
    BukaDaftarAkun();
    m_cari->setFocus();
}

void NomorAkun::cariAkun(QWidget *caller, int callerCode)
{
    // This is set before the picker exists because KirimAkunTerpilih reads this shared value, not
    // a member, to learn where to write.
    modMarvesta::state().gAsalCariAkun = callerCode;
    try {
        NomorAkun picker(caller);
        ui::execModal(&picker);
    } catch (const DbError &e) {
        ui::databaseFailure(caller, QStringLiteral("Daftar nomor akun tidak dapat dibaca"), e,
                            QStringLiteral("Daftar Nomor Akun"));
    }
}

void NomorAkun::BukaDaftarAkun()
{
    // The active year as it stands now, not as it stood at start-up.
    showRows(AccountPicker::yearList(Database::get(), SystemSettings::tahunAwal()));
}

void NomorAkun::txtCari_Change()
{
    // The checked radio button decides which column is searched. The text is passed as typed, an
    // empty one included, on every change.
    const auto by = m_nomor->isChecked() ? AccountPicker::SearchBy::Number : AccountPicker::SearchBy::Name;
    try {
        showRows(AccountPicker::search(Database::get(), by, m_cari->text()));
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Pencarian nomor akun gagal"), e, windowTitle());
    }
}

void NomorAkun::showRows(const QList<AccountPicker::Row> &rows)
{
    // m_rows and the model are replaced together so that row indexes stay in step. removeRows
    // leaves the grid with no current row until the first row is set below.
    m_rows = rows;
    m_model->removeRows(0, m_model->rowCount());
    for (const AccountPicker::Row &r : rows)
        m_model->appendRow({new QStandardItem(r.nomorakun), new QStandardItem(r.namaakun),
                            new QStandardItem(r.standarsaldo), new QStandardItem(r.jenisakun)});
    // An empty result leaves no current index, and refreshRecordLabel and KirimAkunTerpilih both
    // treat that as nothing chosen.
    if (!rows.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void NomorAkun::refreshRecordLabel()
{
    const QModelIndex current = m_grid->currentIndex();
    if (m_rows.isEmpty() || !current.isValid()) {
        m_record->clear();
        return;
    }
    // For example, with 120 rows listed and row 3 current, the label reads "Total Record: 120,
    // current record: " followed by row 3's account number.
    m_record->setText(
        QStringLiteral("Total Record: %1, current record: %2").arg(m_rows.size()).arg(m_rows[current.row()].nomorakun));
}

void NomorAkun::KirimAkunTerpilih()
{
    const QModelIndex current = m_grid->currentIndex();
    // Nothing is written for an empty list, for no current row, or for a caller already destroyed.
    // m_caller is a QPointer, so it reads null once the caller is gone.
    if (m_rows.isEmpty() || !current.isValid() || !m_caller)
        return;
    // The caller code names both the window objectName and the control names. An unknown code, or
    // a caller in a different window, writes nothing.
    const AccountPicker::CallerTarget *target = AccountPicker::callerTarget(modMarvesta::state().gAsalCariAkun);
    QWidget *window = m_caller->window();
    if (!target || window->objectName() != target->window)
        return;
    const AccountPicker::Row &row = m_rows[current.row()];
    // Whole, however short the caller's box: a cut number would name another account.
    if (auto *number = window->findChild<QLineEdit *>(target->numberField))
        ui::showText(number, row.nomorakun);
    // A code without a name field stops once the number is written.
    if (target->nameField.isEmpty())
        return;
    // The target says whether the name goes into a label or a line edit. A child that is not found
    // is skipped without a message.
    if (target->nameIsLabel) {
        if (auto *label = window->findChild<QLabel *>(target->nameField))
            label->setText(row.namaakun);
    } else if (auto *name = window->findChild<QLineEdit *>(target->nameField)) {
        ui::showText(name, row.namaakun);
    }
}

void NomorAkun::cmdOK_Click()
{
    KirimAkunTerpilih();
    // The dialog closes as accepted whether or not KirimAkunTerpilih wrote anything.
    accept();
}

void NomorAkun::cmdBatal_Click()
{
    reject();
}

bool NomorAkun::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn)
        refreshRecordLabel();
    // The filter only watches: every event still goes on to the base class.
    return QDialog::eventFilter(watched, event);
}

void NomorAkun::keyPressEvent(QKeyEvent *event)
{
    // No button is the cancel button: Escape leaves the picker open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
