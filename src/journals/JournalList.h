#pragma once

#include "journals/JournalKind.h"

#include <QDate>
#include <QList>
#include <QString>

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

struct Row
{
    QString nomor;
    QDate tanggal;
    QString counterParty;
};

enum class Order { Nomor, Tanggal };
enum class SearchBy { Nomor, Tanggal };

// The kind's unposted journals in the chosen order.
QList<Row> unposted(Database &db, const JournalTables &kind, Order order);

// Every journal of the kind, posted or not, whose number or date text begins
// with the typed text (case-insensitive; '%' and '_' act as wildcards), in number order.
QList<Row> search(Database &db, const JournalTables &kind, SearchBy by, const QString &typed);

// The text a date is searched by: "Jan 15 2004 12:00AM", " 5" for days 1 to 9.
QString dateText(const QDate &d);
// The same text built in SQL from a date column, alike on both databases.
QString dateTextSql(const Dialect &d, const QString &column);

} // namespace JournalList
