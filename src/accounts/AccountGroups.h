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
// Writes the columns in which `shown` differs from the group as the window loaded it (found by the
// code it loaded), each only while it still holds what was loaded; a typed text is stored trimmed.
// Throws DbError naming the group when it is gone, or when a column typed over was changed on
// another desktop meanwhile (saying Batal shows the change); nothing is written then.
void change(Database &db, const AccountGroup &loaded, const AccountGroup &shown);
bool remove(Database &db, const QString &kelompokakun);

} // namespace AccountGroups
