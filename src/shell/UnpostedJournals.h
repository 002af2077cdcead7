#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Journals of the six kinds still unposted before a date: what must be posted
// first so that running balances are built in date order.
namespace UnpostedJournals {

struct Kelompok
{
    QString judul;     // "JURNAL BANK MASUK"
    QStringList baris; // "<nomor> (dd MMMM yyyy) : <keterangan>"
};

struct Daftar
{
    QList<Kelompok> kelompok; // only kinds that have such journals, bank first
    int total = 0;
};

// Unposted journals dated strictly before the day. Throws DbError.
Daftar cari(Database &db, const QDate &sebelum);

} // namespace UnpostedJournals
