/*
 * Builds the parts that one-step tool dialogs share: the Proses/Close button pair, a layout with
 * the frame to the left of a word-wrapped description, and a run wrapper. Close is wired to
 * reject; runTool accepts the dialog only when the work returns without throwing.
 */
#include "ui/ToolWindow.h"

#include "db/DbError.h"
#include "db/YearBalances.h"
#include "ui/Buttons.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ToolButtons toolButtons(QDialog *tool)
{
    ToolButtons b;
    b.proses = pushButton(tool, QStringLiteral("cmdProses"), QStringLiteral("&Proses"));
    b.cancel = pushButton(tool, QStringLiteral("cmdCancel"), QStringLiteral("&Close"));
    b.row = buttonRow({b.proses, b.cancel});
    QObject::connect(b.cancel, &QPushButton::clicked, tool, &QDialog::reject);
    return b;
}

void layOutTool(QDialog *tool, QWidget *frame, const QString &description, QHBoxLayout *buttons)
{
    auto *text = new QLabel(description, tool);
    text->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(frame);
    top->addWidget(text, 1);
    auto *layout = new QVBoxLayout(tool);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void runTool(QDialog *tool, const QString &title, const std::function<void()> &work, const QString &done)
{
    try {
        // The wait cursor is scoped to the try block, so it is gone before any message box
        // appears.
        const WaitCursor wait;
        work();
    } catch (const YearBalances::Refused &e) {
        critical(tool, e.text(), title);
        return;
    } catch (const DbError &e) {
        databaseFailure(tool, QStringLiteral("%1 gagal").arg(title), e, title);
        return;
    }
    // Exceptions of other types leave runTool uncaught, and the dialog is neither accepted nor
    // told.
    information(tool, done, title);
    tool->accept();
}

} // namespace ui
