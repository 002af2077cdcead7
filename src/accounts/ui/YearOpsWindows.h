#pragma once

// Registers the conversion, period-closing and missing-account windows.
void registerYearOpsWindows();
