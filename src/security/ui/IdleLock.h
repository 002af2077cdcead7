#pragma once

#include <QDateTime>
#include <QDialog>
#include <QObject>
#include <QTimer>

class QLineEdit;

// The policy's idle time-out: after `timeout` minutes without keyboard or mouse
// input to the program, a sign-in window for the signed-in user takes the place
// of every other window of the program: they are disabled and painted over
// (and hidden, but for modal dialogs, which stay under the lock), no menu action
// or shortcut runs, and unlocking brings each back as it was, with what was typed. It waits for a running job
// (the hourglass) and for an open transaction, and locks after them. Idle time
// is measured on the program's clock (Dates::now), so tests move it.
class IdleLock : public QObject
{
    Q_OBJECT
public:
    // The one lock, watching the application's input from its first use.
    static IdleLock &instance();

    // A sign-in: idle time counts from now, and the policy is read again.
    void start();
    bool isLocked() const { return m_locked; }

public Q_SLOTS:
    // Locks when the idle time has run out; the timer calls it.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IdleLock();
    int timeoutMinutes(const QDateTime &now);
    void lock();

    QTimer m_timer;
    QDateTime m_lastInput;
    QDateTime m_policyRead;
    int m_timeout = 0;
    bool m_locked = false;
};

// "Marvesta-II - Login Session" over a locked program: the signed-in user's
// password unlocks (counted and stamped as a sign-in; an expired or initial one
// is changed first, as at the login); Cancel, Esc, the title bar, the try limit
// or refusing the change end the program as the login does.
class FrmLock : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLock(const QString &userId, QWidget *parent = nullptr);

    // Lies over that area (the program's windows) and goes back there when moved.
    void keepOver(const QRect &area);

public Q_SLOTS:
    void cmdOK_Click();
    void reject() override;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void holdPlace();

    QRect m_area;
    QString m_user;
    QLineEdit *m_password = nullptr;
    int m_tries = 0;
};
