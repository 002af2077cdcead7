#pragma once

#include "db/MessageError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Vouchers made from journals. For each chosen voucher kind, every journal of the matching
// journal kind whose number is no voucher number yet becomes a voucher with the same
// number, date, description, counter-party and amount, and that journal's lines (all ten
// columns) become its lines. Vouchers that exist keep their header and their lines; lines
// without a journal header and adjusting journals are never copied. A journal whose number
// another desktop is typing a new voucher under is left for later, with that voucher's
// lines; lines left under a new voucher's number by a voucher never saved are removed.
//
// One transaction for all chosen kinds, under the voucher lock that the voucher-year
// deletion shares: all of it or none.
namespace VoucherImport {

QString lockKey(); // "vouchers"

// Per voucher kind, in VoucherKinds order (Kas Masuk .. Memorial).
struct KindText
{
    QString checkBox;  // ckKasMasuk
    QString caption;   // "Jurnal Kas Masuk"
    QString status;    // "Impor voucher from Jurnal Kas Masuk..."
    int progress;      // the progress bar's value once the kind is counted
    QString countLine; // "Total Voucher Kas Masuk   : ", 28 characters
};
const QList<KindText> &kinds();

// value: the progress bar's value; status: the status text.
using ProgressFn = std::function<void(int value, const QString &status)>;

struct Outcome
{
    QList<int> counts; // vouchers made per kind, in VoucherKinds order (0 for a kind not chosen)
    QStringList busy;  // numbers not made, as another desktop is typing a voucher under them
};

// A journal to copy holds an amount (its header's total, or one of its lines' money columns)
// that is no whole count of 1/10000; the text names the journal, the table and the column.
class Refused : public MessageError
{
public:
    using MessageError::MessageError;
};

// Makes the vouchers of the chosen kinds (flags in VoucherKinds order). Throws Refused or
// DbError; then nothing is written.
Outcome run(Database &db, const QList<bool> &chosen, const ProgressFn &progress = {});

// The seven-line summary of a run, and a line naming the numbers left for later.
QString summary(const Outcome &outcome);

} // namespace VoucherImport
