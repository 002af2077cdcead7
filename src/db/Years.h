#pragma once

#include <QStringList>

// The bookkeeping years the system is built for: one balance table pair per year.
namespace Years {
constexpr int First = 2001;
constexpr int Last = 2005;
constexpr int FirstClosing = 2000; // one closing-balance table precedes the first year

inline bool isSystemYear(int y) { return y >= First && y <= Last; }
inline QStringList all()
{
    QStringList out;
    for (int y = First; y <= Last; ++y)
        out << QString::number(y);
    return out;
}
} // namespace Years
