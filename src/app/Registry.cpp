#include "app/Registry.h"

#include "accounts/ui/AccountsWindows.h"
#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerAccountsWindows();
}
