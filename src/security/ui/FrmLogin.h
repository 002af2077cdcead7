#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct UserRecord;

// "Marvesta-II - Login Session": the only road to the main window. Each time it
// is shown it makes sure of the database, the policy row and the first
// administrator, and starts counting tries again. A successful sign-in records
// the LOGININFO row, shows `Engine`, the main window (centred) and runs the
// period check. Cancel, the try limit, or refusing a forced change end the program.
class FrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLogin(QWidget *parent = nullptr);

    int tries() const { return m_tries; }
    bool isReady() const { return m_ready; }

    // "Periode akuntansi belum diset..." then the set-up window, when no period is stored.
    static void CekPeriode(QWidget *parent);

public Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void CheckLogin();
    bool changeNow(bool initial);
    // The policy's advance notice of the password's expiry, before the main window.
    void warnExpiry(const UserRecord &user);
    void finish(const QString &userId);
    void endProgram(int code);

    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_tries = 0;
    bool m_ready = false;
    bool m_leaving = false;
};
