#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class Database;

// The journal lines the missing-account scan left in IMPORTAKUN, on screen and on file.
namespace AkunTidakAda {

struct Baris
{
    QVariant nomorJurnal, nomorAkun, debet, kredit; // NULL stays NULL
};

// The rows as the table holds them, for the list on screen.
QList<Baris> daftar(Database &db);

// The file's bytes: one record per row in account-number order,
// "akun","jurnal",debet,kredit with #NULL# for an empty field, CRLF, no header.
QByteArray isiFile(Database &db);

// Writes the records to the file, replacing its content (or adding to its end
// with append). The file is replaced whole or not at all. False with the reason
// when the file cannot be written; throws DbError when IMPORTAKUN cannot be read.
bool SimpanFileAkun(Database &db, const QString &path, bool append, QString *error = nullptr);

} // namespace AkunTidakAda
