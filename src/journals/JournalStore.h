#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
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
};

struct JournalLine
{
    QString nomorakun;
    QString namaakun; // empty when the account is missing from the chart
    std::optional<Money> debet;
    std::optional<Money> kredit;
};

// Debit and credit sums of a journal's lines; empty when no line has that side.
struct JournalTotals
{
    std::optional<Money> debet;
    std::optional<Money> kredit;
    bool operator==(const JournalTotals &) const = default;
};

// Reading and writing journal headers of one kind. Every function throws DbError.
namespace JournalStore {

// The longest journal number the journal windows take.
constexpr int NumberLength = 20;

// The unposted journal with the earliest date over all years, or empty text.
QString firstUnposted(Database &db, const JournalTables &kind);

// The header of an unposted journal; nothing when it is missing or posted.
std::optional<JournalHeader> unposted(Database &db, const JournalTables &kind, const QString &nomor);

// The lines stored under a number, accounts missing from the chart included.
QList<JournalLine> lines(Database &db, const JournalTables &kind, const QString &nomor);

JournalTotals totals(Database &db, const JournalTables &kind, const QString &nomor);

// Inserts a new unposted header; number, counter-party and description are
// trimmed. A number already taken throws a DbError that isDuplicateKey().
void insert(Database &db, const JournalTables &kind, const JournalHeader &h, const QString &userId);

// Locks the header row of a saved entry being corrected until the transaction ends, before
// any of its lines is read or written (Database::lockRun gives the order); false when the
// entry is gone or, for a kind that posts, posted.
bool lockForCorrection(Database &db, const JournalTables &kind, const QString &nomor);

// Rewrites date, counter-party, description, total and user of an unposted journal: a text
// equal to the stored one stays as stored, byte for byte, another is trimmed; false when no
// unposted journal has the number (deleted or posted meanwhile).
bool update(Database &db, const JournalTables &kind, const JournalHeader &h, const QString &userId);

// "KM/2004/01/": the kind's code, then year and month of the day; vouchers
// write the month without a leading zero ("KM/2004/1/").
enum class MonthDigits { Two, AsIs };
QString numberPrefix(const QString &code, const QDate &day, MonthDigits month = MonthDigits::Two);

} // namespace JournalStore
