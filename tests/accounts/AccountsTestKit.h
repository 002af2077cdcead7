/*
 * Short helpers for the account window tests. They fix the active year in the system settings,
 * insert chart and yearly balance rows, and count an account's rows. They also find child widgets
 * by object name, and report which editor buttons are enabled.
 */
#pragma once

#include "db/Database.h"
#include "shell/SystemSettings.h"
#include "support/ReportRecorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// Small helpers shared by the account window tests.
namespace kit {

inline void setActiveYear(const QString &year)
{
    // Only tahunAwal is set; every other setup value stays at its default before
    // SystemSettings::setFixed applies it.
    SetupValues v;
    v.tahunAwal = year;
    SystemSettings::setFixed(v);
}

inline void chartRow(Database &db, const QString &nomor, const QString &nama, const QString &standar = "Debet")
{
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun) VALUES (?, ?, ?, ?, ?)",
            {nomor, nama, standar, "Riil", "Aktif"});
}

inline void yearRow(Database &db, const QString &table, const QString &nomor, const QString &nama)
{
    // The table name is pasted into the SQL, so it must name an existing table; the account values
    // go as bound parameters.
    db.exec("INSERT INTO " + table + " (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun) VALUES (?, ?, ?, ?, ?)",
            {nomor, nama, "Debet", "Riil", "Aktif"});
}

inline int rows(Database &db, const QString &table, const QString &nomor)
{
    // Gives 0 when no row has that account number, and more than 1 if duplicates were stored.
    return db.scalar("SELECT COUNT(*) FROM " + table + " WHERE nomorakun = ?", {nomor}).toInt();
}

inline QLineEdit *line(QWidget &w, const char *name)
{
    // findChild returns null when no child of that name and type exists.
    return w.findChild<QLineEdit *>(name);
}

inline QComboBox *combo(QWidget &w, const char *name)
{
    return w.findChild<QComboBox *>(name);
}

inline QPushButton *button(QWidget &w, const char *name)
{
    return w.findChild<QPushButton *>(name);
}

inline void choose(QWidget &w, const char *name, const QString &value)
{
    QComboBox *c = combo(w, name);
    // If the value is not among the items, findText gives -1 and the combo is left with no current
    // item.
    c->setCurrentIndex(c->findText(value));
}

// The enabled buttons among the editors' eight, by objectName.
inline QStringList enabledButtons(QWidget &w)
{
    QStringList out;
    for (const char *n : {"cmdTambah", "cmdEdit", "cmdHapus", "cmdSimpan", "cmdBatal", "cmdCetak", "cmdKeluar",
                          "cmdHelp"})
        if (button(w, n)->isEnabled())
            out << n;
    return out;
}

} // namespace kit
