#pragma once

#include <QByteArray>
#include <QString>

class Database;

// The text file of the journal lines the missing-account scan left in IMPORTAKUN.
namespace AkunTidakAda {

// The file's bytes: one record per row in account-number order,
// "akun","jurnal",debet,kredit with #NULL# for an empty field, CRLF, no header.
QByteArray isiFile(Database &db);

// Writes the records to the file, replacing its content (or adding to its end
// with append). The file is replaced whole or not at all. False with the reason
// when the file cannot be written; throws DbError when IMPORTAKUN cannot be read.
bool SimpanFileAkun(Database &db, const QString &path, bool append, QString *error = nullptr);

} // namespace AkunTidakAda
