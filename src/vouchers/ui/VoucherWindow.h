#pragma once

#include "journals/ui/JournalWindow.h"
#include "vouchers/VoucherKind.h"

// The voucher window of one kind: the journal entry window over the voucher
// tables, with the amount in words, no posting, the first voucher by number and
// Cetak printing the shown voucher. The five kinds share this class.
class VoucherWindow : public JournalWindow
{
    Q_OBJECT
public:
    // Loads the first voucher; throws DbError when the database cannot be read.
    explicit VoucherWindow(const VoucherKind &kind, QWidget *parent = nullptr);

    const VoucherKind &voucherKind() const { return m_voucher; }

protected:
    QString firstNumber() override;
    std::optional<JournalHeader> readHeader(const QString &nomor) override;
    void insertHeader(const JournalHeader &h) override;
    Sql::RowEdit::Result updateHeader(const JournalHeader &loaded, const JournalHeader &shown) override;

private:
    const VoucherKind &m_voucher;
};
