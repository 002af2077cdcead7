#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

// "Mencetak Kelompok Nomor Akun": prints every group, or the groups of a range of codes.
class CetakKelompokAkun : public QDialog
{
    Q_OBJECT
public:
    explicit CetakKelompokAkun(QWidget *parent = nullptr); // throws DbError when the codes cannot be read

    void optKelompok_Click();
    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRadioButton *m_semua, *m_kelompok;
    QComboBox *m_dari, *m_sampai;
    QPushButton *m_ok, *m_cancel, *m_help;
};
