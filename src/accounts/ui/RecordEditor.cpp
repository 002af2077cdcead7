/*
 * Shared machinery for list-and-entry editors. A subclass builds its fields, calls assemble, then
 * reload, and fills in the virtual hooks. reload has loadRows buffer rows through appendRow into
 * m_read, rebuilds the model from them, and returns to browse mode. setMode keeps the buttons, the
 * grid and the fields in step with the mode. Tambah and Edit enter an entry mode, Simpan and Hapus
 * write through save and removeCurrent and then reload, and Batal reloads on the row it was on.
 */
#include "accounts/ui/RecordEditor.h"

#include "accounts/ui/EntryFields.h"
#include "db/DbError.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Captions are keyed by objectName. A name not listed here gets an empty caption.
const QHash<QString, QString> &captions()
{
    static const QHash<QString, QString> c{
        {"cmdTambah", "&Tambah"}, {"cmdEdit", "&Edit"},   {"cmdHapus", "Ha&pus"},   {"cmdSimpan", "&Simpan"},
        {"cmdBatal", "Ba&tal"},   {"cmdCetak", "&Cetak"}, {"cmdKeluar", "&Keluar"}, {"cmdHelp", "&Help"},
    };
    return c;
}

} // namespace

RecordEditor::RecordEditor(QWidget *parent, const QString &name, const QString &title) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    // The model exists from construction, but m_grid stays null until assemble, so setHeaders and
    // the row functions need assemble to have run.
    m_model = new QStandardItemModel(this);
}

void RecordEditor::assemble(QGroupBox *detail, QGroupBox *listFrame, const QStringList &buttonOrder,
                            const QString &defaultButton, const QString &buttonFrameName)
{
    // Made after the entry fields, so the tab order runs fields, list, buttons.
    m_grid = EntryFields::grid(listFrame, m_model, listFrame->title());
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(m_grid);
    // In browse mode the fields follow the current row. In Add and Edit the grid is disabled and a
    // row change leaves the typed entry alone. An invalid index, as on an empty list, is passed as
    // -1.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_mode == Mode::Browse)
                    showRow(current.isValid() ? current.row() : -1);
            });

    auto *buttonFrame = new QGroupBox(this);
    if (!buttonFrameName.isEmpty())
        buttonFrame->setObjectName(buttonFrameName);
    auto *row = new QHBoxLayout(buttonFrame);
    for (const QString &name : buttonOrder) {
        auto *b = new QPushButton(captions().value(name), buttonFrame);
        b->setObjectName(name);
        m_buttons.insert(name, b);
        row->addWidget(b);
    }
    // All seven of these names must be in buttonOrder. button() returns null for an absent name,
    // and setMode uses each one without a check.
    connect(button("cmdTambah"), &QPushButton::clicked, this, &RecordEditor::cmdTambah_Click);
    connect(button("cmdEdit"), &QPushButton::clicked, this, &RecordEditor::cmdEdit_Click);
    connect(button("cmdSimpan"), &QPushButton::clicked, this, &RecordEditor::cmdSimpan_Click);
    connect(button("cmdHapus"), &QPushButton::clicked, this, &RecordEditor::cmdHapus_Click);
    connect(button("cmdBatal"), &QPushButton::clicked, this, &RecordEditor::cmdBatal_Click);
    connect(button("cmdCetak"), &QPushButton::clicked, this, &RecordEditor::cmdCetak_Click);
    connect(button("cmdKeluar"), &QPushButton::clicked, this, &RecordEditor::cmdKeluar_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(detail);
    layout->addWidget(listFrame, 1);
    layout->addWidget(buttonFrame);
    ui::installEnterKeys(this, button(defaultButton));
}

void RecordEditor::setHeaders(const QStringList &headers, int stretchColumn)
{
    m_model->setHorizontalHeaderLabels(headers);
    EntryFields::fitColumns(m_grid, stretchColumn);
}

void RecordEditor::appendRow(const QStringList &cells, const QList<int> &rightAligned)
{
    // Rows are only buffered here. The model changes in reload, after loadRows has returned.
    m_read.append({cells, rightAligned});
}

int RecordEditor::rowCount() const
{
    return m_model->rowCount();
}

int RecordEditor::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void RecordEditor::setCurrentRow(int row)
{
    // A row out of range gives an invalid index, which leaves the grid with no current row.
    m_grid->setCurrentIndex(m_model->index(row, 0));
}

