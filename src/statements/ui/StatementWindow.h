#pragma once

#include "statements/ui/StatementWindowKind.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The statement print windows: one class, a StatementWindowKind per member. "&OK" hands
// the dates over, checks them, runs the chosen form in one transaction and shows the
// report prepared inside it; a refusal or a failure leaves the window idle.
class StatementWindow : public QDialog
{
    Q_OBJECT
public:
    explicit StatementWindow(const StatementWindowKind &kind, QWidget *parent = nullptr);

    const StatementWindowKind &kind() const { return m_kind; }
    // The window's own pair of dates ('yyyy-mm-dd'), for members that keep them.
    const QString &tanggalBerjalan() const { return m_tanggalBerjalan; }
    const QString &tanggalLalu() const { return m_tanggalLalu; }
    // The two-column run on the look-up of the members that have one (the changes in net
    // assets); no control calls it. Uses the pickers' dates, checked as by OK.
    void CetakDuaKolomCariSaldo();
    // The two-column run on replayed postings of the members that have one; no control calls
    // it. It sets the window up as OK does, writes both report dates into the program-wide
    // pair and shows the layout of the report date's year.
    void CetakDuaKolomPosting();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void optSatu_Click();
    void optDua_Click();
    void cmdOK_Click();
    enum class Form { OneColumn, TwoColumns, LookUp, Posting };
    void runChosen(Form form);
    void setRunning(bool running);
    void showProgress(int step, const QString &status);

    const StatementWindowKind &m_kind;
    QDateEdit *m_berjalan = nullptr;
    QDateEdit *m_lalu = nullptr;
    QRadioButton *m_satu = nullptr;
    QRadioButton *m_dua = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QString m_tanggalBerjalan;
    QString m_tanggalLalu;
};
