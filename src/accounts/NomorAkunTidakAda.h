#pragma once

#include <QByteArray>
#include <QString>

class Database;

// The text file of the journal lines the missing-account scan left in IMPORTAKUN.
namespace AkunTidakAda {

// The file's bytes: one record per row in account-number order,
// "akun","jurnal",debet,kredit with #NULL# for an empty field, CRLF, no header.
QByteArray isiFile(Database &db);

// Writes the records to the file, replacing its content (or adding to its end with append),
// through the program's one file writer: the file is replaced whole or not at all, and a pipe,
// a device or a link another user planted is refused. Throws FileError when the file cannot
// be written, DbError when IMPORTAKUN cannot be read.
void SimpanFileAkun(Database &db, const QString &path, bool append);

} // namespace AkunTidakAda
