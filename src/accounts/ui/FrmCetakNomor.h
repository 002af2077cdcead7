#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

// "Nomor Perkiraan": the account-list print choice. Its range lists are never
// filled and OK prints nothing, as the range it would select is not settled;
// the chart window's "&Cetak" prints the list.
class FrmCetakNomor : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCetakNomor(QWidget *parent = nullptr);

    void AturPilihan(bool perNomor);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRadioButton *m_semua, *m_perNomor;
    QComboBox *m_mulai, *m_akhir;
    QPushButton *m_ok, *m_cancel, *m_help;
};
