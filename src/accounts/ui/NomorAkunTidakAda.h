#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Nomor Akun Tidak Ada": the journal lines whose account is missing from the
// chart, as the last scan left them, and their text file.
class NomorAkunTidakAda : public QDialog
{
    Q_OBJECT
public:
    explicit NomorAkunTidakAda(QWidget *parent = nullptr);

    void cmdSave_Click();

private:
    void isiDaftar();

    QTreeWidget *m_list;
    QLabel *m_count;
    QPushButton *m_save, *m_cancel;
};
