#include "app/Registry.h"

#include "reports/ui/ReportWindows.h"
#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerReports();
}
