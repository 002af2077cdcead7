#pragma once

// Registers the two notes print windows with the main window:
// CetakPenjelasanNeraca and CetakPenjelasanHasilUsaha, shown modally and directly.
void registerNotesWindows();
