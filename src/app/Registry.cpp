#include "app/Registry.h"

#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
}
