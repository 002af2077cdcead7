#pragma once

#include <QList>
#include <QString>

class Database;

// What the account picker lists and where a caller receives the chosen account.
namespace AccountPicker {

// The caller codes of gAsalCariAkun. 7, 9, 0 and 21 and above name no caller.
enum Caller : int {
    KelompokAkunDari = 1,
    KelompokAkunSampai = 2,
    TransaksiKasMasuk = 3,
    TransaksiKasKeluar = 4,
    TransaksiBankMasuk = 5,
    TransaksiBankKeluar = 6,
    TransaksiJurnalMemorial = 8,
    TransaksiJurnalPenyesuaian = 10,
    TransaksiVoucherKasMasuk = 11,
    TransaksiVoucherKasKeluar = 12,
    TransaksiVoucherBankMasuk = 13,
    TransaksiVoucherBankKeluar = 14,
    TransaksiVoucherMemorial = 15,
    MutasiPerAkun = 16,
    NeracaSaldoDari = 17,
    NeracaSaldoSampai = 18,
    NeracaLajurDari = 19,
    NeracaLajurSampai = 20,
};

// Where one caller code writes: controls of the caller's window, by objectName.
struct CallerTarget
{
    int code;
    QString window;      // objectName of the calling window
    QString button;      // the caller's button that opens the picker
    QString numberField; // a QLineEdit that receives the account number
    QString nameField;   // receives the account name; empty when the name goes nowhere
    bool nameIsLabel;    // the name field is a QLabel rather than a QLineEdit
};

const QList<CallerTarget> &callerTargets();
// Nothing for a code without a caller.
const CallerTarget *callerTarget(int code);

struct Row
{
    QString nomorakun;
    QString namaakun;
    QString standarsaldo;
    QString jenisakun;
};

// The list the picker opens with: the active year's opening table. For a year
// outside the system's years, which has no table, the chart itself.
QList<Row> yearList(Database &db, const QString &activeYear);

enum class SearchBy { Name, Number };
// Accounts of the chart whose name or number contains the text, in any case;
// the text is matched literally ('%' and '_' are not wildcards).
QList<Row> search(Database &db, SearchBy by, const QString &text);

} // namespace AccountPicker
