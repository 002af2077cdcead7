#pragma once

#include "reports/Layout.h"

#include <QFont>
#include <QSize>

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

// Figures are never drawn below this size: smaller digits are misread on paper.
constexpr double FigureFloor = 6.0;

// How a figure is drawn whole in its box: on one line at its own size when it fits, else
// at the largest smaller size, in quarter points down to the floor, at which it does; a
// bold one that does not fit at the floor is tried there in its regular weight; else it is
// broken where its digit groups meet, onto lines of the given height together. A figure
// printed without group marks shows the given mark at its breaks (see BoxedText).
struct FigureFit
{
    double size = 0; // points
    bool bold = false;
    bool broken = false;
    int height = 0; // twips, of the broken lines
    // Twips the top of a figure drawn smaller moves down, so that its baseline stays where
    // it would lie at its own size, on the row's other texts' baseline.
    int drop = 0;
};
FigureFit figureFit(const FontSpec &spec, const QSize &box, const QString &text, QChar groupMark = QChar());

} // namespace reports::ReportFonts
