#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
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

} // namespace ui
