#pragma once

#include "db/Money.h"
#include "db/RowEdit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;
struct JournalTables;

// A journal header as the journal window shows and saves it.
struct JournalHeader
{
    QString nomor;
    QDate tanggal;
    QString counterParty;
    QString keterangan;
    std::optional<Money> jumlah;
    QString terbilang = {}; // the amount in words of a voucher
    QVariant storedDate = {};             // the date as read, which a save checks the row against
    std::optional<Money> linesTotal = {}; // the debit total of its lines when it was read
};

struct JournalLine
{
    QString nomorakun;
    QString namaakun; // empty when the account is missing from the chart
    std::optional<Money> debet;
    std::optional<Money> kredit;
    // A line amount stored inexactly (a real in an older book) is never shown as a number; its
    // side is empty and `inexact` set. A save refuses the entry then (JournalTotals::inexact).
    bool inexactDebet = false;
    bool inexactKredit = false;
};

// Debit and credit sums of a journal's lines; empty when no line has that side.
struct JournalTotals
{
    std::optional<Money> debet;
    std::optional<Money> kredit;
    // The refusal, by name, of a line amount that is not a whole count: no sum is made then.
    std::optional<QString> inexact = std::nullopt;
    bool operator==(const JournalTotals &) const = default;
};

// Reading and writing journal headers of one kind. Every function throws DbError.
namespace JournalStore {

// The longest journal number the journal windows take.
constexpr int NumberLength = 20;

// The unposted journal with the earliest date over all years, or empty text.
QString firstUnposted(Database &db, const JournalTables &kind);

// The header of an unposted journal, with its lines' total; nothing when it is missing or posted.
// A total stored inexactly is read as none (the save refuses it by name).
std::optional<JournalHeader> unposted(Database &db, const JournalTables &kind, const QString &nomor);

// The lines stored under a number, accounts missing from the chart included.
QList<JournalLine> lines(Database &db, const JournalTables &kind, const QString &nomor);

// The exact sums of the lines, or, for a line amount that is not a whole count, the refusal.
JournalTotals totals(Database &db, const JournalTables &kind, const QString &nomor);

// The refusal of a save or print that meets the header's `jumlah` stored inexactly.
std::optional<QString> inexactTotal(Database &db, const JournalTables &kind, const QString &nomor,
                                    const QString &consequence);

// Inserts a new unposted header; number, counter-party and description are
// trimmed. A number already taken throws a DbError that isDuplicateKey().
void insert(Database &db, const JournalTables &kind, const JournalHeader &h, const QString &userId);

// Locks the header row of a saved entry being corrected until the transaction ends, before
// any of its lines is read or written (Database::lockRun gives the order); false when the
// entry is gone or, for a kind that posts, posted.
bool lockForCorrection(Database &db, const JournalTables &kind, const QString &nomor);

// Writes what the window changed of an unposted journal's header, found by its number as
// loaded: a column is written only when its shown value differs from `loaded`, and only while
// it still holds that value (Sql::RowEdit); the user is stamped when anything is written. Texts
// come as ui::textToSave gives them. `shown.jumlah` is the lines' total as the caller read them
// under the header's lock (lockForCorrection): see totalOf. Missing when no unposted journal has
// the number (deleted or posted meanwhile); Conflict when another desktop changed a column typed over.
Sql::RowEdit::Result update(Database &db, const JournalTables &kind, const JournalHeader &loaded,
                            const JournalHeader &shown, const QString &userId);

// Adds the date to a header's save when the shown day differs from the loaded one.
void dateOf(Sql::RowEdit &edit, const QString &column, const JournalHeader &loaded, const JournalHeader &shown);

// Adds `jumlah`, the lines' total, to a header's save when it differs from the stored one: as a
// change of its own once the lines differ from those loaded (`loaded.linesTotal`), otherwise
// only along with another change. Never refused over another desktop's total: the lines decide.
// The vouchers' save shares it; `number` is the header's key column.
void totalOf(Database &db, Sql::RowEdit &edit, const QString &table, const QString &number, const JournalHeader &loaded,
             const JournalHeader &shown);

// What a refused save names: "Jurnal Kas Masuk nomor 'KM/2004/01/001'".
QString rowName(const QString &caption, const QString &nomor);

// "KM/2004/01/": the kind's code, then year and month of the day; vouchers
// write the month without a leading zero ("KM/2004/1/").
enum class MonthDigits { Two, AsIs };
QString numberPrefix(const QString &code, const QDate &day, MonthDigits month = MonthDigits::Two);

} // namespace JournalStore
