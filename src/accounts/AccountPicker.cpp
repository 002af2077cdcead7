/*
 * Serves the account picker: it reads account rows for the active year or by a search, and keeps a
 * table that maps each caller code to the window, button and fields the picked account goes into.
 * callerTargets builds that table once as a function-local static, and callerTarget searches it.
 * yearList reads the year's opening mirror table when one exists and TABELAKUN otherwise. search
 * matches typed text anywhere in the number or the name of TABELAKUN rows.
 */
#include "accounts/AccountPicker.h"

#include "accounts/ChartOfAccounts.h"
#include "db/Database.h"

namespace AccountPicker {

namespace {

// Both queries select number, name, standarsaldo and jenisakun in that order, and Row is filled by
// those positions.
QList<Row> rows(QSqlQuery q)
{
    QList<Row> out;
    while (q.next())
        out << Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return out;
}

// Puts a backslash before each backslash, % and _ so the typed text matches literally under ESCAPE
// '\\'; for example, 10%_a becomes 10\%\_a.
QString likeLiteral(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

// Every journal and voucher line dialog uses the same button and field names, so only the code and
// the window name differ between them.
CallerTarget lineDialog(int code, const char *window)
{
    return {code, QString::fromLatin1(window), QStringLiteral("cmdAkun"), QStringLiteral("txtNomorAkun"),
            QStringLiteral("txtNamaAkun"), false};
}

} // namespace

const QList<CallerTarget> &callerTargets()
{
    // Fields run code, window, button, number field, name target, flag; the five print-window rows
    // are the only ones with the flag set, and their name target is a label.
    static const QList<CallerTarget> table{
        {KelompokAkunDari, "KelompokNomorAkun", "cmdAkunDari", "txtAkunDari", {}, false},
        {KelompokAkunSampai, "KelompokNomorAkun", "cmdAkunSampai", "txtAkunSampai", {}, false},
        lineDialog(TransaksiKasMasuk, "TransaksiKasMasuk"),
        lineDialog(TransaksiKasKeluar, "TransaksiKasKeluar"),
        lineDialog(TransaksiBankMasuk, "TransaksiBankMasuk"),
        lineDialog(TransaksiBankKeluar, "TransaksiBankKeluar"),
        lineDialog(TransaksiJurnalMemorial, "TransaksiJurnalMemorial"),
        lineDialog(TransaksiJurnalPenyesuaian, "TransaksiJurnalPenyesuaian"),
        lineDialog(TransaksiVoucherKasMasuk, "TransaksiVoucherKasMasuk"),
        lineDialog(TransaksiVoucherKasKeluar, "TransaksiVoucherKasKeluar"),
        lineDialog(TransaksiVoucherBankMasuk, "TransaksiVoucherBankMasuk"),
        lineDialog(TransaksiVoucherBankKeluar, "TransaksiVoucherBankKeluar"),
        lineDialog(TransaksiVoucherMemorial, "TransaksiVoucherMemorial"),
        {MutasiPerAkun, "CetakMutasiPerAkun", "cmdAkun", "txtNomorAkun", "lblNamaAkun", true},
        {NeracaSaldoDari, "CetakNeracaSaldo", "cmdAkunDari", "txtAkunDari", "lblAkunDari", true},
        {NeracaSaldoSampai, "CetakNeracaSaldo", "cmdAkunSampai", "txtAkunSampai", "lblAKunSampai", true},
        {NeracaLajurDari, "CetakNeracaLajur", "cmdAkunDari", "txtAkunDari", "lblAkunDari", true},
        {NeracaLajurSampai, "CetakNeracaLajur", "cmdAkunSampai", "txtAkunSampai", "lblAKunSampai", true},
    };
    return table;
}

const CallerTarget *callerTarget(int code)
{
    // The first entry with a matching code wins; an unknown code gives nullptr, so callers must
    // check the result.
    for (const CallerTarget &t : callerTargets())
        if (t.code == code)
            return &t;
    return nullptr;
}

QList<Row> yearList(Database &db, const QString &activeYear)
{
    // When mirrorTables gives nothing for the year, the list falls back to TABELAKUN.
    const auto tables = ChartOfAccounts::mirrorTables(activeYear);
    const QString table = tables ? tables->opening : QStringLiteral("TABELAKUN");
    return rows(db.exec(
        QStringLiteral("SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM %1 ORDER BY nomorakun").arg(table)));
}

QList<Row> search(Database &db, SearchBy by, const QString &text)
{
    // The lowered text is wrapped in % on both sides, so Kas becomes the pattern %kas%.
    const QString column = by == SearchBy::Number ? QStringLiteral("nomorakun") : QStringLiteral("namaakun");
    // PostgreSQL's LIKE minds case; comparing lower case on both sides works on both.
    return rows(db.exec(QStringLiteral("SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM TABELAKUN "
                                       "WHERE %1 LIKE ? ESCAPE '\\' ORDER BY nomorakun")
                            .arg(db.dialect().lower(column)),
                        {QLatin1Char('%') + likeLiteral(text.toLower()) + QLatin1Char('%')}));
}

} // namespace AccountPicker
