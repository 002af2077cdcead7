#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QObject;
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

// Runs chosen each time the option button becomes the chosen one, however it is chosen: a
// click, its access key, the arrow keys, setChecked or an assistive tool's toggle action.
// A click on the option already chosen runs it too, once. context ends the connection.
void onChosen(QAbstractButton *option, QObject *context, std::function<void()> chosen);

// The "Progress" frame of the import tools: `ProgressBar` from 0 to max above `lblProgress`.
struct ProgressFrame
{
    QGroupBox *frame;
    QProgressBar *bar;
    QLabel *status;
};
ProgressFrame progressFrame(QWidget *parent, int max);

} // namespace ui
