#include "accounts/ui/EntryFields.h"

#include "ui/KeyFilters.h"

#include <QComboBox>
#include <QGridLayout>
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
    ui::filterTypedChars(e, [](QChar c) { return (c >= '0' && c <= '9') || c == '.' || c == '\b'; });
    return e;
}

QComboBox *listBox(QWidget *parent, const QString &name, const QStringList &entries)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    list->lineEdit()->setReadOnly(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    ui::listOnly(list);
    setListText(list, QString());
    return list;
}

void setListText(QComboBox *list, const QString &text)
{
    list->setCurrentIndex(list->findText(text));
    list->setEditText(text);
}

void addRow(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, int span)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, column * 2);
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
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    return g;
}

void fitColumns(QTableView *grid, int stretchColumn)
{
    QHeaderView *h = grid->horizontalHeader();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        h->setSectionResizeMode(c, c == stretchColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

} // namespace EntryFields
