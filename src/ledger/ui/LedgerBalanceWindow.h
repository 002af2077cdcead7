#pragma once

#include "ledger/TrialBalance.h"
#include "ledger/ui/LedgerDialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The trial balance (CetakNeracaSaldo "Mencetak Neraca Saldo", picker codes 17/18) and the
// worksheet (CetakNeracaLajur "Mencetak Neraca Lajur", codes 19/20) as of a date, for every
// account or a range: one class over a descriptor per report.
class LedgerBalanceWindow : public LedgerDialog
{
    Q_OBJECT
public:
    struct Descriptor
    {
        QString name;    // objectName
        QString caption;
        int pickerFrom;  // caller codes of the range's pickers
        int pickerTo;
        const TrialBalance::Kind &(*kind)();
    };
    static const Descriptor &neracaSaldo();
    static const Descriptor &neracaLajur();

    LedgerBalanceWindow(const Descriptor &d, QWidget *parent = nullptr);

    void optSemua_Click();
    void optKelompok_Click();
    void cmdOK_Click();

private:
    void rangeEnabled(bool on);

    const Descriptor &m_d;
    QRadioButton *m_semua, *m_kelompok;
    QLineEdit *m_dari, *m_sampai;
    QToolButton *m_cmdDari, *m_cmdSampai;
    QLabel *m_namaDari, *m_namaSampai;
    QDateEdit *m_tanggal = nullptr;
};
