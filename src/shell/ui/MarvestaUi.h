#pragma once

#include <QString>

class QComboBox;
class QGroupBox;
class QWidget;

// The shared procedures that fill date lists and refuse empty fields.
namespace modMarvesta {

void IsiTahun(QComboBox *list);   // "2001" .. "2005"
void IsiBulan(QComboBox *list);   // "January" .. "December"
void IsiTanggal(QComboBox *list); // "1" .. "31"

// True (after the message titled "Sorvanta") when the text is empty or blank.
bool CekKosong(const QString &text, const QString &message, QWidget *parent = nullptr);

// A framed year list (cbTahun) with no year chosen; the caption also names the list.
QGroupBox *yearFrame(QWidget *parent, const QString &caption, QComboBox **list);

// The frame "Periode Transaksi" of the whole-year tools: the year list (cbPeriode) shows
// the active year of the set-up and cannot be changed.
QGroupBox *activeYearFrame(QWidget *parent, QComboBox **list);

} // namespace modMarvesta
