#pragma once

// Registers the windows of the shell with the main window's dispatch.
void registerShellWindows();
