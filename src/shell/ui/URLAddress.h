#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Alamat Website": edits the web address label of the set-up window.
class URLAddress : public QDialog
{
    Q_OBJECT
public:
    URLAddress(QLabel *website, QWidget *parent = nullptr);

    void cmdOK_Click();

private:
    QLabel *m_target;
    QLineEdit *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
