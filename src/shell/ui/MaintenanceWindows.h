#pragma once

// Registers the maintenance and chart-reload windows with the main window's dispatch.
void registerMaintenanceWindows();
