#pragma once

#include "ledger/HapusTransaksi.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QPushButton;

// The whole-year deletion windows, HapusTransaksi and HapusVoucher: one window per
// descriptor, for the active year of the set-up.
class HapusTahun : public QDialog
{
    Q_OBJECT
public:
    HapusTahun(const YearDeletion &what, QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const YearDeletion &m_what;
    QComboBox *m_periode;
    QPushButton *m_ok, *m_cancel;
};
