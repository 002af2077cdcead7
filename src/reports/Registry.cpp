/*
 * Loads the report registry from registry.json. Each command there brings its parameter types, a
 * detail level name and group columns, with its SQL read from commands/<name>.sql. Each layout
 * brings its command and its JSON, read from layouts/<name>.json. NoteReports::compose runs after
 * the files are read. Entries live in lists in the order they were added, with a hash from name to
 * index, and adding a name already present replaces that entry in place.
 */
#include "reports/Registry.h"

#include "reports/NoteReports.h"
#include "reports/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace reports {

namespace {

// A missing file gives empty bytes. found lets load tell a missing registry from an empty one,
// while a command or layout without its own file just keeps empty text.
QByteArray readFile(const QString &path, bool *found = nullptr)
{
    QFile f(path);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (found)
        *found = ok;
    return ok ? f.readAll() : QByteArray();
}

ParamDef parseParam(const QString &text, const QString &command)
{
    // "datetime", "boolean" or "text:<length>"
    if (text == QLatin1String("datetime"))
        return {ParamType::DateTime, 0};
    if (text == QLatin1String("boolean"))
        return {ParamType::Boolean, 0};
    if (text.startsWith(QLatin1String("text:"))) {
        bool ok = false;
        // "text:40" gives a text parameter of length 40. "text:0" and "text:x" fall through to the
        // error, as does any other type string.
        const int length = text.mid(5).toInt(&ok);
        if (ok && length > 0)
            return {ParamType::Text, length};
    }
    throw ReportError(QStringLiteral("Perintah %1: jenis parameter \"%2\" tidak dikenal").arg(command, text));
}

QString defaultDetail(const QString &name)
{
    static const QString suffix = QStringLiteral("_Grouping");
    // A name such as X_Grouping is grouped, with detail X. Any other name gets an empty detail and
    // so is a plain command.
    return name.endsWith(suffix) ? name.left(name.size() - suffix.size()) : QString();
}

} // namespace

QString commandName(const QString &name)
{
    static const QString prefix = QStringLiteral("DataEnv.");
    // The match is case-sensitive: "DataEnv.X" gives X, while "dataenv.X" stays as it is.
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

Registry Registry::load(const QString &dir)
{
    bool found = false;
    const QByteArray bytes = readFile(dir + QStringLiteral("/registry.json"), &found);
    if (!found)
        throw ReportError(QStringLiteral("Daftar laporan %1/registry.json tidak ditemukan").arg(dir));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (doc.isNull())
        throw ReportError(QStringLiteral("Daftar laporan rusak: %1").arg(err.errorString()));

    Registry r;
    for (const QJsonValue &v : doc.object().value(QStringLiteral("commands")).toArray()) {
        const QJsonObject o = v.toObject();
        CommandDef c;
        c.name = o.value(QStringLiteral("name")).toString();
        for (const QJsonValue &p : o.value(QStringLiteral("params")).toArray())
            c.params << parseParam(p.toString(), c.name);
        // An explicit "detail" string wins over the name's default. This holds even for an empty
        // string, which makes the command plain.
        c.detail = o.value(QStringLiteral("detail")).toString(defaultDetail(c.name));
        for (const QJsonValue &g : o.value(QStringLiteral("groupBy")).toArray())
            c.groupBy << g.toString().toLower();
        c.sql = QString::fromUtf8(readFile(dir + QStringLiteral("/commands/") + c.name + QStringLiteral(".sql")))
                    .trimmed();
        r.addCommand(c);
    }
    for (const QJsonValue &v : doc.object().value(QStringLiteral("layouts")).toArray()) {
        const QJsonObject o = v.toObject();
        LayoutEntry l;
        l.name = o.value(QStringLiteral("name")).toString();
        // The prefix is stripped so that the layout's command matches the names the commands are
        // indexed by.
        l.command = commandName(o.value(QStringLiteral("command")).toString());
        l.source = readFile(dir + QStringLiteral("/layouts/") + l.name + QStringLiteral(".json"));
        r.addLayout(l);
    }
    // The note commands and layouts are composed from one design, not kept as files.
    NoteReports::compose(r);
    return r;
}

const CommandDef *Registry::command(const QString &name) const
{
    // Returns a pointer into the list, which adding entries later may move.
    const auto it = m_commandIndex.constFind(commandName(name));
    return it == m_commandIndex.cend() ? nullptr : &m_commands[*it];
}

const LayoutEntry *Registry::layout(const QString &name) const
{
    const auto it = m_layoutIndex.constFind(name);
    return it == m_layoutIndex.cend() ? nullptr : &m_layouts[*it];
}

void Registry::addCommand(const CommandDef &c)
{
    const auto it = m_commandIndex.constFind(c.name);
    if (it != m_commandIndex.cend()) {
        m_commands[*it] = c;
        return;
    }
    m_commandIndex.insert(c.name, int(m_commands.size()));
    m_commands << c;
}

void Registry::addLayout(const LayoutEntry &l)
{
    const auto it = m_layoutIndex.constFind(l.name);
    if (it != m_layoutIndex.cend()) {
        m_layouts[*it] = l;
        return;
    }
    m_layoutIndex.insert(l.name, int(m_layouts.size()));
    m_layouts << l;
}

} // namespace reports