void RecordEditor::reload(const QString &key)
{
    // The rows are read before the list is touched: a read that fails leaves the list as it was.
    m_read.clear();
    try {
        loadRows();
    } catch (...) {
        // The partial read is dropped so that the next reload starts empty.
        m_read.clear();
        throw;
    }
    // The old keys, in their order, let a vanished row hand its place to a neighbour.
    QStringList before;
    for (int r = 0; r < m_model->rowCount(); ++r)
        before << m_model->item(r, 0)->text();
    QHash<QString, int> rowOf;
    m_model->removeRows(0, m_model->rowCount());
    for (const ReadRow &read : std::as_const(m_read)) {
        QList<QStandardItem *> items;
        for (int c = 0; c < read.cells.size(); ++c) {
            auto *item = new QStandardItem(read.cells[c]);
            if (read.rightAligned.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // With duplicate keys, the last row holding a key is the one found for it.
        rowOf.insert(read.cells.value(0), m_model->rowCount());
        m_model->appendRow(items);
    }
    m_read.clear();
    // Browse mode is set before the current row, so the currentRowChanged handler shows the row
    // that setCurrentRow picks.
    setMode(Mode::Browse);

    // Example: before holds A, B, C, D and the key is C. If C is gone and D remains, D becomes
    // current; if C and D are gone, B. If none remain, row 0 is used when any row exists. A null
    // key skips both searches and goes straight to row 0.
    int row = key.isNull() ? -1 : rowOf.value(key, -1);
    // A row gone meanwhile leaves its place to the next row still listed, else to the one before.
    const int was = key.isNull() ? -1 : int(before.indexOf(key));
    for (int r = was + 1; row < 0 && was >= 0 && r < before.size(); ++r)
        row = rowOf.value(before[r], -1);
    for (int r = was - 1; row < 0 && r >= 0; --r)
        row = rowOf.value(before[r], -1);
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        setCurrentRow(row);
    // This is called even when no row change fired, so an empty list shows row -1.
    showRow(currentRow());
}

void RecordEditor::setMode(Mode mode)
{
    m_mode = mode;
    const bool browse = mode == Mode::Browse;
    // Browse enables Tambah, Edit, Cetak and Keluar. Hapus is enabled only in Edit, and Simpan and
    // Batal in both Add and Edit. Help is left as it is.
    button("cmdTambah")->setEnabled(browse);
    button("cmdEdit")->setEnabled(browse);
    button("cmdCetak")->setEnabled(browse);
    button("cmdKeluar")->setEnabled(browse);
    button("cmdHapus")->setEnabled(mode == Mode::Edit);
    button("cmdSimpan")->setEnabled(!browse);
    button("cmdBatal")->setEnabled(!browse);
    // Disabling the grid during entry keeps the current row fixed, and subclasses read that row as
    // the one being edited.
    m_grid->setEnabled(browse);
    enableFields(mode);
    modeChanged(mode);
}

void RecordEditor::cmdTambah_Click()
{
    // m_adding is what save receives. It stays true until Edit clears it.
    m_adding = true;
    clearFields();
    setMode(Mode::Add);
    if (QWidget *f = firstField(Mode::Add))
        f->setFocus();
}

void RecordEditor::cmdEdit_Click()
{
    if (rowCount() == 0) {
        const QString text = QStringLiteral("Maaf belum ada data yang bisa diedit");
        if (m_editEmptyTitle.isEmpty())
            ui::plain(this, text);
        else
            ui::critical(this, text, m_editEmptyTitle);
        return;
    }
    m_adding = false;
    setMode(Mode::Edit);
    if (QWidget *f = firstField(Mode::Edit))
        f->setFocus();
}

void RecordEditor::cmdSimpan_Click()
{
    // Simpan does nothing in browse mode. An incomplete entry stops here and stays in its entry
    // mode.
    if (m_mode == Mode::Browse || !fieldsComplete())
        return;
    Saved outcome;
    {
        // The wait cursor covers only save and is restored before the reread or any message that
        // follows.
        ui::WaitCursor wait;
        outcome = save(m_adding);
    }
    // Failed keeps the mode and the entry. Done and Refused both read the list again, and the
    // default null key makes the first row current.
    if (outcome == Saved::Failed)
        return;
    try {
        reload();
    } catch (const DbError &e) {
        rereadFailed(e);
    }
}

void RecordEditor::cmdHapus_Click()
{
    if (m_mode != Mode::Edit)
        return;
    if (!ui::askYesNo(this, deleteQuestion(), QStringLiteral("Hapus Data")))
        return;
    bool removed = false;
    try {
        // A DbError while removing counts as nothing removed. It shows the same message as an
        // empty delete, and the list is not read again.
        removed = removeCurrent();
    } catch (const DbError &) {
        removed = false;
    }
    if (!removed) {
        ui::information(this, QStringLiteral("Tidak ada data yang bisa dihapus"), QStringLiteral("Sorvanta"));
        return;
    }
    try {
        reload();
    } catch (const DbError &e) {
        rereadFailed(e);
    }
}

void RecordEditor::cmdBatal_Click()
{
    // Read again, as stored now: after a save refused over another desktop's change, the rows
    // held here would be refused again, and a row gone meanwhile would still be listed.
    const int row = currentRow();
    // The key is the current row's first-column text. With no current row it is a null string,
    // which sends reload to the first row.
    const QString key = row >= 0 ? m_model->item(row, 0)->text() : QString();
    try {
        reload(key);
    } catch (const DbError &e) {
        rereadFailed(e);
    }
}

void RecordEditor::rereadFailed(const DbError &e)
{
    // Left as it was, mode and entry included, so that Batal can read the list again.
    ui::databaseFailure(this,
                        QStringLiteral("Membaca daftar gagal; daftar masih menampilkan data yang dibaca sebelumnya. "
                                       "Tekan Batal untuk membacanya lagi"),
                        e, windowTitle());
}

void RecordEditor::cmdCetak_Click()
{
    // Printing and closing act only in browse mode, even when these functions are called directly
    // while their buttons are disabled.
    if (m_mode == Mode::Browse)
        print();
}

void RecordEditor::cmdKeluar_Click()
{
    if (m_mode == Mode::Browse)
        reject();
}

void RecordEditor::reportFailure(const QString &operation, const DbError &e)
{
    // For example, the operation "Mencetak daftar saldo" gives the message "Mencetak daftar saldo
    // gagal".
    ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(operation), e, windowTitle());
}

void RecordEditor::keyPressEvent(QKeyEvent *event)
{
    // No button of these windows is a cancel button: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
