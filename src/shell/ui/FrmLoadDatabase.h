#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "Load Database": replaces the chart with the accounts of one year's opening balances.
class FrmLoadDatabase : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLoadDatabase(QWidget *parent = nullptr);

    void cmdProses_Click();

private:
    QComboBox *m_tahun;
    QPushButton *m_proses, *m_cancel;
};
