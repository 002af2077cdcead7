#pragma once

#include <QString>

// Start of the program: the splash window and the shared connection.
namespace Startup {

// Shows the splash window and opens the connection; the splash opens the sign-in. A start that
// waits for another desktop's opening of the book says so after a moment and can be stopped. A
// failed opening shows one box and ends the program (FrmMain::endProgram); a stopped one, none.
void Main();

// Opens the "Akuntansi" data source. On failure shows "Database Failed" and
// returns false; start-up goes on. A book refused to this program (open in another
// program, or read-only) shows nothing here: the sign-in reports it once and ends.
bool BukaKoneksi();

// Opens the data source when it is not open yet; the cause when that fails.
bool ensureConnection(QString *cause);

} // namespace Startup
