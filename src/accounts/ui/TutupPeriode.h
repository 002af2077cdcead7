#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Tutup Periode": copies the active year's opening balances into its closing balances.
class FrmTutupPeriode : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTutupPeriode(QWidget *parent = nullptr);

    void cmdProses_Click();

private:
    QLabel *m_tahun;
    QPushButton *m_proses, *m_cancel;
};
