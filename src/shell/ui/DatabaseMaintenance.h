#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Database Maintenance": rewrites the chart and the yearly tables in account
// order and cleans the journal and voucher line tables, twenty steps in a row.
class DatabaseMaintenance : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseMaintenance(QWidget *parent = nullptr);

    void cmdProses_Click();
    bool isRunning() const { return m_running; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QProgressBar *m_progress;
    QLabel *m_action;
    QPushButton *m_proses, *m_cancel;
    bool m_running = false;
};
