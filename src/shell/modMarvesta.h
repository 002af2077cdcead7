#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The program-wide variables and the shared procedures that need no window.
namespace modMarvesta {

// The hand-over between an entry window, its list and its line dialog.
enum class Kind { KasMasuk, KasKeluar, BankMasuk, BankKeluar, JurnalMemorial, VoucherMemorial, JurnalPenyesuaian };
constexpr int KindCount = 7;

struct HandOver
{
    QString nomor;                     // gNomorKasMasuk and siblings
    bool pilih = false;                // gPilihKasMasuk and siblings
    bool detailJurnalBerubah = false;  // gDetailKasMasukBerubah and siblings
    bool detailVoucherBerubah = false; // gDetailVoucherKasMasuk and siblings
};

struct ProgramState
{
    QString gUserID;                   // the signed-in user, as stored
    QString gUserTerpilih;             // the user chosen in the user list
    QString gServerName;
    QString gDatabaseName;
    QString gConnStr;                  // name of the data source of the shared connection
    int gAsalCariAkun = 0;
    QString gTanggalBerjalan;          // 'yyyy-mm-dd'
    QString gTanggalLalu;              // 'yyyy-mm-dd'
    bool locked = false;               // the idle lock is on: no menu item or icon runs

    HandOver &handOver(Kind k) { return m_handOver[static_cast<int>(k)]; }

private:
    HandOver m_handOver[KindCount];
};

// The one instance of the program-wide state.
ProgramState &state();
void resetState();

// Days of a month in the given year, Gregorian; 0 for a month outside 1..12.
int JumlahHari(int month, int year);

// The first comma becomes a point; the rest stays as typed.
QString KomaJadiTitik(const QString &text);

// Today, or the same day in the active year when today's year is not a system year.
QDate tanggalAwalan(const QString &activeYear);

} // namespace modMarvesta
