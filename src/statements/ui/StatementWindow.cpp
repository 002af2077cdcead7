/*
 * Shows a statement's dialog and runs the statement. The dialog holds the comparison and report
 * date pickers, a one-column or two-column choice, and a progress bar with a status line. OK
 * records the dates and calls runChosen, as do the look-up and posting entry points for kinds that
 * have them. runChosen checks the dates through StatementRun::check and picks the layout. It then
 * runs the chosen StatementRun form on the database under a wait cursor and shows either the
 * prepared report or the failure, naming the printed line and date when an amount is beyond range.
 * Progress callbacks update the bar and keep the window painted while the run works on this
 * thread.
 */
#include "statements/ui/StatementWindow.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "reports/Formats.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "statements/StatementRun.h"
#include "ui/Buttons.h"
#include "ui/Display.h"
#include "ui/EnterKeys.h"
#include "ui/Reports.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// A date in an Indonesian sentence, as the reports print theirs in Indonesian.
QString indonesianDate(const QDate &d)
{
    // The date becomes a date-time at midnight, so the day, the month name in Indonesian and the
    // four-digit year print with no time.
    return reports::Formats::dateTime(d.startOfDay(), QStringLiteral("d MMMM yyyy"), reports::Formats::Indonesian);
}

// The label printed beside a line's figure in the layout; empty when the layout prints no
// such line.
QString printedLabel(const QString &layout, const QString &column)
{
    using namespace reports;
    // A layout the engine cannot load counts as having no such line; the caller then falls back to
    // the column's own name.
    const Layout *l = nullptr;
    try {
        l = &ReportEngine::instance().layout(layout);
    } catch (const ReportError &) {
        return {};
    }
    // The column name is tried lowercased, then with "lalu" appended, e.g. "KasAkhirPeriode" gives
    // "kasakhirperiode", then "kasakhirperiodelalu".
    for (const QString &name : {column.toLower(), column.toLower() + QStringLiteral("lalu")}) {
        for (const Section &section : l->sections) {
            for (const Control &field : section.controls) {
                if (field.kind != ControlKind::Field || field.column != name)
                    continue;
                const Control *nearest = nullptr;
                // A label counts as beside the field when it overlaps the field vertically and
                // ends left of it; of those, the one whose right edge is largest, the nearest,
                // wins, and blank captions are skipped.
                for (const Control &c : section.controls) {
                    const bool beside = c.rect.top() <= field.rect.bottom() && c.rect.bottom() >= field.rect.top() &&
                                        c.rect.right() < field.rect.left();
                    if (c.kind == ControlKind::Label && beside && !c.caption.trimmed().isEmpty() &&
                        (!nearest || c.rect.right() > nearest->rect.right()))
                        nearest = &c;
                }
                // A field with no label beside it does not end the search; later fields and
                // sections are still tried.
                if (nearest)
                    return nearest->caption.trimmed();
            }
        }
    }
    return {};
}

QDateEdit *datePicker(const char *name, const QString &accessible, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setAccessibleName(accessible);
    d->setLocale(ui::displayLocale());
    d->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(150);
    return d;
}

QGroupBox *frameAround(const char *name, const QString &caption, QWidget *inside, QWidget *parent)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    // The picker is moved into the group box, so the frame, not the dialog, becomes its parent.
    inside->setParent(f);
    auto *l = new QHBoxLayout(f);
    l->addWidget(inside);
    return f;
}

} // namespace

