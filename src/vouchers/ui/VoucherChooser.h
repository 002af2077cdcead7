#pragma once

#include "vouchers/VoucherKind.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

// The print chooser of one voucher kind, opened from the main window: the blank
// form to fill in by hand (preset) or the voucher window. It closes when the
// window it opened closes.
class VoucherChooser : public QDialog
{
    Q_OBJECT
public:
    explicit VoucherChooser(const VoucherKind &kind, QWidget *parent = nullptr);

    const VoucherKind &kind() const { return m_kind; }
    void cmdOK_Click();

private:
    const VoucherKind &m_kind;
    QRadioButton *m_kosong = nullptr;
    QRadioButton *m_isi = nullptr;
    QPushButton *m_ok = nullptr;
};
