#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

// First page of the transaction import: the date range, the source, and Next, which
// stages the range and opens the list of what would be imported (DaftarImport).
class ImportTransaksi : public QDialog
{
    Q_OBJECT
public:
    explicit ImportTransaksi(QWidget *parent = nullptr);

    void cmdNext_Click();
    void cmdCancel_Click();

private:
    void restart();
    void showProgress(int value, const QString &status);

    QDateEdit *m_dari, *m_sampai;
    QProgressBar *m_progress;
    QLabel *m_status;
    QPushButton *m_next, *m_cancel, *m_help;
};
