/*
 * Reads and writes the set-up window's two single rows, the company row in SETUPSISTEM and the
 * journal row in MARVESTA, converting between stored columns and the window's texts. load first
 * only reads; it creates missing rows under a write transaction only when one is absent. save
 * writes, through RowEdit and in one transaction, the columns that differ. SystemSettings::values
 * reads the journal row on every call unless a test has fixed the values.
 */
#include "shell/SystemSettings.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/RowEdit.h"
#include "db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString textOf(const QSqlQuery &q, const char *column)
{
    // NULL is turned into an empty text explicitly, so each field follows the rule that NULL shows
    // as empty.
    const QVariant v = q.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

void splitDate(const QVariant &v, QString &day, QString &month, QString &year)
{
    const QDate d = Dates::fromSql(v);
    // A value Dates::fromSql cannot read leaves the three texts untouched, which means empty in a
    // fresh SetupValues.
    if (!d.isValid())
        return;
    day = QString::number(d.day());
    // Month numbers run 1..12, hence the index month-1: day 5 of month 3 gives "5", the name at
    // index 2 and the year's digits.
    month = Dates::monthNames().at(d.month() - 1);
    year = QString::number(d.year());
}

// A period bound stored as NULL while all three boxes are empty.
bool periodDate(const QString &day, const QString &month, const QString &year, QDate *out)
{
    // The texts are trimmed, so boxes holding only spaces also count as empty. A partly filled
    // bound, such as a year alone, goes on to fromDayMonthYear and is accepted only if that gives
    // a valid date.
    if (day.trimmed().isEmpty() && month.trimmed().isEmpty() && year.trimmed().isEmpty()) {
        *out = QDate();
        return true;
    }
    *out = Dates::fromDayMonthYear(day, month, year);
    return out->isValid();
}

} // namespace

namespace {

void readCompany(const QSqlQuery &company, SetupValues &v)
{
    v.namaPerusahaan = textOf(company, "namaperusahaan");
    v.gedung = textOf(company, "gedung");
    v.alamat = textOf(company, "alamat");
    v.kodePos = textOf(company, "kodepos");
    v.telepon = textOf(company, "telepon");
    v.fax = textOf(company, "fax");
    v.website = textOf(company, "website");
}

void readJournal(const QSqlQuery &journal, SetupValues &v)
{
    v.kasMasuk = textOf(journal, "kasmasuk");
    v.kasKeluar = textOf(journal, "kaskeluar");
    v.bankMasuk = textOf(journal, "bankmasuk");
    v.bankKeluar = textOf(journal, "bankkeluar");
    v.jurnalMemorial = textOf(journal, "jurnalmemorial");
    v.penyesuaian = textOf(journal, "penyesuaian");
    v.balik = textOf(journal, "balik");
    v.awalPeriode = journal.value(QStringLiteral("awalperiode"));
    v.akhirPeriode = journal.value(QStringLiteral("akhirperiode"));
    splitDate(v.awalPeriode, v.tanggalAwal, v.bulanAwal, v.tahunAwal);
    splitDate(v.akhirPeriode, v.tanggalAkhir, v.bulanAkhir, v.tahunAkhir);
}

const QString CompanyRow = QStringLiteral("SELECT * FROM SETUPSISTEM WHERE jenis = 'perusahaan'");
const QString JournalRow = QStringLiteral("SELECT * FROM MARVESTA WHERE jenis = 'jurnal'");

// Both rows into `v`; false when one of them is not there.
bool readRows(Database &db, SetupValues &v)
{
    QSqlQuery company = db.exec(CompanyRow);
    // next() tells whether the row exists. A missing row leaves its fields as they were and makes
    // the result false, so load takes its repair path.
    const bool hasCompany = company.next();
    if (hasCompany)
        readCompany(company, v);
    QSqlQuery journal = db.exec(JournalRow);
    const bool hasJournal = journal.next();
    if (hasJournal)
        readJournal(journal, v);
    return hasCompany && hasJournal;
}

} // namespace

SetupValues SetupStore::load(Database &db)
{
    SetupValues v;
    {
        // Rows that are there are only read: another program's write does not hold the window up.
        Transaction tx(db, Database::Begin::Reading);
        const bool whole = readRows(db, v);
        // The read-only transaction is committed before the repair path opens a writing one.
        tx.commit();
        if (whole)
            return v;
    }
    // The fields are reset because the first pass may have filled some of them from the row that
    // was there.
    v = SetupValues();
    Transaction tx(db);
    // Each row is checked again inside the write transaction, because another desktop may have
    // created it since the read. Only a missing row gets an insert with its key alone.
    if (!db.exists(CompanyRow))
        db.exec(QStringLiteral("INSERT INTO SETUPSISTEM (jenis) VALUES ('perusahaan')"));
    if (!db.exists(JournalRow))
        db.exec(QStringLiteral("INSERT INTO MARVESTA (jenis) VALUES ('jurnal')"));
    // The rows are read again, so the result matches what is stored now, including rows just
    // created with empty columns.
    readRows(db, v);
    tx.commit();
    return v;
}

