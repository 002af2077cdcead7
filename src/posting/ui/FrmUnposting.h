#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "Unposting Transaksi": takes the active year back to its opening balances.
class FrmUnposting : public QDialog
{
    Q_OBJECT
public:
    explicit FrmUnposting(QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QComboBox *m_periode;
    QPushButton *m_ok, *m_cancel;
};
