#pragma once

#include "db/JournalKinds.h"
#include "journals/JournalKind.h"
#include "journals/JournalList.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"

#include <QList>
#include <QString>

// Everything in which the five voucher kinds differ: tables, window names,
// captions, hand-over and the printed forms. Vouchers have tables of their own,
// are never posted and touch no balance.
struct VoucherKind
{
    const JournalTables *tables = nullptr; // VoucherKinds::all(): VOUCHERKASMASUK, DETAILVOUCHERKASMASUK

    QString name;              // "KasMasuk"
    QString window;            // "VoucherKasMasuk"
    QString caption;           // "Voucher Kas Masuk"
    QString counterPartyLabel; // "Diterima dari"; empty for Memorial, whose window has no counter-party
    QString lineDialog;        // "TransaksiVoucherKasMasuk"
    QString listWindow;        // "DaftarVoucherKasMasuk"
    QString chooser;           // "CetakVoucherKasMasuk"
    QString chooserCaption;    // "Mencetak Voucher Kas Masuk"
    QString report;            // "rptVoucherKasMasuk"
    QString reportTitle;       // "VOUCHER KAS MASUK"
    QString dataCommand;       // "VoucherKasMasuk_Grouping"
    QString blankForm;         // "BlankoKasMasuk"
    QString editRefusalTitle;  // "VOUCHER Kas Masuk"

    int pickerCaller = 0;      // gAsalCariAkun of the line dialog, 11..15
    // The cash and bank kinds share number and pick flag with the journal of the
    // kind; Memorial has its own. The lines-changed flag is the voucher one.
    modMarvesta::Kind handOver = modMarvesta::Kind::KasMasuk;
    QString SetupValues::*numberCode = nullptr; // the journal code of the kind prefixes new numbers

    JournalKind entry;       // how the shared entry window shows the kind
    JournalList::Spec list;  // the list window

    bool hasCounterParty() const { return !counterPartyLabel.isEmpty(); }

    // Kas Masuk, Kas Keluar, Bank Masuk, Bank Keluar, Memorial.
    static const QList<VoucherKind> &all();
    static const VoucherKind *byWindow(const QString &window);
};
