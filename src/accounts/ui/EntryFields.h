#pragma once

#include "accounts/AccountRows.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLayout;
class QGroupBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QWidget;

// Entry controls the account windows share.
namespace EntryFields {

QLineEdit *lineEdit(QWidget *parent, const QString &name, int maxLength);
// Digits, "." and Backspace only: account numbers and group codes.
QLineEdit *numberField(QWidget *parent, const QString &name, int maxLength);
// A list whose value is chosen, never typed; it can still show a stored value
// outside its entries.
QComboBox *listBox(QWidget *parent, const QString &name, const QStringList &entries);
void setListText(QComboBox *list, const QString &text);

// Puts "caption field" into the grid at (row, column*2), the label as buddy. With `around`, that
// layout (holding the field beside others) takes the field's place; the field must be a child of
// the label's parent, so that the caption names it.
void addRow(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, int span = 1,
            QLayout *around = nullptr);

// A read-only list of whole rows over the model, one row current at a time.
QTableView *grid(QWidget *parent, QStandardItemModel *model, const QString &accessibleName);

// Columns as wide as their texts; the stretch column takes the room that is left.
void fitColumns(QTableView *grid, int stretchColumn);

// The fields of one account that the chart and the yearly balance editors both
// edit, in their "Detail Nomor Akun" frame: txtNomorAkun, txtNamaAkun,
// cbStandar, cbJenis, cbTipe, made in that order.
struct AccountFields
{
    explicit AccountFields(QWidget *window);

    // Shows the account's number and name whole.
    void show(const AccountEntry &a);
    // What to save: the number and name as stored unless changed (the number is then the row's
    // key as loaded), typed ones trimmed.
    AccountEntry entry() const;
    // Empties the number and the name; the lists keep what they show.
    void clear();
    // The number is open only while adding (and cleared for it); the rest while adding or editing.
    void enable(bool on, bool adding);
    // Refuses an empty number or name with its message and focuses that field.
    bool complete(QWidget *window);

    QGroupBox *frame;
    QLineEdit *nomor, *nama;
    QComboBox *standar, *jenis, *tipe;
};

} // namespace EntryFields
