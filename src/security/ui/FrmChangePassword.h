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

private Q_SLOTS:
    void cmdOK_Click();

private:
    QLineEdit *box(const char *name);
    bool m_forced;
    QLineEdit *m_old, *m_new, *m_verify;
};
