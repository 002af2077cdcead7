#pragma once

#include "db/Dates.h"

// Sets the program's clock for the life of the object.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &at) { Dates::setClock([at] { return at; }); }
    explicit FixedClock(const QDate &day) : FixedClock(QDateTime(day, QTime(10, 0))) {}
    ~FixedClock() { Dates::setClock({}); }
};
