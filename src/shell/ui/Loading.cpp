/*
 * Please-wait window plus the static road() that drives it. road() shows the window centred over
 * the main window and builds the target through the window registry while it stands. It then spins
 * the event loop until the timer's first timeout or Esc sets the done flag. After that it deletes
 * the window and runs the target modally if it is a QDialog. A file-level flag turns away any
 * road() call made during a wait.
 */
#include "shell/ui/Loading.h"

#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
bool g_waiting = false;
}

Loading::Loading(QWidget *parent) : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Loading"));
    setFixedSize(320, 110);
    // No caption bar, so a raised border of its own keeps it apart from the window behind.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_label1 = new QLabel(QStringLiteral("Silakan Tunggu..."), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setTextVisible(false);
    layout->addWidget(m_label1);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    m_delay.setObjectName(QStringLiteral("tmrDelay"));
    m_delay.setSingleShot(false);
    connect(&m_delay, &QTimer::timeout, this, &Loading::onTimer);

    m_selesai = false;
    m_delay.start(ui::timing().pleaseWaitMs);
    setCursor(Qt::WaitCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (parent) {
        const QRect r = parent->geometry();
        move(r.center() - rect().center());
    }
    show();
    // Esc must reach this window, not the one behind it.
    activateWindow();
    setFocus();
    // Lets the window paint before the caller goes on to the slow window creation.
    QCoreApplication::processEvents();
}

void Loading::setStatus(const QString &text)
{
    m_status->setText(text);
}

QString Loading::status() const
{
    return m_status->text();
}

void Loading::onTimer()
{
    // At least 1, so a zero interval still gives a range; with 500 ms the bar is pushed from 0 to
    // 500 at once and ends full.
    const int max = m_delay.interval() > 0 ? m_delay.interval() : 1;
    m_progress->setMaximum(max);
    for (int i = 0; i <= max; ++i)
        m_progress->setValue(i);
    m_delay.stop();
    m_selesai = true;
}

void Loading::keyPressEvent(QKeyEvent *event)
{
    m_status->clear();
    // Any key clears the status line; Esc also ends the wait and hides the window.
    if (event->key() == Qt::Key_Escape) {
        m_selesai = true;
        m_delay.stop();
        hide();
    }
}

bool Loading::isWaiting()
{
    return g_waiting;
}

bool Loading::road(QWidget *mainWindow, const QString &title, const QString &target)
{
    if (g_waiting)
        return true; // a second request during a wait is ignored
    g_waiting = true;
    // QPointer turns null if the window is deleted elsewhere, and that also ends the wait loop
    // below.
    QPointer<Loading> loading = new Loading(mainWindow);
    loading->setStatus(title);
    QWidget *window = nullptr;
    try {
        window = ui::createWindow(target, mainWindow);
    } catch (...) {
        delete loading;
        g_waiting = false;
        throw;
    }
    while (loading && !loading->Selesai())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    delete loading;
    g_waiting = false;
    if (!window)
        return false;
    // Only a QDialog is run modally; the window is deleted once that returns, so each road()
    // builds a fresh one.
    if (auto *dialog = qobject_cast<QDialog *>(window))
        ui::execModal(dialog);
    delete window;
    return true;
}
