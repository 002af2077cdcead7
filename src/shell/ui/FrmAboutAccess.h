#pragma once

#include <QDialog>

class QPushButton;

// The About window of the access-control console; it can start the desktop's
// system-information program when the settings name one.
class FrmAboutAccess : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAboutAccess(QWidget *parent = nullptr);

    void StartSysInfo();

    static constexpr int Version = 3014; // the build number of the product line

private:
    QPushButton *m_ok = nullptr;
    QPushButton *m_sysInfo = nullptr;
};
