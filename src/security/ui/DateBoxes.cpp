/*
 * Creates day, month and year combo boxes on a caller's widget, fills them, and converts between
 * them and a QDate through the item texts. DateBoxes keeps only pointers; the combo boxes belong
 * to the parent widget.
 */
#include "security/ui/DateBoxes.h"

#include "db/Dates.h"
#include "shell/ui/MarvestaUi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

QComboBox *list(QWidget *parent, const QString &name, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // NoInsert means typed text in an editable list never becomes a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

DateBoxes::DateBoxes(QWidget *parent, const QString &suffix, bool editable)
{
    day = list(parent, QStringLiteral("Tanggal") + suffix, editable);
    month = list(parent, QStringLiteral("Bulan") + suffix, editable);
    year = list(parent, QStringLiteral("Tahun") + suffix, editable);
    modMarvesta::IsiTanggal(day);
    modMarvesta::IsiBulan(month);
    // lastYear is read on each pass, so the last item is the clock's year plus ten.
    for (int y = 2001; y <= lastYear(); ++y)
        year->addItem(QString::number(y));
}

int DateBoxes::lastYear()
{
    return Dates::today().year() + 10;
}

void DateBoxes::set(const QDate &d)
{
    const auto pick = [](QComboBox *c, const QString &text) {
        const int i = c->findText(text);
        // A text not in the list gives index -1, which leaves no item current; an editable list
        // still shows the text.
        c->setCurrentIndex(i);
        if (c->isEditable())
            c->setEditText(text);
    };
    pick(day, QString::number(d.day()));
    pick(month, Dates::monthNames().value(d.month() - 1));
    pick(year, QString::number(d.year()));
}

void DateBoxes::setFarEnd()
{
    const QDate today = Dates::today();
    set(QDate(today.year(), today.month(), 1));
    // The day goes in as text: 29 February may not exist in the last year.
    const QString d = QString::number(today.day());
    day->setCurrentIndex(day->findText(d));
    if (day->isEditable())
        day->setEditText(d);
    // Only the year is moved, to lastYear. For example, today's 29 February becomes day 29,
    // February and lastYear, which date() reports as invalid when that year is not a leap year.
    const QString y = QString::number(lastYear());
    year->setCurrentIndex(year->findText(y));
    if (year->isEditable())
        year->setEditText(y);
}

QDate DateBoxes::date() const
{
    // Read from the current texts, so a value typed into an editable list counts.
    return Dates::fromDayMonthYear(day->currentText(), month->currentText(), year->currentText());
}

void DateBoxes::setEnabled(bool on)
{
    for (QComboBox *c : {day, month, year})
        c->setEnabled(on);
}

void DateBoxes::addToRow(QGridLayout *grid, int row, const QString &caption)
{
    auto *l = new QLabel(caption);
    l->setBuddy(day);
    grid->addWidget(l, row, 0);
    grid->addWidget(day, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("-")), row, 2);
    grid->addWidget(month, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("-")), row, 4);
    grid->addWidget(year, row, 5);
    day->setAccessibleName(caption + QStringLiteral(" (tanggal)"));
    month->setAccessibleName(caption + QStringLiteral(" (bulan)"));
    year->setAccessibleName(caption + QStringLiteral(" (tahun)"));
}
