#include "journals/JournalList.h"

#include "db/Database.h"
#include "db/Dates.h"

#include <QSqlQuery>

namespace JournalList {

namespace {

const char *const Abbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QList<Row> read(QSqlQuery &q)
{
    QList<Row> out;
    while (q.next())
        out << Row{q.value(0).toString(), Dates::fromSql(q.value(1)), q.value(2).toString()};
    return out;
}

QString columns(const JournalTables &kind)
{
    return QStringLiteral("%1, %2, %3").arg(kind.number, kind.date, kind.counterParty);
}

} // namespace

const Design &design(const JournalKind &kind)
{
    static const QList<Design> designs{
        {QStringLiteral("Daftar Jurnal Kas Masuk"), QStringLiteral("DaftarKas"), QStringLiteral("Diterima Dari"),
         QStringLiteral("dd MMMM yyyy")},
        {QStringLiteral("Daftar Jurnal Kas Keluar"), QStringLiteral("DaftarKas"), QStringLiteral("Dibayar kepada"),
         QStringLiteral("dd MMMM yyyy")},
        {QStringLiteral("Daftar Jurnal Bank Masuk"), QStringLiteral("DaftarBank"), QStringLiteral("Diterima Dari"),
         QStringLiteral("d MMMM yyyy")},
        {QStringLiteral("Daftar Jurnal Bank Keluar"), QStringLiteral("DaftarBank"), QStringLiteral("Dibayar kepada"),
         QStringLiteral("dd MMMM yyyy")},
        {QStringLiteral("Mencetak Daftar Jurnal Memorial"), QStringLiteral("DaftarJurnal"),
         QStringLiteral("Dibuat oleh"), QStringLiteral("d MMMM yyyy")},
        {QStringLiteral("Daftar Jurnal Penyesuaian"), QStringLiteral("DaftarJurnal"), QStringLiteral("Dibuat oleh"),
         QStringLiteral("d MMMM yyyy")},
    };
    const int i = int(&kind - JournalKind::all().constData());
    Q_ASSERT(i >= 0 && i < designs.size());
    return designs[i];
}

Spec Spec::of(const JournalKind &kind)
{
    return {kind.listWindow, design(kind), kind.tables, kind.handOver};
}

QList<Row> unposted(Database &db, const JournalTables &kind, Order order)
{
    // The number breaks ties between journals of one day, so both databases agree.
    const QString by = order == Order::Nomor ? kind.number : QStringLiteral("%1, %2").arg(kind.date, kind.number);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE posting = 0 ORDER BY %3").arg(columns(kind), kind.header, by));
    return read(q);
}

QList<Row> search(Database &db, const JournalTables &kind, SearchBy by, const QString &typed)
{
    const Dialect &d = db.dialect();
    const QString subject = by == SearchBy::Nomor ? kind.number : dateTextSql(d, kind.date);
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE %4 ORDER BY %5")
                              .arg(columns(kind), kind.header, d.lower(subject), d.lower(QStringLiteral("?")),
                                   kind.number),
                          {typed + QLatin1Char('%')});
    return read(q);
}

QString dateText(const QDate &d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1 %2 %3 12:00AM")
        .arg(QLatin1String(Abbreviations[d.month() - 1]))
        .arg(d.day(), 2)
        .arg(d.year());
}

QString dateTextSql(const Dialect &d, const QString &column)
{
    QString month = QStringLiteral("CASE %1").arg(d.month(column));
    for (int m = 0; m < 12; ++m)
        month += QStringLiteral(" WHEN %1 THEN '%2'").arg(m + 1).arg(QLatin1String(Abbreviations[m]));
    month += QStringLiteral(" END");
    const QString day = d.day(column);
    return QStringLiteral("(%1 || ' ' || CASE WHEN %2 < 10 THEN ' ' ELSE '' END || CAST(%2 AS VARCHAR(2)) || ' ' || "
                          "CAST(%3 AS VARCHAR(4)) || ' 12:00AM')")
        .arg(month, day, d.year(column));
}

} // namespace JournalList
