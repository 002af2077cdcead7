#pragma once

#include "statements/OperatingFixture.h"

// The cash-flow books of 2004, posted as entered.
namespace akfx {

using namespace ofx;

// Cash 1,000 and bank 100 at the start of 2004; interest of 200 received in cash on
// 15 January, an investment of 50 bought in cash on 20 January.
inline void january(Database &db)
{
    account(db, "1.3.31.001", "Debet", "1000");
    account(db, "1.3.32.001", "Debet", "100");
    for (const char *n : {"1.1.11.001", "1.4.11.001", "4.2.11.001"})
        account(db, n, "Debet", "");
    for (const char *n : {"3.1.11.001", "5.1.16.000"})
        account(db, n, "Kredit", "");
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 1, 15), {{"1.3.31.001", 200}, {"3.1.11.001", -200}});
    posted(db, "Kas Keluar", "KK/01/2004/0001", QDate(2004, 1, 20), {{"1.1.11.001", 50}, {"1.3.31.001", -50}});
}

// Then a bank payment of operating costs, late-payment interest received in the bank and
// office equipment bought in cash.
inline void firstQuarter(Database &db)
{
    january(db);
    posted(db, "Bank Keluar", "BK/01/2004/0001", QDate(2004, 2, 10), {{"4.2.11.001", 30}, {"1.3.32.001", -30}});
    posted(db, "Bank Masuk", "BM/01/2004/0001", QDate(2004, 2, 20), {{"1.3.32.001", 10}, {"5.1.16.000", -10}});
    posted(db, "Kas Keluar", "KK/01/2004/0002", QDate(2004, 3, 5), {{"1.4.11.001", 70}, {"1.3.31.001", -70}});
}

} // namespace akfx
