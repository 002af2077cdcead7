#pragma once

#include "accounts/AccountPicker.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// "Daftar Nomor Akun": the one account picker of the system.
//
// A caller opens it with its caller code (AccountPicker::Caller):
//
//     NomorAkun::cariAkun(this, AccountPicker::TransaksiKasMasuk);
//
// cariAkun sets gAsalCariAkun to the code and shows the picker modally over the
// caller. When the user chooses an account (OK, Enter or a double-click), the
// picker writes the account number, and for most codes the name, into the
// controls that AccountPicker::callerTargets() names for the code, found by
// objectName among the children of the caller's window; the window's own
// objectName must be the one the code names. Cancel, the close box, an empty
// list or a code without a caller write nothing. The caller reads its fields
// afterwards; nothing is returned.
class NomorAkun : public QDialog
{
    Q_OBJECT
public:
    // The caller is the window that receives the choice (and the parent).
    // Throws DbError when the opening list cannot be read.
    explicit NomorAkun(QWidget *caller);

    static void cariAkun(QWidget *caller, int callerCode);

    void BukaDaftarAkun();
    void txtCari_Change();
    void KirimAkunTerpilih();
    void cmdOK_Click();
    void cmdBatal_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showRows(const QList<AccountPicker::Row> &rows);
    void refreshRecordLabel();

    QPointer<QWidget> m_caller;
    QLineEdit *m_cari;
    QRadioButton *m_nama, *m_nomor;
    QTableView *m_grid;
    QStandardItemModel *m_model;
    QLabel *m_record;
    QPushButton *m_ok, *m_batal, *m_help;
    QList<AccountPicker::Row> m_rows;
};
