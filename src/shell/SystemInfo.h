#pragma once

#include <QString>
#include <functional>

class QSettings;

// Finds the system-information program through two entries of the program's
// settings (registry-style key paths; Linux has no registry to ask).
// Only a program that exists and can run is ever started, with no arguments.
namespace SystemInfo {

// "<key path>/<value name>" as QSettings keys.
QString pathKey();     // SOFTWARE/Microsoft/Shared Tools/MSINFO, value PATH
QString locationKey(); // SOFTWARE/Microsoft/Shared Tools Location, value MSINFO
QString programFileName();

// The program to start, or empty when the settings name none that can run.
// The first entry, when present, decides alone; the folder of the second is
// looked at only when the first is missing.
QString findProgram(const QSettings &settings);

// Starts the program found in the settings; false when nothing was started.
bool start(const QSettings &settings);

using Launcher = std::function<bool(const QString &program)>;
// Test seam: an empty launcher restores the real start of a detached process.
void setLauncher(Launcher launcher);

} // namespace SystemInfo
