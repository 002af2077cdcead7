/*
 * Finds the system-information program from two settings entries and starts it detached, with no
 * arguments and its own folder as working folder. A launcher installed by a test takes the place
 * of the real start.
 */
#include "shell/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace SystemInfo {

namespace {

Launcher &launcher()
{
    // An empty std::function by default, which start treats as "use QProcess".
    static Launcher l;
    return l;
}

// A relative path would depend on the folder the program happens to run in.
bool runnable(const QString &path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

} // namespace

QString pathKey()
{
    return QStringLiteral("SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH");
}

QString locationKey()
{
    return QStringLiteral("SOFTWARE/Microsoft/Shared Tools Location/MSINFO");
}

QString programFileName()
{
    return QStringLiteral("MSINFO32.EXE");
}

QString findProgram(const QSettings &settings)
{
    // A present first entry decides alone: if its path cannot run, the result is empty even when
    // the second entry names a usable folder.
    if (settings.contains(pathKey())) {
        const QString path = settings.value(pathKey()).toString().trimmed();
        return runnable(path) ? QDir::cleanPath(path) : QString();
    }
    if (settings.contains(locationKey())) {
        const QString folder = settings.value(locationKey()).toString().trimmed();
        if (folder.isEmpty())
            return {};
        // For example, folder "C:/Tools" gives "C:/Tools/MSINFO32.EXE", which must still pass
        // runnable before it is returned.
        const QString path = QDir(folder).filePath(programFileName());
        return runnable(path) ? QDir::cleanPath(path) : QString();
    }
    return {};
}

bool start(const QSettings &settings)
{
    const QString program = findProgram(settings);
    if (program.isEmpty())
        return false;
    if (launcher())
        return launcher()(program);
    // The working folder is the program's own folder, so the result does not depend on where this
    // program was started.
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

void setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

} // namespace SystemInfo
