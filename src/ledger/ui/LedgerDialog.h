#pragma once

#include "ledger/LedgerRun.h"

#include <QDialog>
#include <QVariantList>

class QDateEdit;
class QGroupBox;
class QProgressBar;
class QPushButton;

// What the ledger report windows share: a framed date picker, the OK/Cancel buttons, the
// progress bar and the run, which disables both buttons and shows the hourglass, steps the
// bar, reports a refusal or a failure in a critical box and leaves the window open.
class LedgerDialog : public QDialog
{
    Q_OBJECT
public:
    LedgerDialog(QWidget *parent, const QString &name, const QString &caption);

protected:
    // A frame with a caption holding one date picker, today's date.
    QGroupBox *dateFrame(const char *frameName, const QString &caption, const char *pickerName, QDateEdit **picker);
    void setSteps(int steps);
    Ledger::StepFn stepper();

    struct Outcome
    {
        bool shown = false;
        QWidget *focus = nullptr; // where a refusal puts the focus
    };
    // Runs the fill, whose read step prepares the layout with the values and title inside the
    // run's transaction, and shows the pages after the commit. A Refused shows its message and
    // moves the focus; any other failure is named with the report; nothing is shown then.
    void runReport(const QString &reportName, QWidget *refusalFocus,
                   const std::function<void(const Ledger::ReadFn &)> &fill, const QString &layout,
                   const QVariantList &values, const QString &title);

    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
};
