#pragma once

#include "security/ui/DateBoxes.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;

// "Audit Trail": the log-in or log-out history of one user over whole days,
// printed through the named commands AuditLogin and AuditLogOut.
class AuditTrail : public QDialog
{
    Q_OBJECT
public:
    explicit AuditTrail(QWidget *parent = nullptr);
    ~AuditTrail() override;

    void FillUserList();
    void ShowDetail();
    // Report type 0 is "Akses User ke Sistem"; another does nothing.
    void PrintAudit(int reportType);

private:
    void cbReportType_Click();
    void cmdOK_Click();

    QComboBox *m_type = nullptr;
    QListWidget *m_criteria = nullptr;
    QListWidget *m_users = nullptr;
    QLabel *m_detail = nullptr;
    std::unique_ptr<DateBoxes> m_start, m_end;
};
