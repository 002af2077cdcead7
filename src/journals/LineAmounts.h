#pragma once

#include "db/Money.h"

#include <QString>
#include <optional>

// The split amount boxes of a line: whole units and a cents box, both digits only.
namespace LineAmounts {

// whole + cents/100 exactly; a single cents digit d counts d cents, an empty box 0.
// Nothing when a box holds other than digits or the amount leaves the money range.
std::optional<Money> value(const QString &whole, const QString &cents);

// Dollars times rate in rupiah, the cents cut rather than rounded; nothing beyond the money range.
std::optional<Money> rupiah(Money dollars, Money rate);

struct Split
{
    QString whole; // digits, no grouping
    QString cents; // always two digits
};
// The boxes that show a non-negative amount; anything beyond cents is cut.
Split split(Money amount);

// The note a foreign-currency line leaves in the journal's description.
QString note(Money rate, Money dollars);
inline constexpr char NoteMarker[] = "Kurs 1 USD";

} // namespace LineAmounts
