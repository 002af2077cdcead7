/*
 * Defines the cash flow member field by field rather than through member() or operating(). It is
 * the only member shown that sets a one-column title prefix, stores program-wide dates only from
 * its two-column run, and leaves the report date in the earlier-date picker after a one-column
 * run. Like the operating statements, it also chooses its two-column layout by report year and has
 * a look-up two-column run.
 */
#include "statements/ArusKasRun.h"
#include "statements/StatementRun.h"
#include "statements/ui/StatementWindowKind.h"

const StatementWindowKind &StatementWindowKind::CetakArusKas()
{
    static const StatementWindowKind k = [] {
        StatementWindowKind m;
        m.name = QStringLiteral("CetakArusKas");
        m.caption = QStringLiteral("Mencetak Laporan Arus Kas");
        m.frame1 = QStringLiteral("Per Tanggal (yang lalu)");
        m.frame2 = QStringLiteral("Per Tanggal (berjalan)");
        m.tooltipSatu = QStringLiteral("Menampilkan Laporan Arus Kas dengan format satu kolom (satu tanggal laporan)");
        m.tooltipDua = QStringLiteral("Menampilkan Laporan Arus Kas dengan format dua kolom (dua tanggal laporan)");
        // The window keeps its own pair; only the two-column run hands it on.
        m.programWideDates = false;
        m.twoColumnsStoreProgramWideDates = true;
        m.oneColumnSetsLalu = true;
        m.reportFile = QStringLiteral("rptArusKas.rpt");
        m.twoColumnLayout = QStringLiteral("rptArusKas2003");
        m.twoColumnLayoutBefore2003 = QStringLiteral("rptArusKas");
        m.titlePrefix = QStringLiteral("Periode yang berakhir s/d ");
        // Differs from titlePrefix only by a second space before the date. title() uses it for
        // one-column titles only.
        m.titlePrefixOneColumn = QStringLiteral("Periode yang berakhir s/d  ");
        m.titleJoin = QStringLiteral(" dan s/d ");
        m.run = &StatementRun::arusKas;
        m.twoColumnsLookUp = &ArusKasRun::twoColumnsLookUp;
        return m;
    }();
    return k;
}
