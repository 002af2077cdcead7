#pragma once

#include "db/RowEdit.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The password policy: the SECURITY row 'high'. It is read where it is used, so
// a saved policy applies at once.
struct SecurityPolicy
{
    // The characters every password box takes, where a password is set and
    // where it is used, so that what is typed in one is what the other compares.
    static constexpr int BoxLength = 16;

    int expired = 0;        // days a saved password stays valid; 0: no expiry
    int maximumTries = 3;   // presses of the login's OK that run a check
    int minimumLength = 4;
    int maximumLength = 16;
    int cycleDay = 0;
    int timeout = 0;

    // Empty when the trimmed password's length in characters lies within the
    // policy; otherwise the message (titled LengthTitle).
    QString lengthMessage(const QString &password) const;
    static constexpr const char *LengthTitle = "Panjang Password";

    // Empty when the password neither begins nor ends with a blank (blanks inside
    // belong to it) and holds no half character; otherwise the message, titled
    // BlankTitle. A password is stored and compared as typed (composed), so such
    // blanks could never be typed again with certainty, and half a character
    // could not be stored at all.
    static QString blankEdgeMessage(const QString &password);
    static constexpr const char *BlankTitle = "Password";
};

namespace PolicyStore {

// Creates the row 'high' with the defaults above when it is missing. Two
// desktops doing it at once leave one row.
void ensure(Database &db);

// The policy; a NULL or 0 tries, minimum or maximum counts as its default.
SecurityPolicy load(Database &db);

// The six stored values in the window's order (expired, tries, minimum,
// maximum, cycle day, time-out); NULL stays NULL, no row gives six NULLs.
QVariantList stored(Database &db);

// The settings window's boxes, in the window's order.
extern const char *const Captions[6];

// The settings window's checks on its six box texts, in the same order. Empty
// when they may be saved; otherwise the message, with its title, and in *box the
// box to correct.
QString validate(const QStringList &texts, QString *title, int *box = nullptr);

// Writes the six values as whole numbers (creating the row when missing). Throws DbError.
void save(Database &db, const QList<int> &values);

// The settings window's save: writes only the values that differ from `loaded` (as stored()
// gave them), each while it still holds the loaded value (Sql::RowEdit); Conflict, nothing
// written, when another desktop changed one of them meanwhile. Without the row it is made
// with the six values (Conflict when another desktop made it meanwhile). Throws DbError.
Sql::RowEdit::Result save(Database &db, const QVariantList &loaded, const QList<int> &values);

} // namespace PolicyStore
