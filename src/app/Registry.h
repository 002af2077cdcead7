#pragma once

// Registers every feature window under its name, so the main window can open it.
void registerAllWindows();
