/*
 * Fills combo lists with years, month names and day numbers, refuses blank fields with an error
 * box, and builds the framed year lists that the tools share. Every fill goes through setEntries,
 * which overwrites items by position and appends only past the current count. A refilled list
 * therefore stays as long as its entries and is not doubled.
 */
#include "shell/ui/MarvestaUi.h"

#include "db/Dates.h"
#include "db/Years.h"
#include "shell/SystemSettings.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace modMarvesta {

namespace {
// Entries are set by position, so filling a list twice does not duplicate it.
void setEntries(QComboBox *list, const QStringList &entries)
{
    // The edit text is kept first because setItemText on the current item can change it. Restoring
    // it afterwards leaves an editable list showing what it showed before the fill.
    const QString current = list->currentText();
    for (int i = 0; i < entries.size(); ++i) {
        if (i < list->count())
            list->setItemText(i, entries[i]);
        else
            list->addItem(entries[i]);
    }
    if (list->isEditable())
        list->setEditText(current);
}
} // namespace

void IsiTahun(QComboBox *list)
{
    setEntries(list, Years::all());
}

void IsiBulan(QComboBox *list)
{
    setEntries(list, Dates::monthNames());
}

void IsiTanggal(QComboBox *list)
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    setEntries(list, days);
}

bool CekKosong(const QString &text, const QString &message, QWidget *parent)
{
    if (!text.trimmed().isEmpty())
        return false;
    ui::critical(parent, message, QStringLiteral("Sorvanta"));
    return true;
}

QGroupBox *yearFrame(QWidget *parent, const QString &caption, QComboBox **list)
{
    auto *frame = new QGroupBox(caption, parent);
    auto *tahun = new QComboBox(frame);
    tahun->setObjectName(QStringLiteral("cbTahun"));
    tahun->setAccessibleName(caption);
    IsiTahun(tahun);
    // Adding items to an empty list selects the first one, so index -1 puts the list back to no
    // year chosen.
    tahun->setCurrentIndex(-1);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(tahun);
    *list = tahun;
    return frame;
}

QGroupBox *activeYearFrame(QWidget *parent, QComboBox **list)
{
    auto *frame = new QGroupBox(QStringLiteral("Periode Transaksi"), parent);
    auto *periode = new QComboBox(frame);
    periode->setObjectName(QStringLiteral("cbPeriode"));
    periode->setAccessibleName(QStringLiteral("Periode Transaksi"));
    periode->setEditable(true); // shows the active year even when it is not in the list
    IsiTahun(periode);
    // The active year is set after the fill, because setEntries restores whatever edit text was
    // there before it ran.
    periode->setEditText(SystemSettings::tahunAwal());
    periode->setEnabled(false);
    auto *fl = new QHBoxLayout(frame);
    fl->addWidget(periode);
    fl->addStretch();
    *list = periode;
    return frame;
}

} // namespace modMarvesta
