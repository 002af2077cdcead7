#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Posting Transaksi": posts the active year's journals up to the end of a chosen month.
class FrmPosting : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPosting(QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void setRunning(bool running);

    QComboBox *m_bulan;
    QProgressBar *m_progress;
    QLabel *m_label;
    QPushButton *m_ok, *m_cancel;
};
