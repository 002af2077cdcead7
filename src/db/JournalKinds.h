#pragma once

#include <QList>
#include <QString>

// The six journal kinds and their tables: the one list every subsystem uses.
// The voucher kinds are described by the same struct, with their own key columns.
struct JournalTables
{
    QString kind;          // "Kas Masuk", ... "Penyesuaian": the kind text posting records
    QString header;        // JURNALKASMASUK
    QString lines;         // DETAILKASMASUK
    QString counterParty;  // diterimadari, dibayarkepada or dibuatoleh
    QString fixedCode;     // KM, KK, BM, BK, UM, JP
    QString settingsColumn; // column of MARVESTA with the kind's number code
    QString number = QStringLiteral("nomorjurnal"); // the number column of header and lines
    QString date = QStringLiteral("tanggaljurnal"); // the header's date column
    bool posts = true; // posted rows are kept from change; vouchers are never posted
};

namespace JournalKinds {
// In the order Kas Masuk, Kas Keluar, Bank Masuk, Bank Keluar, Memorial, Penyesuaian.
const QList<JournalTables> &all();
const JournalTables *byKind(const QString &kind);
} // namespace JournalKinds

// The five voucher kinds' tables: VOUCHERKASMASUK and DETAILVOUCHERKASMASUK
// keyed on nomorvoucher, dated by tanggalvoucher, never posted.
namespace VoucherKinds {
using Tables = JournalTables;
const QList<Tables> &all();
} // namespace VoucherKinds

// Names of the yearly balance tables, from a validated year only.
namespace YearTables {
QString opening(int year); // SALDOAWAL2003; empty outside the system's years
QString closing(int year); // SALDOAKHIR2003; empty outside 2000..2005
} // namespace YearTables