StatementWindow::StatementWindow(const StatementWindowKind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.name);
    setWindowTitle(kind.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // DTLalu holds the comparison date under the first frame's caption, and DTBerjalan the report
    // date under the second.
    m_lalu = datePicker("DTLalu", kind.frame1, this);
    m_berjalan = datePicker("DTBerjalan", kind.frame2, this);
    auto *frame1 = frameAround("Frame1", kind.frame1, m_lalu, this);
    auto *frame2 = frameAround("Frame2", kind.frame2, m_berjalan, this);

    auto *frame3 = new QGroupBox(QStringLiteral("Jenis Laporan"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    m_satu = new QRadioButton(QStringLiteral("&Satu Kolom"), frame3);
    m_satu->setObjectName(QStringLiteral("optSatu"));
    m_satu->setToolTip(kind.tooltipSatu);
    m_dua = new QRadioButton(QStringLiteral("&Dua Kolom"), frame3);
    m_dua->setObjectName(QStringLiteral("optDua"));
    m_dua->setToolTip(kind.tooltipDua);
    auto *options = new QVBoxLayout(frame3);
    options->addWidget(m_satu);
    options->addWidget(m_dua);

    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    m_ok->setDefault(true);
    // Cancel is kept from being an auto-default button, so Enter never presses it.
    m_cancel->setAutoDefault(false);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setAccessibleName(QStringLiteral("Kemajuan proses"));
    m_progress->setTextVisible(false);
    // Ten steps by default; runChosen widens the range for the two-column and posting forms.
    m_progress->setRange(0, 10);
    m_progress->setValue(0);
    m_status = new QLabel(QStringLiteral("Ready"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *dates = new QVBoxLayout;
    dates->addWidget(frame1);
    dates->addWidget(frame2);
    auto *top = new QHBoxLayout;
    top->addLayout(dates, 3);
    top->addWidget(frame3, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    setMinimumWidth(440);

    setTabOrder(m_lalu, m_berjalan);
    setTabOrder(m_berjalan, m_satu);
    setTabOrder(m_satu, m_dua);
    setTabOrder(m_dua, m_ok);
    setTabOrder(m_ok, m_cancel);

    ui::onChosen(m_satu, this, [this] { optSatu_Click(); });
    ui::onChosen(m_dua, this, [this] { optDua_Click(); });
    connect(m_ok, &QPushButton::clicked, this, &StatementWindow::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter runs the report from any field; Esc has no button to press.
    ui::installEnterKeys(this, m_ok);

    // Form_Load sets the widgets, so it runs only after all of them exist.
    Form_Load();
    m_berjalan->setFocus();
}

void StatementWindow::Form_Load()
{
    // Both dates start at the same date, taken from the system's starting year, and the one-column
    // choice leaves the comparison picker disabled to match.
    const QDate start = modMarvesta::tanggalAwalan(SystemSettings::tahunAwal());
    m_berjalan->setDate(start);
    m_lalu->setDate(start);
    m_satu->setChecked(true);
    m_lalu->setEnabled(false);
}

void StatementWindow::keyPressEvent(QKeyEvent *event)
{
    // No button answers Esc: the window closes by Cancel.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps QDialog's own Esc handling, which rejects the dialog, from
        // running.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void StatementWindow::optSatu_Click()
{
    m_lalu->setEnabled(false);
}

void StatementWindow::optDua_Click()
{
    m_lalu->setEnabled(true);
}

void StatementWindow::setRunning(bool running)
{
    // Both buttons stay disabled for the whole run; the events pumped during it exclude user input
    // anyway.
    m_ok->setEnabled(!running);
    m_cancel->setEnabled(!running);
}

void StatementWindow::showProgress(int step, const QString &status)
{
    // A negative step leaves the bar as it is, and an empty status leaves the label as it is.
    if (step >= 0)
        m_progress->setValue(step);
    if (!status.isEmpty())
        m_status->setText(status);
    // Keep the window painted while the run works on this thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatementWindow::cmdOK_Click()
{
    // A posting run may have left a wider range, so the bar goes back to ten steps before each
    // run.
    m_progress->setRange(0, 10);
    setRunning(true);
    const QString berjalan = Dates::toSql(m_berjalan->date());
    const QString lalu = Dates::toSql(m_lalu->date());
    // Kinds that ask for it have their dates stored in the program-wide state ahead of the run.
    if (m_kind.programWideDates) {
        modMarvesta::state().gTanggalBerjalan = berjalan;
        modMarvesta::state().gTanggalLalu = lalu;
    }
    m_tanggalBerjalan = berjalan;
    m_tanggalLalu = lalu;
    runChosen(m_dua->isChecked() ? Form::TwoColumns : Form::OneColumn);
    setRunning(false);
}

void StatementWindow::CetakDuaKolomCariSaldo()
{
    // Kinds without a look-up body ignore this call.
    if (!m_kind.twoColumnsLookUp)
        return;
    setRunning(true);
    runChosen(Form::LookUp);
    setRunning(false);
}

void StatementWindow::CetakDuaKolomPosting()
{
    // Only kinds with a pre-2003 posting layout offer the posting form.
    if (m_kind.postingLayoutBefore2003.isEmpty())
        return;
    // This path does not go through cmdOK_Click, so it reads the dates from the pickers itself.
    m_tanggalBerjalan = Dates::toSql(m_berjalan->date());
    m_tanggalLalu = Dates::toSql(m_lalu->date());
    setRunning(true);
    runChosen(Form::Posting);
    setRunning(false);
}

void StatementWindow::runChosen(Form form)
{
    const StatementRun::Kind &run = m_kind.run();
    const QDate berjalan = m_berjalan->date();
    const QDate lalu = m_lalu->date();
    const bool twoColumns = form != Form::OneColumn;
    // A refused pair of dates runs nothing; the message names a date, and focus moves to that
    // picker.
    if (const auto refusal = StatementRun::check(run, berjalan, lalu, twoColumns)) {
        ui::critical(this, refusal->text, refusal->title);
        (refusal->focus == StatementRun::Refusal::Berjalan ? m_berjalan : m_lalu)->setFocus();
        return;
    }
    // The report date's year alone decides the earlier case, e.g. a report date in 2002 with any
    // comparison date.
    const bool earlier = berjalan.year() < 2003;
    QString layout;
    switch (form) {
    case Form::OneColumn:
        layout = m_kind.oneColumnLayout();
        break;
    case Form::TwoColumns:
        layout = m_kind.twoColumnLayoutFor(berjalan);
        if (m_kind.twoColumnsStoreProgramWideDates) {
            modMarvesta::state().gTanggalBerjalan = Dates::toSql(berjalan);
            modMarvesta::state().gTanggalLalu = Dates::toSql(lalu);
        }
        break;
    case Form::LookUp:
        layout = m_kind.twoColumnLayout;
        break;
    case Form::Posting:
        layout = earlier ? m_kind.postingLayoutBefore2003 : m_kind.twoColumnLayout;
        // Only an accepted run hands its dates over, the window's own pair where it keeps one.
        modMarvesta::state().gTanggalBerjalan = m_tanggalBerjalan;
        modMarvesta::state().gTanggalLalu = m_tanggalLalu;
        break;
    }
    // The posting form's bar counts the kind's posting steps, e.g. 17 for the net assets change
    // statement; other two-column forms count twoColumnSteps, and one column keeps ten.
    if (form == Form::Posting)
        m_progress->setRange(0, run.posting.steps);
    else if (twoColumns)
        m_progress->setRange(0, m_kind.twoColumnSteps);
    // Only two-column forms pass the comparison date to the title.
    const QVariantMap options{{QStringLiteral("title"), m_kind.title(berjalan, twoColumns ? &lalu : nullptr)}};
    std::optional<ui::PreparedReport> report;
    const auto progress = [this](int step, const QString &status) { showProgress(step, status); };
    // prepare fills report from the chosen layout; it is handed to the run, and when it is never
    // called nothing is shown.
    const auto prepare = [&] { report = ui::prepareReport(layout, {options}); };
    try {
        // busy lives until the try block is left, whether normally or by a throw.
        ui::WaitCursor busy;
        Database &db = Database::get();
        switch (form) {
        case Form::OneColumn:
            StatementRun::oneColumn(db, run, berjalan, progress, prepare);
            break;
        case Form::TwoColumns:
            StatementRun::twoColumns(db, run, berjalan, lalu, progress, prepare);
            break;
        case Form::LookUp:
            StatementRun::inFrame(db, run, prepare, [&] { m_kind.twoColumnsLookUp(db, berjalan, lalu, progress); });
            break;
        case Form::Posting:
            StatementRun::twoColumnsPosting(db, run, berjalan, lalu, progress, prepare);
            break;
        }
    } catch (const StatementRun::Failed &f) {
        if (!f.beyond()) {
            ui::critical(this, f.text(), run.statement);
            return;
        }
        // The line and the column as the user reads them, not the work tables behind them.
        const StatementRun::Failed::Line &line = *f.beyond();
        // A failing line counts as the comparison column's only in a two-column form whose failing
        // table is not the statement's current row table; its date then is the comparison date.
        const bool comparison = twoColumns && run.lines && line.table != run.lines().row;
        // The caption printed beside the figure, else the raw column name.
        const QString label = printedLabel(layout, line.column);
        ui::critical(this,
                     QStringLiteral("%1 tidak dapat dibuat:\nBaris \"%2\" pada kolom %3 melebihi batas nilai uang "
                                    "yang dapat disimpan\n\nTidak ada data yang diubah.")
                         .arg(run.statement, label.isEmpty() ? line.column : label,
                              indonesianDate(comparison ? lalu : berjalan)),
                     run.statement);
        return;
    }
    // The before-2003 done message replaces only the status text; the bar is left as it is.
    if (form == Form::Posting && earlier && !m_kind.postingDoneBefore2003.isEmpty())
        showProgress(-1, m_kind.postingDoneBefore2003);
    // Kinds that ask for it have the comparison date follow the report date after a one-column
    // run.
    if (form == Form::OneColumn && m_kind.oneColumnSetsLalu)
        m_lalu->setDate(berjalan);
    if (report)
        ui::showReport(this, *report);
    // The done message is set last, after the report has been handed to the display.
    if (form == Form::Posting && !m_kind.postingDone.isEmpty())
        m_status->setText(m_kind.postingDone);
}
