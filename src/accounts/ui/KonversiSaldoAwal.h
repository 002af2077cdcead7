#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "Konversi Saldo Awal": converts one year's typed opening balances into signed balances.
class KonversiSaldoAwal : public QDialog
{
    Q_OBJECT
public:
    explicit KonversiSaldoAwal(QWidget *parent = nullptr);

    void cmdProses_Click();

private:
    QComboBox *m_tahun;
    QPushButton *m_proses, *m_cancel;
};
