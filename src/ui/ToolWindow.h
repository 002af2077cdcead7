#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the one-step tools (year conversion, period closing, database load and
// maintenance) share: their buttons, their layout, and how a run is reported.
namespace ui {

struct ToolButtons
{
    QPushButton *proses;  // "&Proses" (cmdProses)
    QPushButton *cancel;  // "&Close" (cmdCancel); closes the tool
    QHBoxLayout *row;
};
ToolButtons toolButtons(QDialog *tool);

// The frame at the left, what the tool does at its right, the buttons below.
void layOutTool(QDialog *tool, QWidget *frame, const QString &description, QHBoxLayout *buttons);

// Runs the work under the wait cursor. A year operation's refusal is shown as it
// stands and a database failure as "<title> gagal:", and the tool stays open;
// success shows `done` and closes it.
void runTool(QDialog *tool, const QString &title, const std::function<void()> &work, const QString &done);

} // namespace ui
