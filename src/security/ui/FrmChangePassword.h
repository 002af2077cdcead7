#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Ubah Password": the signed-in user (gUserID) types the current password, the
// new one and the new one again. A forced change (initial or expired password,
// at sign-in) also clears `initial`; whether its cancel ends the program is the
// sign-in's business.
class FrmChangePassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmChangePassword(QWidget *parent = nullptr, bool forced = false);
    bool isForced() const { return m_forced; }

    // A sign-in (at the login or at the idle lock) whose password is initial or
    // expired: the question, then the forced change. False when the user
    // declined or cancelled; the caller then ends the program.
    static bool changeBeforeGoingOn(QWidget *parent, bool initial);

private Q_SLOTS:
    void cmdOK_Click();

private:
    QLineEdit *box(const char *name);
    bool m_forced;
    QLineEdit *m_old, *m_new, *m_verify;
};
