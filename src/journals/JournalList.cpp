#include "journals/JournalList.h"

#include "db/Database.h"
#include "db/Dates.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstring>

namespace JournalList {

namespace {

const char *const Abbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Rows read(QSqlQuery &q)
{
    Rows out;
    while (q.next())
        out.append(q.value(0).toString(), Dates::fromSql(q.value(1)), q.value(2).toString());
    return out;
}

// UTF-16 units in code point order, which is the byte order of UTF-8: surrogates
// sort after the rest of the basic plane.
int codePointRank(char16_t u)
{
    if (u >= 0xE000)
        return u - 0x800;
    if (u >= 0xD800)
        return u + 0x2000;
    return u;
}

// The order of the text columns of both databases (bytes of UTF-8). Only the
// first unit that differs needs its rank; the numbers of one book share long
// beginnings ("KM/2004/..."), so the equal part is passed over four units at a time.
bool byteLess(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    qsizetype i = 0;
    while (i + 4 <= n && std::memcmp(x + i, y + i, 4 * sizeof(char16_t)) == 0)
        i += 4;
    while (i < n && x[i] == y[i])
        ++i;
    if (i == n)
        return a.size() < b.size();
    return codePointRank(x[i]) < codePointRank(y[i]);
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

Rows::Span Rows::put(QString &buffer, QStringView s)
{
    const Span span{buffer.size(), s.size()};
    buffer.append(s);
    return span;
}

void Rows::append(QStringView nomor, QDate tanggal, QStringView counterParty)
{
    m_entries.append({put(m_numbers, nomor), put(m_parties, counterParty), tanggal});
}

// The rows come in table order and are sorted here: ordering by number in SQL
// makes SQLite walk the key index with a table look-up per row, and makes
// PostgreSQL's sort spill to disk once the list outgrows its sort memory; both
// grow much faster than the list. The order is Dialect::dateThenNumber's: a missing
// date first, numbers by code point, so the list's first row is the window's first journal.
void Rows::sort(Order order)
{
    const auto nomorLess = [this](const Entry &a, const Entry &b) {
        return byteLess(text(m_numbers, a.nomor), text(m_numbers, b.nomor));
    };
    if (order == Order::Nomor) {
        std::stable_sort(m_entries.begin(), m_entries.end(), nomorLess);
        return;
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.tanggal != b.tanggal)
            return a.tanggal < b.tanggal;
        return nomorLess(a, b);
    });
}

Rows unposted(Database &db, const JournalTables &kind, Order order)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE posting = 0").arg(columns(kind), kind.header));
    Rows rows = read(q);
    rows.sort(order);
    return rows;
}

Rows search(Database &db, const JournalTables &kind, SearchBy by, const QString &typed)
{
    const Dialect &d = db.dialect();
    const QString subject = by == SearchBy::Nomor ? kind.number : dateTextSql(d, kind.date);
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE %4")
                              .arg(columns(kind), kind.header, d.lower(subject), d.lower(QStringLiteral("?"))),
                          {typed + QLatin1Char('%')});
    Rows rows = read(q);
    rows.sort(Order::Nomor);
    return rows;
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
