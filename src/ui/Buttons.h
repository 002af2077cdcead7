#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace ui {

// A push button with its control name; the caption carries the access key.
QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption);

// The buttons side by side at the right of a row, in the order given.
QHBoxLayout *buttonRow(const QList<QWidget *> &buttons);

// "&OK" (cmdOK), "&Cancel" (cmdCancel) and "&Help" (cmdHelp) at the right of a row.
struct DialogButtons
{
    QPushButton *ok, *cancel, *help;
    QHBoxLayout *row;
};
DialogButtons okCancelHelp(QWidget *parent);

// The "Progress" frame of the import tools: `ProgressBar` from 0 to max above `lblProgress`.
struct ProgressFrame
{
    QGroupBox *frame;
    QProgressBar *bar;
    QLabel *status;
};
ProgressFrame progressFrame(QWidget *parent, int max);

} // namespace ui
