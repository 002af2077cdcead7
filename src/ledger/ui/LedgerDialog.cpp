/*
 * Base dialog shared by the ledger report windows. The constructor creates only the progress bar;
 * a subclass creates m_ok and m_cancel and lays out all three. runReport disables both buttons and
 * runs the fill under a wait cursor. Its read step prepares the report. The outcome then shows a
 * refusal, a failure message or the report's pages, and both buttons come back on.
 */
#include "ledger/ui/LedgerDialog.h"

#include "db/Dates.h"
#include "db/DbError.h"
#include "ui/Display.h"
#include "ui/Reports.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

LedgerDialog::LedgerDialog(QWidget *parent, const QString &name, const QString &caption) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Only the family changes to Tahoma; the point size stays the one the dialog inherited.
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setAccessibleName(QStringLiteral("Kemajuan"));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
}

QGroupBox *LedgerDialog::dateFrame(const char *frameName, const QString &caption, const char *pickerName,
                                   QDateEdit **picker)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto *d = new QDateEdit(frame);
    d->setObjectName(QString::fromLatin1(pickerName));
    d->setAccessibleName(caption);
    d->setLocale(ui::displayLocale());
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    // Each window opens on today's date.
    d->setDate(Dates::today());
    auto *l = new QVBoxLayout(frame);
    l->addWidget(d);
    *picker = d;
    return frame;
}

void LedgerDialog::setSteps(int steps)
{
    m_progress->setRange(0, steps);
}

Ledger::StepFn LedgerDialog::stepper()
{
    return [this](int value) {
        m_progress->setValue(value);
        // Keep the window painted while the run goes on.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void LedgerDialog::runReport(const QString &reportName, QWidget *refusalFocus,
                             const std::function<void(const Ledger::ReadFn &)> &fill, const QString &layout,
                             const QVariantList &values, const QString &title)
{
    // A subclass must have created m_ok and m_cancel before any run, because the base constructor
    // leaves them null.
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    QVariantList v = values;
    // The title travels as a map appended after the caller's values.
    v << QVariantMap{{QStringLiteral("title"), title}};
    QString failure;
    std::optional<ui::PreparedReport> report;
    std::optional<Ledger::Refused> refused;
    {
        ui::WaitCursor busy;
        try {
            // The rows are read inside the run's transaction; the preview opens after the commit.
            fill([&] { report = ui::prepareReport(layout, v); });
        } catch (const Ledger::Refused &r) {
            // The fill may throw after its read step has already prepared the report, for example
            // when the commit fails. Dropping it means pages appear only for a run that completed.
            report.reset();
            refused = r;
        } catch (const DbError &e) {
            report.reset();
            failure = ui::databaseFailureText(QStringLiteral("%1 tidak dapat dibuat").arg(reportName), e);
        } catch (const std::exception &e) {
            report.reset();
            failure = QStringLiteral("%1 tidak dapat dibuat:\n%2").arg(reportName, QString::fromUtf8(e.what()));
        }
    }
    // Boxes come after the hourglass: a box waiting for an answer is no running job.
    if (refused) {
        ui::critical(this, refused->text(), refused->title());
        // The refusal names its field by object name, such as txtAkunDari. An empty name, or a
        // name with no child of that name, falls back to refusalFocus.
        auto *field = refused->field().isEmpty() ? nullptr : findChild<QWidget *>(refused->field());
        (field ? field : refusalFocus)->setFocus();
    }
    if (!failure.isEmpty())
        ui::critical(this, failure, windowTitle());
    if (report)
        ui::showReport(this, *report);
    // Every exception is caught above, so the buttons come back on whatever the run's outcome.
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
}
