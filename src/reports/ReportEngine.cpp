/*
 * Serves layouts and their laid-out pages from one engine that lives for the whole run. layout
 * parses each registered layout once and keeps it by name. prepare takes an optional trailing
 * options map off the values, runs the layout's bound command afresh against the database, and
 * hands the rows, the title and the print time to layOut.
 */
#include "reports/ReportEngine.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "reports/ReportError.h"
#include "reports/Renderer.h"

namespace reports {

ReportEngine &ReportEngine::instance()
{
    static ReportEngine engine(Registry::load());
    return engine;
}

// m_dataEnv is built from m_registry, so m_registry must stay declared before it.
ReportEngine::ReportEngine(Registry registry) : m_registry(std::move(registry)), m_dataEnv(m_registry) {}

const Layout &ReportEngine::layout(const QString &name)
{
    const auto it = m_layouts.constFind(name);
    if (it != m_layouts.cend())
        return **it;
    const LayoutEntry *e = m_registry.layout(name);
    if (!e)
        throw ReportError(QStringLiteral("Tata letak %1 tidak terdaftar").arg(name));
    if (!e->command.isEmpty() && !m_registry.command(e->command))
        throw ReportError(QStringLiteral("Tata letak %1 terikat pada perintah DataEnv.%2 yang tidak terdaftar")
                              .arg(name, e->command));
    // The shared_ptr keeps each Layout at a fixed address while the hash grows, so returned
    // references survive later inserts.
    auto l = std::make_shared<Layout>(Layout::fromJson(e->source, e->name, e->command));
    m_layouts.insert(name, l);
    return *l;
}

PageList ReportEngine::prepare(const QString &name, const QVariantList &given)
{
    QVariantList values = given;
    // Values ("A01", {"title": "Sales"}) run the command with "A01" alone and set the title to
    // "Sales".
    if (!values.isEmpty() && values.last().typeId() == QMetaType::QVariantMap) {
        const QVariantMap options = values.takeLast().toMap();
        if (options.contains(QStringLiteral("title")))
            setTitle(name, options.value(QStringLiteral("title")).toString());
    }
    const Layout &l = layout(name);
    const CommandDef *cmd = l.command.isEmpty() ? nullptr : m_registry.command(l.command);
    const ResultSet *rows = nullptr;
    if (cmd) {
        m_dataEnv.close(cmd->name);
        rows = &m_dataEnv.run(cmd->name, values, Database::get());
    } else if (!values.isEmpty()) {
        // Values given to an unbound layout are refused rather than dropped; an options map alone
        // passes, since it was already taken off.
        throw ReportError(QStringLiteral("Tata letak %1 tidak terikat pada perintah yang berparameter").arg(name));
    }
    RenderContext ctx;
    ctx.title = title(name);
    ctx.printedAt = Dates::now();
    return layOut(l, rows, cmd, ctx);
}

} // namespace reports
