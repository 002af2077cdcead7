#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

class Database;

// What the four ledger reports share: refusals before anything is written, progress,
// and the run that fills a work table and reads it for the report in one transaction.
namespace Ledger {

// Refused before anything was written: the message and title of a critical box, and the
// objectName of the field to correct when it is not the window's usual one.
class Refused : public std::runtime_error
{
public:
    Refused(const QString &text, const QString &title, const QString &field = QString());
    const QString &text() const { return m_text; }
    const QString &title() const { return m_title; }
    const QString &field() const { return m_field; }

private:
    QString m_text;
    QString m_title;
    QString m_field;
};

// Called with the progress bar's value after each step.
using StepFn = std::function<void(int)>;
// Reads the filled work table for the report; runs inside the run's transaction.
using ReadFn = std::function<void()>;

// The opening-balance table of the year; Refused ("Tahun 2006 tidak mempunyai tabel saldo;
// <report> tidak dapat dibuat", "Tahun Laporan") when the year has none.
QString yearTable(Database &db, int year, const QString &report);

// Inside the run's transaction, before anything is read: the run's lock between desktops,
// then the posting lock (YearBalances::waitForPosting; on SQLite the book's write lock), and
// on PostgreSQL no JIT (it compiles a run's large statements for longer than they take).
void lock(Database &db, const QString &key);

// "Per 31 March 2004": the title of the trial balance and the worksheet.
QString perDate(const QDate &date);

} // namespace Ledger
