#pragma once

#include "journals/JournalList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

// The rows of a journal list as the grid shows them: number, date in the kind's
// format, counter-party. Cells are formatted when the view asks for them, so a
// new list costs what its rows cost and nothing per cell.
class JournalListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    JournalListModel(const QStringList &captions, const QString &dateFormat, QObject *parent = nullptr);

    void setRows(JournalList::Rows rows);
    const JournalList::Rows &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString dateText(const QDate &d) const;

    const QStringList m_captions;
    const QString m_dateFormat;
    JournalList::Rows m_rows;
    // A list has few distinct dates: each is formatted once.
    mutable QHash<qint64, QString> m_dateTexts;
};
