#include "statements/ui/StatementWindows.h"

#include "statements/ui/StatementWindow.h"
#include "ui/WindowRegistry.h"

// Registers one factory for each member in StatementWindowKind::all(), under the member's name.
// The captured pointer refers to a static description, so it outlives every window built from it.
void registerStatementWindows()
{
    for (const StatementWindowKind *k : StatementWindowKind::all())
        ui::registerWindow(k->name, [k](QWidget *parent) { return new StatementWindow(*k, parent); });
}
