#pragma once

#include "reports/Registry.h"
#include "reports/ResultSet.h"

#include <QHash>
#include <QVariantList>
#include <memory>

class Database;

namespace reports {

// The named commands' result sets. A command's result set is closed until the
// command runs; it then holds that run's rows until it is closed again.
class DataEnv
{
public:
    explicit DataEnv(const Registry &registry) : m_registry(registry) {}

    bool isOpen(const QString &command) const;
    void close(const QString &command);
    void closeAll() { m_open.clear(); }

    // Runs the command with its values bound to its parameters in order and
    // leaves its result set open. Throws ReportError for an unknown command,
    // a command without text or a wrong number of values; DbError when the
    // database refuses the statement.
    const ResultSet &run(const QString &command, const QVariantList &values, Database &db);
    // The open result set, or null when it is closed.
    const ResultSet *resultSet(const QString &command) const;

    // The value a parameter is bound with: dates as ISO text, booleans as 0/1.
    static QVariant bindValue(const ParamDef &p, const QVariant &v);

private:
    const Registry &m_registry;
    QHash<QString, std::shared_ptr<ResultSet>> m_open;
};

} // namespace reports
