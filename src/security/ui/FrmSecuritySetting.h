#pragma once

#include <QDialog>

class QLineEdit;

// "Security Setting": the password policy row, six whole numbers of 0 to 255.
class FrmSecuritySetting : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSecuritySetting(QWidget *parent = nullptr);

private Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QLineEdit *m_boxes[6];
};
