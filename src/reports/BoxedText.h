#pragma once

#include "reports/Layout.h"

#include <QFont>
#include <QGlyphRun>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

namespace reports {

// A text laid out in a box as QPainter::drawText lays it out with the box, top
// alignment, the item's horizontal alignment and, when asked, word wrap: the same
// lines, glyphs and positions, for a writer that draws glyphs itself.
// A word wider than the box breaks inside itself when asked (breakWords): drawText's
// flags cannot say that, so every canvas draws such a text from this layout; nor can
// they break a figure only where its digit groups meet (figure, with wrap). Each line of a
// broken figure but the last ends at a group mark: its own, or, where it prints none, the
// given one (the mark of its report's language) drawn at the break; without either it is
// not broken.
struct BoxedText
{
    QList<QGlyphRun> runs; // positions on the page
    bool clipped = false;  // the text overflows the box and is cut off at its edges
    // Underlines of an underlined font, drawn with the given width.
    QList<QLineF> underlines;
    qreal underlineWidth = 0;
    // The lines laid out: their count, the widest and their height together.
    int lines = 0;
    qreal width = 0;
    qreal height = 0;

    static BoxedText layOut(const QFont &font, const QRectF &box, Align align, bool wrap, const QString &text,
                            Qt::LayoutDirection direction, bool breakWords = false, bool figure = false,
                            QChar groupMark = QChar());
};

} // namespace reports
