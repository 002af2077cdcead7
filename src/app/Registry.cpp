#include "app/Registry.h"

#include "accounts/ui/YearOpsWindows.h"
#include "journals/ui/JournalListWindows.h"
#include "journals/ui/JournalWindows.h"
#include "shell/ui/MaintenanceWindows.h"
#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerMaintenanceWindows();
    registerYearOpsWindows();
    registerJournalWindows();
    registerJournalListWindows();
}
