#pragma once

#include <QDate>
#include <QString>

class QComboBox;
class QGridLayout;
class QWidget;

// A date picked in three lists, day "1".."31", month "January".."December" and
// calendar year 2001 .. the clock's year + 10, as the user and audit windows
// show it. (The bookkeeping years 2001-2005 cannot reach today's sign-ins.)
class DateBoxes
{
public:
    // The lists `Tanggal<suffix>`, `Bulan<suffix>`, `Tahun<suffix>`; typing is
    // allowed when editable, otherwise the user only picks.
    DateBoxes(QWidget *parent, const QString &suffix, bool editable);

    static int lastYear();

    void set(const QDate &d);
    // Today's day and month in the last listed year.
    void setFarEnd();
    // Invalid when the lists do not name a day of the calendar.
    QDate date() const;
    void setEnabled(bool on);
    // The three lists in a grid row with "-" between them, after the caption.
    void addToRow(QGridLayout *grid, int row, const QString &caption);

    QComboBox *day = nullptr;
    QComboBox *month = nullptr;
    QComboBox *year = nullptr;
};
