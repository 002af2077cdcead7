#pragma once

#include "ledger/ui/LedgerDialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;

// The general-ledger movements between two dates of one year: CetakMutasi "Mencetak Mutasi
// Buku Besar" for every account, CetakMutasiPerAkun "Mutasi Buku Besar Per Nomor Akun" for
// the account typed or picked (caller code 16). One class, the account frame for the second.
class CetakMutasi : public LedgerDialog
{
    Q_OBJECT
public:
    CetakMutasi(bool perAccount, QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdAkun_Click();

private:
    bool m_perAccount;
    QDateEdit *m_dari = nullptr;
    QDateEdit *m_sampai = nullptr;
    QLineEdit *m_nomorAkun = nullptr;
    QLabel *m_namaAkun = nullptr;
};
