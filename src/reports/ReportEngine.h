#pragma once

#include "reports/DataEnv.h"
#include "reports/Layout.h"
#include "reports/PageList.h"
#include "reports/Registry.h"

#include <QHash>
#include <QVariantList>
#include <memory>

namespace reports {

// The print machinery of a run: the registry, the commands' result sets and one
// instance of each layout, kept from first use until the program ends.
class ReportEngine
{
public:
    static ReportEngine &instance();
    explicit ReportEngine(Registry registry);

    Registry &registry() { return m_registry; }
    DataEnv &dataEnv() { return m_dataEnv; }

    // The layout's one instance, read from its file on first use. Throws ReportError.
    const Layout &layout(const QString &name);
    // Printed by the layout's "%i" labels; a layout without one ignores it.
    void setTitle(const QString &layout, const QString &title) { m_titles.insert(layout, title); }
    QString title(const QString &layout) const { return m_titles.value(layout); }

    // The show steps: the bound command's result set is closed so the rows are as
    // they are now, the command runs with the values in parameter order, and the
    // pages are laid out. A last value that is a map carries options: "title".
    // Throws ReportError, or DbError when the database refuses the command.
    PageList prepare(const QString &layout, const QVariantList &values = {});

    // Forgets the layout instances read so far (after the registry changes).
    void reloadLayouts() { m_layouts.clear(); }

private:
    Registry m_registry;
    DataEnv m_dataEnv;
    QHash<QString, std::shared_ptr<Layout>> m_layouts;
    QHash<QString, QString> m_titles;
};

} // namespace reports
