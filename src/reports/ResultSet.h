#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace reports {

// One outer row of a grouped command: the group columns' values and its inner rows.
struct Group
{
    QVariantList key;
    std::vector<int> rows; // indexes into the result set's rows, in their order
};

// The rows of one run of a command, held until the result set is closed.
struct ResultSet
{
    QStringList columns; // lower case: the databases compare names without regard to case
    std::vector<QVariantList> rows;
    std::vector<Group> groups; // grouped commands only

    int column(const QString &name) const { return int(columns.indexOf(name.toLower())); }
    int rowCount() const { return int(rows.size()); }
};

// One outer row per distinct combination of the group columns, in the order in
// which the combinations first occur in the rows. Throws ReportError for a
// group column the rows do not have.
std::vector<Group> groupRows(const ResultSet &rs, const QStringList &groupColumns);

} // namespace reports
