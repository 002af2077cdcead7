#pragma once

#include "reports/Layout.h"
#include "reports/PageList.h"
#include "reports/Registry.h"
#include "reports/ResultSet.h"

#include <QDateTime>

namespace reports {

struct RenderContext
{
    QString title;        // printed by "%i" labels
    QDateTime printedAt;  // printed by "%d" "%D" "%t" "%T"
};

// Lays a layout out over a command's rows into a page list. The result set may be
// null for a layout bound to no command; its bound fields then print nothing.
// Throws ReportError when the layout names a column the rows do not have.
PageList layOut(const Layout &layout, const ResultSet *rows, const CommandDef *command, const RenderContext &context);

// The sheet a layout prints on: A4, turned when the report is wider than portrait A4.
QSize sheetSize(const Layout &layout);

} // namespace reports
