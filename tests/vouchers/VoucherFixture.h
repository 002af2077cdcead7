/*
 * Seeds voucher books for tests by writing accounts, headers and lines straight into the tables a
 * JournalTables names, without any window, and reads row counts back. setCodes fixes the entry
 * codes and the year 2004 in the system settings; the table and column names are spliced in with
 * arg, while every value is bound as a parameter.
 */
#pragma once

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "shell/SystemSettings.h"
#include "vouchers/VoucherKind.h"

#include <QDate>
#include <QSqlQuery>
#include <QWidget>
#include <optional>

// Small voucher books: accounts, headers and lines written directly.
namespace vfix {

template <class T> T *get(QWidget &w, const QString &name)
{
    // A missing control stops the run and names the control, so a test never goes on with a null
    // pointer.
    T *c = w.findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

inline const VoucherKind &kind(int i)
{
    // i must be a valid index into VoucherKind::all(); tables takes the same index.
    return VoucherKind::all()[i];
}

inline const JournalTables &tables(int i)
{
    return *kind(i).tables;
}

inline void setCodes()
{
    SetupValues v;
    v.kasMasuk = "KM";
    v.kasKeluar = "KK";
    v.bankMasuk = "BM";
    v.bankKeluar = "BK";
    v.jurnalMemorial = "UM";
    v.penyesuaian = "JP";
    v.tahunAwal = "2004";
    SystemSettings::setFixed(v);
}

inline Money rp(const char *amount)
{
    // The parse result is dereferenced directly, so amount must be text Money::parse accepts, such
    // as "100".
    return *Money::parse(QString::fromLatin1(amount));
}

inline void account(Database &db, const QString &nomor, const QString &nama)
{
    // Every account is given 'Debet' as its normal balance.
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, ?, 'Debet')", {nomor, nama});
}

inline void header(Database &db, const JournalTables &k, const QString &nomor, const QDate &date,
                   const QString &party = "PT Sumber", const QString &keterangan = "Iuran", int posting = 0,
                   const QString &terbilang = QString())
{
    // The counter-party column is the one the kind names; posting defaults to 0 and terbilang to a
    // null string.
    db.exec(QString("INSERT INTO %1 (nomorvoucher, tanggalvoucher, %2, keterangan, terbilang, posting) "
                    "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(k.header, k.counterParty),
            {nomor, Sql::date(date), party, keterangan, terbilang, posting});
}

inline void line(Database &db, const JournalTables &k, const QString &nomor, const QString &akun,
                 std::optional<Money> debet, std::optional<Money> kredit)
{
    db.exec(QString("INSERT INTO %1 (nomorvoucher, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)").arg(k.lines),
            {nomor, akun, Sql::money(debet), Sql::money(kredit)});
}

inline int count(Database &db, const QString &table, const QString &nomor)
{
    // Counts one voucher's rows in any table with a nomorvoucher column, whereas countAll counts
    // the whole table.
    return db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE nomorvoucher = ?").arg(table), {nomor}).toInt();
}

inline int countAll(Database &db, const QString &table)
{
    return db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace vfix
