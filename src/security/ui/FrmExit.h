#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

// "Keluar Marvesta-II": log off (record it, hide the main window, show the
// sign-in) or exit (record it and end the program).
class FrmExit : public QDialog
{
    Q_OBJECT
public:
    explicit FrmExit(QWidget *parent = nullptr);

private Q_SLOTS:
    void cbExit_Click();
    void cmdOK_Click();

private:
    QComboBox *m_choice = nullptr;
    QLabel *m_description = nullptr;
};
