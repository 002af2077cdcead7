#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// An account group (KELOMPOKAKUN): a named range of account numbers.
struct AccountGroup
{
    QString kelompokakun;
    QString keterangan;
    QString akundari;
    QString akunsampai;
    QString standarsaldo;
    QString jenisakun;
};

namespace AccountGroups {

QList<AccountGroup> list(Database &db); // by code, in text order
QStringList codes(Database &db);        // the codes that are not NULL, by code

// Code, description and range are stored trimmed. Throw DbError
// (isDuplicateKey() for a code that exists already).
void add(Database &db, const AccountGroup &g);
// The group whose code is g.kelompokakun, as given (the code never changes): a text as stored
// stays byte for byte, another is stored trimmed. Throws DbError when no row was changed.
void change(Database &db, const AccountGroup &g);
bool remove(Database &db, const QString &kelompokakun);

} // namespace AccountGroups
