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
void change(Database &db, const AccountGroup &g); // found by code; the code never changes
bool remove(Database &db, const QString &kelompokakun);

} // namespace AccountGroups
