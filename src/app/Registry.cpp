#include "app/Registry.h"

#include "posting/ui/PostingWindows.h"
#include "shell/ui/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerPostingWindows();
}
