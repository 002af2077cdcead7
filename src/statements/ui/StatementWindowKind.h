#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Database;

namespace StatementRun {
struct Kind;
}

// One member of the statement print windows' family: what differs between CetakNeraca,
// CetakAktivaBersih and the three operating-statement windows. The window class reads
// nothing else; a new member is a new row here and its runs' Kind.
struct StatementWindowKind
{
    QString name;        // objectName and registry name: "CetakNeraca"
    QString caption;     // "Mencetak Neraca"
    QString frame1;      // caption of Frame1, around DTLalu
    QString frame2;      // caption of Frame2, around DTBerjalan
    QString tooltipSatu; // optSatu
    QString tooltipDua;  // optDua
    // true: every OK writes gTanggalBerjalan/gTanggalLalu; false: the window keeps its own pair.
    bool programWideDates = true;
    QString reportFile;      // the one-column report: "rptNeraca.rpt" (its layout: oneColumnLayout())
    QString twoColumnLayout; // "rptNeraca2003"
    QString titlePrefix;     // "Per ", or "Periode yang berakhir s/d "
    const StatementRun::Kind &(*run)() = nullptr;
    // The operating statements' differences.
    QString titleJoin = QStringLiteral(" dan "); // before the comparison date: " dan s/d "
    QString twoColumnLayoutBefore2003;          // by the report year; empty: twoColumnLayout
    QString titlePrefixBefore2003;              // of that layout
    int twoColumnSteps = 10;                    // the progress range of the two-column run
    // A two-column run on the look-up that no control calls; nullptr: none.
    void (*twoColumnsLookUp)(Database &, const QDate &berjalan, const QDate &lalu,
                             const std::function<void(int, const QString &)> &) = nullptr;
    // The cash flow's differences: the one-column title's own prefix (empty: titlePrefix);
    // the two-column run also stores its dates in gTanggalBerjalan/gTanggalLalu; the one-column
    // run leaves the report date in DTLalu.
    QString titlePrefixOneColumn;
    bool twoColumnsStoreProgramWideDates = false;
    bool oneColumnSetsLalu = false;

    // The posting-based two-column run, a public operation no control calls: its layout for
    // a report date before 2003 (from 2003 on: twoColumnLayout); empty: the member has none.
    QString postingLayoutBefore2003;
    QString postingDoneBefore2003; // status before a report of that layout is shown
    QString postingDone;           // status once the report is closed

    // twoColumnLayout, or the layout for a report date before 2003.
    QString twoColumnLayoutFor(const QDate &berjalan) const;

    // The layout inside the program that stands for the one-column report file:
    // "rptNeraca.rpt" is rptNeracaSatuKolom.
    QString oneColumnLayout() const;
    // "Per 31 December 2004", and " dan 30 June 2004" after it with two columns.
    QString title(const QDate &berjalan, const QDate *lalu) const;

    static const StatementWindowKind &CetakNeraca();
    static const StatementWindowKind &CetakAktivaBersih();
    static const StatementWindowKind &CetakPerhitunganHasilUsaha();
    static const StatementWindowKind &CetakPerubahanAktivaBersih();
    static const StatementWindowKind &CetakArusKas();
    static const QList<const StatementWindowKind *> &all();
};
