#pragma once

#include <QDialog>
#include <QTimer>
#include <exception>
#include <functional>

class QEventLoop;
class QLabel;

// The window of a start that waits for another desktop's opening of the same book: it says what
// is waited for and on which book, and offers to stop waiting.
class OpeningWait : public QDialog
{
    Q_OBJECT
public:
    // The start-up's wait (Schema::OpeningWait): tries for the turn again every PollMs, keeping the
    // windows painted, and shows this window modally once the wait has lasted
    // ui::timing().openingNoticeMs. True once the turn is taken, false when the user stopped
    // waiting. A failure of tryNow is thrown on.
    static bool wait(QWidget *parent, const QString &text, const std::function<bool()> &tryNow);

    static constexpr int PollMs = 200;

private:
    OpeningWait(QWidget *parent, const QString &text, std::function<bool()> tryNow);
    void poll();

    std::function<bool()> m_tryNow;
    QLabel *m_text;
    QTimer m_poll;
    QEventLoop *m_moment = nullptr; // the wait before the window shows
    bool m_taken = false;
    std::exception_ptr m_failure;
};
