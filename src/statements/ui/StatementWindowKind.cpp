/*
 * Builds the CetakNeraca and CetakAktivaBersih members of the statement window family and the
 * values every member derives from its fields. member() fills the fields these two share. Each
 * accessor then adds its own posting strings to a copy held in a function-local static, so it is
 * built on the first call and every later call returns the same object. The window reads layouts
 * and titles only through oneColumnLayout, title and twoColumnLayoutFor.
 */
#include "statements/ui/StatementWindowKind.h"

#include "db/Dates.h"
#include "statements/StatementRun.h"

namespace {

// The option tooltips name the statement.
QString tooltip(const QString &statement, bool two)
{
    return two ? QStringLiteral("Menampilkan %1 dengan format dua kolom (dua tanggal laporan)").arg(statement)
               : QStringLiteral("Menampilkan %1 dengan format satu kolom (satu tanggal laporan)").arg(statement);
}

StatementWindowKind member(const char *name, const char *caption, const char *statement, bool programWide,
                           const char *reportFile, const char *twoColumnLayout, const StatementRun::Kind &(*run)())
{
    StatementWindowKind k;
    k.name = QString::fromLatin1(name);
    k.caption = QString::fromLatin1(caption);
    k.frame1 = QStringLiteral("Per Tanggal (yang lalu)");
    k.frame2 = QStringLiteral("Per Tanggal (berjalan)");
    k.tooltipSatu = tooltip(QString::fromLatin1(statement), false);
    k.tooltipDua = tooltip(QString::fromLatin1(statement), true);
    k.programWideDates = programWide;
    k.reportFile = QString::fromLatin1(reportFile);
    k.twoColumnLayout = QString::fromLatin1(twoColumnLayout);
    k.titlePrefix = QStringLiteral("Per ");
    k.run = run;
    return k;
}

} // namespace

QString StatementWindowKind::oneColumnLayout() const
{
    QString base = reportFile;
    // Removes every occurrence of ".rpt", not only a trailing one: "rptNeraca.rpt" gives
    // "rptNeraca", and the result is "rptNeracaSatuKolom".
    base.remove(QStringLiteral(".rpt"));
    return base + QStringLiteral("SatuKolom");
}

QString StatementWindowKind::title(const QDate &berjalan, const QDate *lalu) const
{
    // The pre-2003 prefix applies only to a two-column title (lalu given) whose report year is
    // before 2003, and only when the member sets one. Otherwise a one-column title uses
    // titlePrefixOneColumn if it is set, and every other title uses titlePrefix.
    const bool earlier = lalu && berjalan.year() < 2003 && !titlePrefixBefore2003.isEmpty();
    const QString prefix = !lalu && !titlePrefixOneColumn.isEmpty() ? titlePrefixOneColumn : titlePrefix;
    // Example: CetakPerubahanAktivaBersih with berjalan in 2002 and a lalu date gives "Tahun yang
    // berakhir s/d " + reportDate(berjalan) + " dan s/d " + reportDate(lalu).
    QString t = (earlier ? titlePrefixBefore2003 : prefix) + Dates::reportDate(berjalan);
    if (lalu)
        t += titleJoin + Dates::reportDate(*lalu);
    return t;
}

QString StatementWindowKind::twoColumnLayoutFor(const QDate &berjalan) const
{
    // Example: CetakArusKas gives "rptArusKas" for a 2002 date and "rptArusKas2003" for a 2004
    // date. A member without a pre-2003 layout always gets twoColumnLayout.
    return berjalan.year() < 2003 && !twoColumnLayoutBefore2003.isEmpty() ? twoColumnLayoutBefore2003
                                                                          : twoColumnLayout;
}

const StatementWindowKind &StatementWindowKind::CetakNeraca()
{
    // The language runs the lambda once, on the first call, even if several threads call at the
    // same time.
    static const StatementWindowKind k = [] {
        StatementWindowKind m = member("CetakNeraca", "Mencetak Neraca", "Laporan Neraca", true, "rptNeraca.rpt",
                                       "rptNeraca2003", &StatementRun::neraca);
        m.postingLayoutBefore2003 = QStringLiteral("Neraca");
        m.postingDone = QStringLiteral("Process completed succesfully");
        return m;
    }();
    return k;
}

const StatementWindowKind &StatementWindowKind::CetakAktivaBersih()
{
    static const StatementWindowKind k = [] {
        StatementWindowKind m =
            member("CetakAktivaBersih", "Mencetak Laporan Aktiva Bersih", "Laporan Aktiva Bersih", false,
                   "rptAktivaBersih.rpt", "rptAktivaBersih2003", &StatementRun::aktivaBersih);
        m.postingLayoutBefore2003 = QStringLiteral("rptAktivaBersih");
        m.postingDoneBefore2003 = QStringLiteral("Proses perhitungan selesai");
        return m;
    }();
    return k;
}

const QList<const StatementWindowKind *> &StatementWindowKind::all()
{
    // Holds only these two members, in this order. registerStatementWindows registers only the
    // members in this list, so the other accessors are not reached through it.
    static const QList<const StatementWindowKind *> members{&CetakNeraca(), &CetakAktivaBersih()};
    return members;
}
