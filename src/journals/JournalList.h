#pragma once

#include "journals/JournalKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

class Database;
class Dialect;

// What the journal lists show and find. Every function that reads throws DbError.
namespace JournalList {

// The list window's own look, per kind.
struct Design
{
    QString caption;      // "Daftar Jurnal Kas Masuk"
    QString grid;         // "DaftarKas": objectName of the grid
    QString partyCaption; // "Diterima Dari": caption of the third column
    QString dateFormat;   // "dd MMMM yyyy": how the second column shows the date
};
const Design &design(const JournalKind &kind);

// Everything one list window is told: its name and look, the table it lists (the
// third column is the table's counter-party column), the record label's two
// texts and the hand-over that receives the pick.
struct Spec
{
    QString name; // objectName: "DaftarKasMasuk", "DaftarVoucherKasMasuk"
    Design look;
    const JournalTables *tables = nullptr;
    modMarvesta::Kind handOver = modMarvesta::Kind::KasMasuk;
    QString recordTotal = QStringLiteral("Total record: ");
    QString recordCurrent = QStringLiteral(", current record: ");

    static Spec of(const JournalKind &kind);
};

enum class Order { Nomor, Tanggal };
enum class SearchBy { Nomor, Tanggal };

// The rows of a list: number, date and counter-party of each journal. The texts
// sit in two flat buffers, not in a string per cell, so that reading, sorting and
// dropping a list of a whole year's journals stay in step with its length.
class Rows
{
public:
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QString nomor(qsizetype row) const { return text(m_numbers, m_entries[row].nomor).toString(); }
    QDate tanggal(qsizetype row) const { return m_entries[row].tanggal; }
    QString counterParty(qsizetype row) const { return text(m_parties, m_entries[row].counterParty).toString(); }

    void append(QStringView nomor, QDate tanggal, QStringView counterParty);
    // By number, or by date then number; numbers in the order of the databases'
    // text columns (code points). Rows equal in the keys keep the order they came in.
    void sort(Order order);

private:
    struct Span
    {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    struct Entry
    {
        Span nomor;
        Span counterParty;
        QDate tanggal;
    };
    static QStringView text(const QString &buffer, Span s) { return QStringView(buffer).sliced(s.at, s.size); }
    static Span put(QString &buffer, QStringView s);

    QList<Entry> m_entries;
    QString m_numbers;
    QString m_parties;
};

// The kind's unposted journals in the chosen order.
Rows unposted(Database &db, const JournalTables &kind, Order order);

// Every journal of the kind, posted or not, whose number or date text begins
// with the typed text (case-insensitive; '%' and '_' act as wildcards), in number order.
Rows search(Database &db, const JournalTables &kind, SearchBy by, const QString &typed);

// The text a date is searched by: "Jan 15 2004 12:00AM", " 5" for days 1 to 9.
QString dateText(const QDate &d);
// The same text built in SQL from a date column, alike on both databases.
QString dateTextSql(const Dialect &d, const QString &column);

} // namespace JournalList
