#pragma once

#include "reports/Layout.h"

#include <QFont>

// The layouts name Tahoma, Arial and Times New Roman; they print in
// metric-compatible fonts from the system's packages, with a fallback.
namespace reports::ReportFonts {

// The family that stands in for a face on this machine.
QString family(const QString &face);
// A font whose pixel size is in twips: painters draw in twips and scale to the device.
QFont font(const FontSpec &spec);
// Height in twips that the text needs when wrapped into the given width.
int textHeight(const FontSpec &spec, int width, const QString &text);

// How a text printed whole fills a width: its lines, a word wider than the width
// breaking inside itself, and the height in twips they need.
struct WholeText
{
    int lines = 1;
    int height = 0;
    bool breaksWords = false;
};
WholeText wholeText(const FontSpec &spec, int width, const QString &text);

} // namespace reports::ReportFonts
