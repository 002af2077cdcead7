/*
 * A modal waiting dialog built around a caller's retry function. wait() starts a timer that calls
 * poll every PollMs. poll runs tryNow, and on success or on an exception it stops the timer and
 * ends whichever loop is running: the short loop before the window shows, or the dialog's own. The
 * window appears only if neither outcome came within ui::timing().openingNoticeMs. An exception
 * caught in poll is rethrown from wait once the loops have ended.
 */
#include "shell/ui/OpeningWait.h"

#include "ui/Buttons.h"
#include "ui/Ui.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

OpeningWait::OpeningWait(QWidget *parent, const QString &text, std::function<bool()> tryNow)
    : QDialog(parent), m_tryNow(std::move(tryNow))
{
    setObjectName(QStringLiteral("frmMenungguDatabase"));
    setWindowTitle(QStringLiteral("Menunggu Komputer Lain"));
    setWindowModality(Qt::ApplicationModal);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(text + QStringLiteral("\n\nTekan Berhenti untuk berhenti menunggu dan menutup program; "
                                              "tidak ada yang diubah."),
                        this);
    m_text->setObjectName(QStringLiteral("lblPesan"));
    m_text->setWordWrap(true);
    m_text->setFixedWidth(400);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Moves as long as the wait lasts: the program is not hung.
    auto *busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0 to 0 makes the bar a moving busy indicator rather than a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setAccessibleName(QStringLiteral("Menunggu"));
    QPushButton *stop = ui::pushButton(this, QStringLiteral("cmdBerhenti"), QStringLiteral("&Berhenti"));
    stop->setDefault(true);
    // Stopping rejects the dialog, and wait then returns false because m_taken was never set.
    connect(stop, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    top->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(busy);
    layout->addLayout(ui::buttonRow({stop}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &OpeningWait::poll);
}

void OpeningWait::poll()
{
    try {
        if (!m_tryNow())
            return;
        m_taken = true;
    } catch (...) {
        // Not through the event loop: wait() throws it on.
        m_failure = std::current_exception();
    }
    // Reached on success and on failure alike, since in both cases there is nothing more to try.
    m_poll.stop();
    if (m_moment)
        m_moment->quit();
    // Before the window is shown, quitting the short loop is enough because there is no dialog
    // loop to end.
    if (isVisible())
        done(m_taken ? Accepted : Rejected);
}

bool OpeningWait::wait(QWidget *parent, const QString &text, const std::function<bool()> &tryNow)
{
    OpeningWait w(parent, text, tryNow);
    w.m_poll.start();
    // A wait that ends in a moment is not worth a window.
    if (ui::timing().openingNoticeMs > 0) {
        QEventLoop moment;
        w.m_moment = &moment;
        QTimer::singleShot(ui::timing().openingNoticeMs, &moment, &QEventLoop::quit);
        moment.exec();
        w.m_moment = nullptr;
    }
    // The window is skipped when the turn was taken, or a failure came, during the short wait.
    if (!w.m_taken && !w.m_failure)
        ui::execModal(&w);
    w.m_poll.stop();
    if (w.m_failure)
        std::rethrow_exception(w.m_failure);
    return w.m_taken;
}