SetupValues SetupStore::journal(Database &db)
{
    SetupValues v;
    QSqlQuery journal = db.exec(JournalRow);
    if (journal.next())
        readJournal(journal, v);
    return v;
}

QString SetupStore::validate(const SetupValues &v, QString *title)
{
    *title = QStringLiteral("Periode Akuntansi");
    // The year texts are compared before any date is built, so "2023" against "2024" is refused
    // even when both dates exist. Two empty years pass here and are left to periodDate.
    if (v.tahunAwal != v.tahunAkhir)
        return QStringLiteral("Tahun dalam satu perode akuntansi harus sama");
    QDate d;
    if (!periodDate(v.tanggalAwal, v.bulanAwal, v.tahunAwal, &d))
        return QStringLiteral("Tanggal awal periode tidak ada dalam kalender");
    if (!periodDate(v.tanggalAkhir, v.bulanAkhir, v.tahunAkhir, &d))
        return QStringLiteral("Tanggal akhir periode tidak ada dalam kalender");
    // On success both the message and the title are empty.
    title->clear();
    return QString();
}

namespace {

struct TextColumn
{
    const char *column;
    // A pointer to member lets one loop take the same field from loaded and from shown for each
    // column.
    QString SetupValues::*field;
};

void texts(Sql::RowEdit &edit, std::initializer_list<TextColumn> columns, const SetupValues &loaded,
           const SetupValues &shown)
{
    for (const TextColumn &c : columns)
        edit.text(QLatin1String(c.column), loaded.*c.field, shown.*c.field);
}

// A period bound is a change only when it names another day than the one stored; the check is
// made against the value as stored.
void period(Sql::RowEdit &edit, const char *column, const QVariant &stored, const QDate &shown)
{
    // Both sides go through Sql::date, so a stored value and a shown date that name the same day
    // compare equal and nothing is queued for that column.
    if (Sql::date(Dates::fromSql(stored)) != Sql::date(shown))
        edit.value(QLatin1String(column), stored, Sql::date(shown));
}

} // namespace

void SetupStore::save(Database &db, const SetupValues &loaded, const SetupValues &shown)
{
    QDate awal, akhir;
    // The return values are not checked; this relies on validate having accepted the shown texts,
    // since an unreadable bound leaves an invalid QDate here.
    periodDate(shown.tanggalAwal, shown.bulanAwal, shown.tahunAwal, &awal);
    periodDate(shown.tanggalAkhir, shown.bulanAkhir, shown.tahunAkhir, &akhir);
    Transaction tx(db);
    Sql::RowEdit company(QStringLiteral("SETUPSISTEM"), QStringLiteral("jenis = 'perusahaan'"), {});
    texts(company,
          {{"namaperusahaan", &SetupValues::namaPerusahaan},
           {"gedung", &SetupValues::gedung},
           {"alamat", &SetupValues::alamat},
           {"kodepos", &SetupValues::kodePos},
           {"telepon", &SetupValues::telepon},
           {"fax", &SetupValues::fax},
           {"website", &SetupValues::website}},
          loaded, shown);
    // Both rows are saved under tx, and commit is reached only after both saveShown calls have
    // returned.
    company.saveShown(db, QStringLiteral("Data perusahaan pada Setup Sistem"));
    Sql::RowEdit journal(QStringLiteral("MARVESTA"), QStringLiteral("jenis = 'jurnal'"), {});
    texts(journal,
          {{"kasmasuk", &SetupValues::kasMasuk},
           {"kaskeluar", &SetupValues::kasKeluar},
           {"bankmasuk", &SetupValues::bankMasuk},
           {"bankkeluar", &SetupValues::bankKeluar},
           {"penyesuaian", &SetupValues::penyesuaian},
           {"balik", &SetupValues::balik},
           {"jurnalmemorial", &SetupValues::jurnalMemorial}},
          loaded, shown);
    period(journal, "awalperiode", loaded.awalPeriode, awal);
    period(journal, "akhirperiode", loaded.akhirPeriode, akhir);
    journal.saveShown(db, QStringLiteral("Periode akuntansi dan kode jurnal pada Setup Sistem"));
    tx.commit();
}

namespace {
std::optional<SetupValues> &fixed()
{
    // Empty by default, so values() reads the database until a test sets it.
    static std::optional<SetupValues> v;
    return v;
}
} // namespace

SetupValues SystemSettings::values()
{
    if (fixed())
        return *fixed();
    // Each call runs one query; tahunAwal and tahunAkhir therefore read the row separately.
    return SetupStore::journal(Database::get());
}

void SystemSettings::setFixed(std::optional<SetupValues> v)
{
    fixed() = std::move(v);
}

QString SystemSettings::tahunAwal()
{
    return values().tahunAwal;
}

QString SystemSettings::tahunAkhir()
{
    return values().tahunAkhir;
}
