#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The rows of SETUPSISTEM ('perusahaan') and MARVESTA ('jurnal') as the set-up
// window shows them: every value is text, the period split into day, month name
// and year, an empty text for NULL.
struct SetupValues
{
    QString namaPerusahaan, gedung, alamat, kodePos, telepon, fax, website;
    QString kasMasuk, kasKeluar, bankMasuk, bankKeluar, jurnalMemorial, penyesuaian, balik;
    QString tanggalAwal, bulanAwal, tahunAwal;
    QString tanggalAkhir, bulanAkhir, tahunAkhir;
    // The period's bounds as stored, for a save to tell what changed.
    QVariant awalPeriode, akhirPeriode;
};

namespace SetupStore {
// Reads both rows as stored now. Where both are there it only reads, so it waits for no other
// program's write; a missing row is first made with its key alone, under the write lock.
SetupValues load(Database &db);
// The journal row alone (codes and period) as stored now; writes nothing, and a missing row
// reads as empty values.
SetupValues journal(Database &db);
// Empty when the values may be saved; otherwise the message, with its title.
QString validate(const SetupValues &v, QString *title);
// Writes, in one transaction, the columns of both rows in which `shown` differs from `loaded` (what
// the window showed, as load() gave it), each only while it still holds what was loaded; a typed
// text is stored trimmed. Throws DbError naming the row when a column typed over was changed on
// another desktop meanwhile, or the row is gone; nothing is written then.
void save(Database &db, const SetupValues &loaded, const SetupValues &shown);
} // namespace SetupStore

// The settings every subsystem reads: the journal row as stored at each use, never a copy, so a
// code or period saved on another desktop or in the set-up window applies to the next number,
// list or run. One row is read each time.
namespace SystemSettings {
SetupValues values(); // SetupStore::journal of the program's book
// The active year as text ("" while no period is stored).
QString tahunAwal();
QString tahunAkhir();
// Tests fix what every reader is given in place of the stored values, as Dates::setClock fixes
// the day; std::nullopt reads the store again.
void setFixed(std::optional<SetupValues> v);
} // namespace SystemSettings
