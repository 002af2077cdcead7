#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// Second page of the transaction import: the staged vouchers, the staged lines whose
// account the chart lacks, and the source rows refused with their reasons. Finish imports; Back returns to the first
// page; Close ends.
class DaftarImport : public QDialog
{
    Q_OBJECT
public:
    enum { Back = 2 }; // result of Back, beside Accepted (Finish) and Rejected (Close)

    explicit DaftarImport(QWidget *parent = nullptr);

    // Refills the list table from the staging and shows both lists. Throws DbError.
    void load();

    void cmdFinish_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

private:
    QTabWidget *m_tabs;
    QLabel *m_found, *m_akun, *m_ditolak;
    QTreeWidget *m_vouchers, *m_accounts, *m_refused;
    QPushButton *m_finish, *m_back, *m_cancel;
    QString m_runId;
};
