/*
 * Groups a result set's rows by the values in named columns. Each row's values in those columns
 * are joined into one text key, and a hash from key to group index keeps the groups in the order
 * their first rows appear.
 */
#include "reports/ResultSet.h"

#include "reports/ReportError.h"

#include <QHash>

namespace reports {

namespace {
// A key that tells NULL from an empty text and compares values of either driver alike.
QString keyPart(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
}
} // namespace

std::vector<Group> groupRows(const ResultSet &rs, const QStringList &groupColumns)
{
    QList<int> cols;
    for (const QString &c : groupColumns) {
        // Names are looked up in lower case, and an unknown name throws before any row is read.
        const int i = rs.column(c);
        if (i < 0)
            throw ReportError(QStringLiteral("Kolom pengelompokan \"%1\" tidak ada pada hasil perintah").arg(c));
        cols << i;
    }
    std::vector<Group> groups;
    QHash<QString, int> index;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariantList &row = rs.rows[r];
        QString key;
        for (int c : cols)
            key += keyPart(row[c]) + QChar(0x1f);
        auto it = index.constFind(key);
        if (it == index.cend()) {
            Group g;
            for (int c : cols)
                g.key << row[c];
            it = index.insert(key, int(groups.size()));
            groups.push_back(std::move(g));
        }
        groups[*it].rows.push_back(r);
    }
    return groups;
}

} // namespace reports
