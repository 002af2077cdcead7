/*
 * Serves a journal list's rows to a table view as three read-only text columns: number, date and
 * counter-party. setRows swaps the whole row set inside a model reset. The column count and header
 * captions come from the captions given at construction. Dates are formatted on demand through a
 * cache keyed by Julian day.
 */
#include "journals/ui/JournalListModel.h"

#include "ui/Display.h"

JournalListModel::JournalListModel(const QStringList &captions, const QString &dateFormat, QObject *parent)
    : QAbstractTableModel(parent), m_captions(captions), m_dateFormat(dateFormat)
{
}

void JournalListModel::setRows(JournalList::Rows rows)
{
    // The reset brackets the swap so that attached views drop every index into the old rows before
    // they go.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int JournalListModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table, so a valid parent has no child rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JournalListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant JournalListModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles answer, and a row beyond the list gives an empty variant.
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row();
    switch (index.column()) {
    case 0:
        return m_rows.nomor(row);
    case 1:
        return dateText(m_rows.tanggal(row));
    case 2:
        return m_rows.counterParty(row);
    default:
        return {};
    }
}

QVariant JournalListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions exist only for horizontal display headers; vertical headers and other roles fall
    // back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString JournalListModel::dateText(const QDate &d) const
{
    // The cache is never cleared, not even by setRows, because the date format is fixed at
    // construction.
    auto it = m_dateTexts.constFind(d.toJulianDay());
    if (it == m_dateTexts.cend())
        it = m_dateTexts.insert(d.toJulianDay(), ui::displayLocale().toString(d, m_dateFormat));
    return *it;
}
