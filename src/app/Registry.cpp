#include "app/Registry.h"

#include "journals/ui/JournalWindows.h"
#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerJournalWindows();
}
