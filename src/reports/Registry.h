#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

enum class ParamType { DateTime, Boolean, Text };

struct ParamDef
{
    ParamType type = ParamType::Text;
    int length = 0; // declared length of a text parameter
};

// A named command: SQL text with positional '?' parameters. A grouped command
// runs its inner SELECT and is grouped in C++ by its group columns.
struct CommandDef
{
    QString name;        // as the layouts name it, without "DataEnv."
    QList<ParamDef> params;
    QString detail;      // the inner level's name; empty for a plain command
    QStringList groupBy; // group columns of a grouped command
    QString sql;         // empty until the command's text is supplied

    bool isGrouped() const { return !detail.isEmpty(); }
};

struct LayoutEntry
{
    QString name;
    QString command;    // empty when the layout is bound to no command
    QByteArray source;  // the layout's JSON; empty until the layout's file is supplied
};

// Every named command and layout. Read from the embedded registry file; the SQL
// text of a command is the file commands/<name>.sql and the content of a layout
// layouts/<name>.json beside it.
class Registry
{
public:
    // Throws ReportError when the registry file is missing or malformed.
    static Registry load(const QString &resourceDir = QStringLiteral(":/reports"));

    const CommandDef *command(const QString &name) const;
    const LayoutEntry *layout(const QString &name) const;
    const QList<CommandDef> &commands() const { return m_commands; }
    const QList<LayoutEntry> &layouts() const { return m_layouts; }

    // Adds or replaces an entry (tests, and layouts built at run time).
    void addCommand(const CommandDef &c);
    void addLayout(const LayoutEntry &l);

private:
    QList<CommandDef> m_commands;
    QList<LayoutEntry> m_layouts;
    QHash<QString, int> m_commandIndex;
    QHash<QString, int> m_layoutIndex;
};

// Strips an optional "DataEnv." prefix.
QString commandName(const QString &name);

} // namespace reports
