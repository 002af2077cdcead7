/*
 * Builds the CetakPerhitunganHasilUsaha and CetakPerubahanAktivaBersih members on operating().
 * operating() fills the fields the operating-statement windows share: program-wide dates, the
 * "Periode yang berakhir s/d " title prefix and the " dan s/d " join before the comparison date.
 * Each accessor then adds its own fields to a copy held in a function-local static that is built
 * on the first call.
 */
#include "statements/PerubahanAktivaRun.h"
#include "statements/StatementRun.h"
#include "statements/ui/StatementWindowKind.h"

namespace {

StatementWindowKind operating(const char *name, const char *caption, const char *statement, const char *frame,
                              const char *reportFile, const char *twoColumnLayout, const StatementRun::Kind &(*run)())
{
    StatementWindowKind k;
    k.name = QString::fromLatin1(name);
    k.caption = QString::fromLatin1(caption);
    // Without a caption of its own a frame reads as the balance sheet's.
    k.frame1 = frame ? QString::fromLatin1(frame) : QStringLiteral("Per Tanggal (yang lalu)");
    // A given caption names both frames alike, so CetakPerubahanAktivaBersih shows "Periode s/d"
    // over each picker.
    k.frame2 = frame ? QString::fromLatin1(frame) : QStringLiteral("Per Tanggal (berjalan)");
    const QString s = QString::fromLatin1(statement);
    k.tooltipSatu = QStringLiteral("Menampilkan %1 dengan format satu kolom (satu tanggal laporan)").arg(s);
    k.tooltipDua = QStringLiteral("Menampilkan %1 dengan format dua kolom (dua tanggal laporan)").arg(s);
    k.programWideDates = true;
    k.reportFile = QString::fromLatin1(reportFile);
    k.twoColumnLayout = QString::fromLatin1(twoColumnLayout);
    k.titlePrefix = QStringLiteral("Periode yang berakhir s/d ");
    k.titleJoin = QStringLiteral(" dan s/d ");
    k.run = run;
    return k;
}

} // namespace

const StatementWindowKind &StatementWindowKind::CetakPerhitunganHasilUsaha()
{
    static const StatementWindowKind k = [] {
        StatementWindowKind m = operating("CetakPerhitunganHasilUsaha", "Mencetak Laporan Perhitungan Hasil Usaha",
                                          "Laporan Perhitungan Hasil Usaha", nullptr, "rptHasilUsaha.rpt",
                                          "rptHasilUsaha2003", &StatementRun::hasilUsaha);
        // Sets only the posting layout for years before 2003. Without twoColumnLayoutBefore2003,
        // twoColumnLayoutFor gives rptHasilUsaha2003 for any year, and both posting status texts
        // stay empty.
        m.postingLayoutBefore2003 = QStringLiteral("rptHasilUsaha");
        return m;
    }();
    return k;
}

const StatementWindowKind &StatementWindowKind::CetakPerubahanAktivaBersih()
{
    static const StatementWindowKind k = [] {
        StatementWindowKind m = operating("CetakPerubahanAktivaBersih", "Mencetak Laporan Perubahan Aktiva Bersih",
                                          "Laporan Perubahan Aktiva Bersih", "Periode s/d", "rptPerubahanAktivaBersih.rpt",
                                          "rptPerubahanAktivaBersih2003", &StatementRun::perubahanAktivaBersih);
        m.twoColumnLayoutBefore2003 = QStringLiteral("rptPerubahanAktivaBersih");
        m.titlePrefixBefore2003 = QStringLiteral("Tahun yang berakhir s/d ");
        // Its two-column run counts 17 progress steps instead of the default 10.
        m.twoColumnSteps = 17;
        // Gives this member a look-up two-column run, which CetakDuaKolomCariSaldo uses.
        m.twoColumnsLookUp = &PerubahanAktivaRun::twoColumnsLookUp;
        return m;
    }();
    return k;
}
