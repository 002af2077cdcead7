#pragma once

#include <QDialog>
#include <QVariantList>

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
    // The six values as loaded (NULL as an invalid value): a save writes only what differs.
    QVariantList m_loaded;
};
