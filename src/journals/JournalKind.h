#pragma once

#include "db/JournalKinds.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"

#include <QList>
#include <QString>

// Everything in which the six journal windows differ. The window named `window`
// is built from its descriptor alone.
struct JournalKind
{
    const JournalTables *tables = nullptr; // header and line tables, counter-party column

    QString window;            // "KasMasuk": objectName and registry name
    QString caption;           // "Jurnal Kas Masuk"
    QString counterPartyLabel; // "Diterima dari"
    QString counterPartyBox;   // "txtDari"
    QString counterPartyEmpty; // message when the counter-party box is empty
    QString listToolTip;       // tool-tip of cmdLihatJurnal
    QString lineButtonsLabel;  // "Tambah/Hapus Transaksi:"

    // Cash and bank windows move on with Enter; the memorial and adjusting ones do not.
    bool enterMovesOn = true;
    double lineButtonPoints = 8.25;
    double separatorPoints = 8.25;

    // Grid formats of the Debet and Kredit columns; empty: the amount as stored.
    QString debetFormat;
    QString kreditFormat;

    // KasMasuk refuses "Edit" with the information icon and its own title; the others with a plain box.
    bool editRefusalTitled = false;
    // KasKeluar leaves the focus where it is after the duplicate-number message.
    bool focusNumberAfterDuplicate = true;

    int pickerCaller = 0; // gAsalCariAkun of the line dialog
    modMarvesta::Kind handOver = modMarvesta::Kind::KasMasuk;
    QString SetupValues::*numberCode = nullptr; // the kind's code in the set-up values

    QString lineDialog;  // "TransaksiKasMasuk"
    QString listWindow;  // "DaftarKasMasuk"
    QString printWindow; // "CetakKasMasuk"
    QString report;      // "rptJurnalKasMasuk"
    QString dataCommand; // "JurnalKasMasuk_Grouping"

    QString lineDialogCaption; // "Pengisian Transaksi"; the memorial dialog writes it as one word
    // KasMasuk's delete question has no blank before the quoted number.
    bool deletePromptSpaced = true;

    // Where the voucher windows, which share the entry window, differ from journals;
    // the defaults are the journals'.
    QString noun = QStringLiteral("jurnal");       // "Nomor jurnal tidak boleh kosong"
    QString numberTitle = QStringLiteral("Nomor Jurnal");
    QString duplicateOnSave = QStringLiteral("Nomor jurnal '%1' tidak dapat disimpan, karena sudah ada di database");
    QString headerFrame = QStringLiteral("Detail Jurnal");
    QString listButton = QStringLiteral("cmdLihatJurnal");
    QString editRefusalTitle;  // empty: the caption
    QString deletePrompt;      // empty: the journals' question
    QString deleteFailed;      // empty: the database's own text
    bool hasPosting = true;    // the Posting button
    bool hasTerbilang = false; // the amount-in-words box
    bool printsShown = false;  // Cetak prints the shown entry through `report` instead of opening `printWindow`
    bool titleNamesEntry = true; // the caption carries the shown number and date
    bool dayTyped = true;      // digits may be typed into the day list
    int keteranganTyped = 200; // what typing may put into the description
    bool prefixMonthPadded = true;
    bool modMarvesta::HandOver::*linesChanged = &modMarvesta::HandOver::detailJurnalBerubah;

    QString captionPrefix() const { return caption + QStringLiteral(": "); }

    // The six kinds in the order of JournalKinds::all().
    static const QList<JournalKind> &all();
    static const JournalKind *byWindow(const QString &window);
};
