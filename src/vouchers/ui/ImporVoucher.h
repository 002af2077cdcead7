#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Impor Voucher dari Jurnal": makes vouchers of the ticked kinds from their journals.
class ImporVoucher : public QDialog
{
    Q_OBJECT
public:
    explicit ImporVoucher(QWidget *parent = nullptr);

    void lblSelectAll_Click();
    void lblClearAll_Click();
    void cmdFinish_Click();
    void cmdCancel_Click();

private:
    void showProgress(int value, const QString &status);

    QList<QCheckBox *> m_boxes; // VoucherKinds order
    QProgressBar *m_progress;
    QLabel *m_status;
    QPushButton *m_finish, *m_cancel, *m_help;
};
