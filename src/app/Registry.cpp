#include "app/Registry.h"

#include "accounts/ui/AccountsWindows.h"
#include "accounts/ui/YearOpsWindows.h"
#include "journals/ui/JournalListWindows.h"
#include "journals/ui/JournalWindows.h"
#include "reports/ui/ReportWindows.h"
#include "shell/ui/MaintenanceWindows.h"
#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerReports();
    registerMaintenanceWindows();
    registerAccountsWindows();
    registerYearOpsWindows();
    registerJournalWindows();
    registerJournalListWindows();
}
