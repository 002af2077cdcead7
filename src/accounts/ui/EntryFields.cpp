/*
 * Builders and layout helpers for the entry controls the account windows share, plus
 * AccountFields, which owns one account's frame and its five controls. A window shows a stored row
 * with show(), switches modes with enable(), checks the fields with complete() and reads the
 * result with entry(). The lists are editable combo boxes with a read-only text, so they can
 * display a stored value that is not one of their entries.
 */
#include "accounts/ui/EntryFields.h"

#include "accounts/ui/AccountNumberBox.h"

#include "shell/ui/MarvestaUi.h"
#include "ui/KeyFilters.h"
#include "ui/TextBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace EntryFields {

QLineEdit *lineEdit(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QLineEdit *numberField(QWidget *parent, const QString &name, int maxLength)
{
    QLineEdit *e = lineEdit(parent, name, maxLength);
    // The filter is applied to typed characters. '\b' lets Backspace through, so a digit typed by
    // mistake can still be deleted.
    ui::filterTypedChars(e, [](QChar c) { return (c >= '0' && c <= '9') || c == '.' || c == '\b'; });
    return e;
}

QComboBox *listBox(QWidget *parent, const QString &name, const QStringList &entries)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    // The list is made editable only so that setListText can show a value outside the entries. The
    // read-only line and NoInsert keep typing from adding one.
    list->setEditable(true);
    list->lineEdit()->setReadOnly(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    ui::listOnly(list);
    // A new list starts with nothing chosen and empty text, not with its first entry.
    setListText(list, QString());
    return list;
}

void setListText(QComboBox *list, const QString &text)
{
    // findText is exact and case-sensitive. For example, "Kredit" in {"Debet","Kredit"} gives
    // index 1, while "kredit" gives -1 and is still shown as typed through setEditText.
    list->setCurrentIndex(list->findText(text));
    list->setEditText(text);
}

void addRow(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, int span, QLayout *around)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // Each logical column takes two grid columns. For example, column 2 puts the label in grid
    // column 4 and the field in column 5.
    grid->addWidget(label, row, column * 2);
    if (around)
        grid->addLayout(around, row, column * 2 + 1, 1, span);
    else
        grid->addWidget(field, row, column * 2 + 1, 1, span);
}

QTableView *grid(QWidget *parent, QStandardItemModel *model, const QString &accessibleName)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QStringLiteral("DaftarAkun"));
    g->setAccessibleName(accessibleName);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are one text line high plus 6 pixels.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    return g;
}

void fitColumns(QTableView *grid, int stretchColumn)
{
    QHeaderView *h = grid->horizontalHeader();
    // Every column except the stretch column is sized to its contents, so only one column absorbs
    // a change of width.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        h->setSectionResizeMode(c, c == stretchColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// frame is declared first, so it exists before the fields are made inside it.
AccountFields::AccountFields(QWidget *window)
    : frame(new QGroupBox(QStringLiteral("Detail Nomor Akun"), window)),
      nomor(numberField(frame, QStringLiteral("txtNomorAkun"), AccountNumberBox::MaxLength)),
      nama(lineEdit(frame, QStringLiteral("txtNamaAkun"), 70)),
      standar(listBox(frame, QStringLiteral("cbStandar"), {"Debet", "Kredit"})),
      jenis(listBox(frame, QStringLiteral("cbJenis"), {"Riil", "Nominal"})),
      tipe(listBox(frame, QStringLiteral("cbTipe"), {"Aktif", "Pasif"}))
{
    // limit also widens the box so that a number of MaxLength characters shows whole.
    AccountNumberBox::limit(nomor);
    ui::limitText(nama, 70);
}

void AccountFields::show(const AccountEntry &a)
{
    // Shown whole, as the import may have stored them; the number stays the row's key.
    ui::showText(nomor, a.nomorakun);
    ui::showText(nama, a.namaakun);
    setListText(standar, a.standarsaldo);
    setListText(jenis, a.jenisakun);
    setListText(tipe, a.tipeakun);
}

AccountEntry AccountFields::entry() const
{
    // For an editable combo, currentText is the shown text. A stored value outside the entries is
    // therefore saved back unchanged.
    return AccountEntry{AccountNumberBox::number(nomor), ui::textToSave(nama), standar->currentText(),
                        jenis->currentText(), tipe->currentText()};
}

void AccountFields::enable(bool on, bool adding)
{
    // A new account is typed within the usual limits again.
    if (adding)
        clear();
    nomor->setEnabled(adding);
    // The casts give the braced list one element type to iterate over.
    for (QWidget *w : {static_cast<QWidget *>(nama), static_cast<QWidget *>(standar), static_cast<QWidget *>(jenis),
                       static_cast<QWidget *>(tipe)})
        w->setEnabled(on);
}

void AccountFields::clear()
{
    ui::clearText(nomor);
    ui::clearText(nama);
}

bool AccountFields::complete(QWidget *window)
{
    // CekKosong shows the message when the text is empty. Only then does this return false.
    if (modMarvesta::CekKosong(nomor->text(), QStringLiteral("Nomor akun tidak boleh dikosongkan"), window)) {
        // While editing, the number box is disabled and cannot take focus.
        if (nomor->isEnabled())
            nomor->setFocus();
        return false;
    }
    if (modMarvesta::CekKosong(nama->text(), QStringLiteral(" Nama akun tidak boleh dikosongkan"), window)) {
        nama->setFocus();
        return false;
    }
    return true;
}

} // namespace EntryFields
