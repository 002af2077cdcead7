#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "Marvesta: Server and Database Setup": names a server and a database, tries a
// connection to them and keeps both names in "Marvesta.ini". Nothing opens it
// and nothing reads the file; the data source "Akuntansi" is not steered by it.
class FrmNamaDb : public QDialog
{
    Q_OBJECT
public:
    explicit FrmNamaDb(QWidget *parent = nullptr);

private Q_SLOTS:
    void cmdTest_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QComboBox *m_server = nullptr;
    QComboBox *m_database = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_ok = nullptr;
};
