#pragma once

#include <QString>
#include <QVariant>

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
// Reads both rows, creating a missing row with its key alone.
SetupValues load(Database &db);
// Empty when the values may be saved; otherwise the message, with its title.
QString validate(const SetupValues &v, QString *title);
// Writes, in one transaction, the columns of both rows in which `shown` differs from `loaded` (what
// the window showed, as load() gave it), each only while it still holds what was loaded; a typed
// text is stored trimmed. Throws DbError naming the row when a column typed over was changed on
// another desktop meanwhile, or the row is gone; nothing is written then.
void save(Database &db, const SetupValues &loaded, const SetupValues &shown);
} // namespace SetupStore

// The settings holder every subsystem reads: loaded from the database on the
// first read after it was unloaded, then served as held until the set-up window
// is closed again. The set-up window itself edits the rows as stored when it opens.
class SystemSettings
{
public:
    static SystemSettings &instance();

    const SetupValues &values();   // loads when not loaded
    bool isLoaded() const { return m_loaded; }
    void unload() { m_loaded = false; }
    void setValues(const SetupValues &v);

    // The active year as text ("" while no period is stored).
    static QString tahunAwal() { return instance().values().tahunAwal; }
    static QString tahunAkhir() { return instance().values().tahunAkhir; }

private:
    SetupValues m_values;
    bool m_loaded = false;
};
