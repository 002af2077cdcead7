/*
 * Helpers for the journal tests. They set fixed journal codes and write accounts, journal headers
 * and lines straight into the database with INSERT statements. They also look up journal kinds and
 * named controls in a window.
 */
#pragma once

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "journals/JournalKind.h"
#include "shell/SystemSettings.h"

#include <QDate>
#include <QLineEdit>
#include <QWidget>
#include <optional>

// Small books for the journal tests: accounts, headers and lines written directly.
namespace fixture {

// Finds a child widget by object name and stops the test run with qFatal if none exists.
template <class T> T *get(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

inline const JournalKind &kind(int i)
{
    return JournalKind::all()[i];
}

// The journal number a journal window shows.
inline QString nomorOf(QWidget &window)
{
    return get<QLineEdit>(window, "txtNomor")->text();
}

// Fixes the code of each journal kind and the active year in SystemSettings; only the cash-in code
// and the year can be changed.
inline void setCodes(const QString &kasMasuk = "KM", const QString &activeYear = "2004")
{
    SetupValues v;
    v.kasMasuk = kasMasuk;
    v.kasKeluar = "KK";
    v.bankMasuk = "BM";
    v.bankKeluar = "BK";
    v.jurnalMemorial = "UM";
    v.penyesuaian = "JP";
    v.tahunAwal = activeYear;
    SystemSettings::setFixed(v);
}

inline Money rp(const char *amount)
{
    return *Money::parse(QString::fromLatin1(amount));
}

inline void account(Database &db, const QString &nomor, const QString &nama)
{
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, ?, 'Debet')", {nomor, nama});
}

// The table and its counterparty column come from k; posting defaults to 0.
inline void header(Database &db, const JournalTables &k, const QString &nomor, const QDate &date,
                   const QString &party = "PT Sumber", const QString &keterangan = "Iuran", int posting = 0)
{
    db.exec(QString("INSERT INTO %1 (nomorjurnal, tanggaljurnal, %2, keterangan, posting) VALUES (?, ?, ?, ?, ?)")
                .arg(k.header, k.counterParty),
            {nomor, Sql::date(date), party, keterangan, posting});
}

inline void line(Database &db, const JournalTables &k, const QString &nomor, const QString &akun,
                 std::optional<Money> debet, std::optional<Money> kredit)
{
    // Either side may be empty; both are passed through Sql::money before binding.
    db.exec(QString("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)").arg(k.lines),
            {nomor, akun, Sql::money(debet), Sql::money(kredit)});
}

inline const JournalTables &kasMasuk()
{
    // The tables of the first kind in JournalKinds::all().
    return JournalKinds::all()[0];
}

} // namespace fixture
