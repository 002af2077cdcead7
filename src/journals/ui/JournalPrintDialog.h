#pragma once

#include "journals/JournalKind.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// The print dialog of one kind: the journals of a date range or a month,
// pending or posted, printed through the kind's journal report.
class JournalPrintDialog : public QDialog
{
    Q_OBJECT
public:
    explicit JournalPrintDialog(const JournalKind &kind, QWidget *parent = nullptr);

    const JournalKind &kind() const { return m_kind; }

    void optTanggal_Click();
    void optBulan_Click();
    void cmdOK_Click();

private:
    void Form_Load();
    void buildTabOrder(bool listsLast);

    const JournalKind &m_kind;
    QComboBox *m_status = nullptr;
    QRadioButton *m_optTanggal = nullptr;
    QRadioButton *m_optBulan = nullptr;
    QDateEdit *m_dari = nullptr;
    QDateEdit *m_sampai = nullptr;
    QComboBox *m_bulan = nullptr;
    QComboBox *m_tahun = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
};
