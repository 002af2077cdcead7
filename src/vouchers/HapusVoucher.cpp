/*
 * Builds, once, the descriptor that the journal-year deletion uses for vouchers. It holds the
 * prompts and messages, the date and number columns, the lock key shared with the voucher import
 * so the two never overlap, and one table entry for each voucher kind.
 */
#include "vouchers/HapusVoucher.h"

#include "db/JournalKinds.h"
#include "vouchers/VoucherImport.h"

namespace HapusVoucher {

const YearDeletion &descriptor()
{
    // The lambda runs only on the first call; every later call returns the same object.
    static const YearDeletion d = [] {
        YearDeletion y;
        y.name = QStringLiteral("HapusVoucher");
        y.title = QStringLiteral("Hapus Voucher");
        y.warning = QStringLiteral("Tools ini akan menghapus semua voucher dalam satu periode, pastikan back up semua "
                                   "data terlebih dahulu");
        y.question = QStringLiteral("Apakah Anda yakin menghapus semua voucher pada tahun %1?");
        y.done = QStringLiteral("Hapus voucher completed succesfully");
        y.noYear = QStringLiteral("Tidak ada voucher yang dihapus: tahun aktif bukan 2001 sampai 2005");
        y.dateColumn = QStringLiteral("tanggalvoucher");
        y.numberColumn = QStringLiteral("nomorvoucher");
        // Never halfway through a making of vouchers from journals.
        y.lockKey = VoucherImport::lockKey();
        // Tables are added in the order of VoucherKinds::all(), one entry for each kind.
        for (const auto &k : VoucherKinds::all())
            y.tables << k;
        return y;
    }();
    return d;
}

} // namespace HapusVoucher
