#pragma once

// Registers the chart, the picker, the account groups and the ten balance editors.
void registerAccountsWindows();
