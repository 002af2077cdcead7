#pragma once

#include "ledger/HapusTransaksi.h"

// The deletion of a year's vouchers: the journal-year deletion over the five voucher kinds.
namespace HapusVoucher {
const YearDeletion &descriptor();
}
