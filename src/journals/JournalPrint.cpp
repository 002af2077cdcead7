/*
 * Gives the print dialog its look per kind, turns a date range or a month into a titled period,
 * and prepares a period's journals for printing. printRefusal (or entryPrintRefusal for a single
 * voucher) looks for the first amount stored inexactly among what the print shows.
 * fillForeignCurrency then writes line rates and dollar amounts into the headers. The period's
 * from, to and posting flag select the headers in every query here.
 */
#include "journals/JournalPrint.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/ExactMoney.h"
#include "db/Transaction.h"
#include "shell/modMarvesta.h"

namespace JournalPrint {

const Design &design(const JournalKind &kind)
{
    static const QList<Design> designs{
        {QStringLiteral("Mencetak Jurnal Kas Masuk"), false, true, true},
        {QStringLiteral("Mencetak Jurnal Kas Keluar"), true, false, false},
        {QStringLiteral("Mencetak Jurnal  Bank Masuk"), true, false, false},
        {QStringLiteral("Mencetak Jurnal Bank Keluar"), true, true, false},
        {QStringLiteral("Mencetak Jurnal Memorial"), true, false, false},
        {QStringLiteral("Mencetak Jurnal Penyesuaian"), true, false, false},
    };
    // The kind's position in JournalKind::all() picks its design, so this list must follow that
    // order, and kind must be an element of that array.
    const int i = int(&kind - JournalKind::all().constData());
    Q_ASSERT(i >= 0 && i < designs.size());
    return designs[i];
}

std::optional<Period> range(const QDate &from, const QDate &to)
{
    // An invalid day or a range spanning two years gives nothing; from is not compared with to.
    if (!from.isValid() || !to.isValid() || from.year() != to.year())
        return std::nullopt;
    return Period{from, to, QStringLiteral("Periode: %1 - %2").arg(Dates::reportDate(from), Dates::reportDate(to))};
}

Period month(int month, int year)
{
    const QDate first(year, month, 1);
    // month is 1-based: it is the QDate month and, minus one, the index into monthNames().
    return Period{first, QDate(year, month, modMarvesta::JumlahHari(month, year)),
                  QStringLiteral("Periode: %1 %2").arg(Dates::monthNames().value(month - 1)).arg(year)};
}

namespace {

const QString Unprintable = QStringLiteral("laporan tidak dapat dicetak");

} // namespace

std::optional<QString> printRefusal(Database &db, const JournalTables &kind, const Period &period, bool posted)
{
    // The bound values follow the placeholders: from, to, then 1 for posted or 0 for unposted.
    const QString headers = QStringLiteral("%1 >= ? AND %1 <= ? AND posting = ?").arg(kind.date);
    const QVariantList values{Sql::date(period.from), Sql::date(period.to), posted ? 1 : 0};
    // Lines are tied to the period through their number, because only the header carries the date
    // and posting flag.
    const QString ofHeaders =
        QStringLiteral("%1 IN (SELECT %1 FROM %2 WHERE %3)").arg(kind.number, kind.header, headers);
    if (auto refused =
            ExactMoney::entryRefusal(db, kind.lines, kind.number, {QStringLiteral("debet"), QStringLiteral("kredit")},
                                     Unprintable, ofHeaders, values))
        return refused;
    // Only lines with both dolar and kurs are checked on those columns: the same lines
    // fillForeignCurrency copies from.
    if (auto refused = ExactMoney::entryRefusal(
            db, kind.lines, kind.number, {QStringLiteral("dolar"), QStringLiteral("kurs")}, Unprintable,
            ofHeaders + QStringLiteral(" AND dolar IS NOT NULL AND kurs IS NOT NULL"), values))
        return refused;
    // The headers' own kurs and jumlahus are checked last, against the header table under the
    // header conditions.
    return ExactMoney::entryRefusal(db, kind.header, kind.number, {QStringLiteral("kurs"), QStringLiteral("jumlahus")},
                                    Unprintable, headers, values, false);
}

std::optional<QString> entryPrintRefusal(Database &db, const JournalTables &kind, const QString &nomor)
{
    const QString one = kind.number + QStringLiteral(" = ?");
    // The voucher's total is checked before its lines, so an inexact total is named first.
    if (auto refused = ExactMoney::entryRefusal(db, kind.header, kind.number, {QStringLiteral("jumlah")}, Unprintable,
                                                one, {nomor}, false))
        return refused;
    return ExactMoney::entryRefusal(db, kind.lines, kind.number, {QStringLiteral("debet"), QStringLiteral("kredit")},
                                    Unprintable, one, {nomor});
}

void fillForeignCurrency(Database &db, const JournalTables &kind, const Period &period, bool posted)
{
    const QString foreignLines =
        QStringLiteral("FROM %1 d WHERE d.nomorjurnal = %2.nomorjurnal AND d.dolar IS NOT NULL AND d.kurs IS NOT NULL")
            .arg(kind.lines, kind.header);
    // Both subqueries order the same way, so kurs and jumlahus come from one line. For example,
    // lines on accounts 1200 and 1100 give 1100's values, and two 1100 lines with 10 and 20
    // dollars give the 20-dollar line's.
    const QString first = QStringLiteral("(SELECT d.%1 %2 ORDER BY d.nomorakun, d.dolar DESC, d.kurs DESC LIMIT 1)");
    Transaction tx(db);
    // EXISTS keeps headers without foreign-currency lines out of the update; otherwise the empty
    // subqueries would set their kurs and jumlahus to NULL.
    db.exec(QStringLiteral("UPDATE %1 SET kurs = %2, jumlahus = %3 WHERE tanggaljurnal >= ? AND tanggaljurnal <= ? "
                           "AND posting = ? AND EXISTS (SELECT 1 %4)")
                .arg(kind.header, first.arg(QStringLiteral("kurs"), foreignLines),
                     first.arg(QStringLiteral("dolar"), foreignLines), foreignLines),
            {Sql::date(period.from), Sql::date(period.to), posted ? 1 : 0});
    tx.commit();
}

} // namespace JournalPrint
