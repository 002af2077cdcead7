#include "reports/BoxedText.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace reports {

namespace {

// What drawText does to the characters before laying them out: returns break lines,
// tabs become spaces (tabs are not expanded).
QString prepared(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return text;
}

// The underline drawText adds below a run of an underlined font.
QLineF underline(const QGlyphRun &run)
{
    const QRawFont raw = run.rawFont();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(run.glyphIndexes());
    qreal left = positions.front().x(), width = 0;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        left = std::min(left, positions[i].x());
        width += advances.value(i).x();
    }
    const qreal offset = raw.underlinePosition();
    qreal below = std::ceil(offset) + 0.5; // clear of the text above, within the descent
    if (offset <= raw.descent())
        below = std::min(below, raw.descent() - 0.5);
    const qreal y = positions.front().y() + below;
    return QLineF(std::floor(left), y, std::floor(left + width), y);
}

} // namespace

BoxedText BoxedText::layOut(const QFont &font, const QRectF &r, Align align, bool wrap, const QString &str,
                            Qt::LayoutDirection direction, bool breakWords)
{
    if (direction == Qt::RightToLeft) // alignment is visual
        align = align == Align::Left ? Align::Right : align == Align::Right ? Align::Left : align;
    const QFontMetricsF fm(font);
    // A text may carry shorter variants after U+009C; the first that fits is drawn.
    const QStringList variants = str.split(QChar(0x9c));
    for (qsizetype v = 0; v < variants.size(); ++v) {
        const QString text = prepared(variants[v]);
        if (text.isEmpty())
            return BoxedText();
        QTextLayout layout(text, font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        if (breakWords)
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const qreal lineWidth = wrap ? std::max<qreal>(0, r.width()) : 0x01000000;
        const qreal leading = fm.leading();
        qreal height = -leading, width = 0;
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(lineWidth);
            height = std::ceil(height + leading); // lines start on whole units
            l.setPosition(QPointF(0, height));
            height += l.ascent() + l.descent();
            width = std::max(width, l.naturalTextWidth());
            if (height >= r.height())
                break; // lines below the box are not drawn
        }
        layout.endLayout();

        const qreal xoff = align == Align::Right    ? r.width() - width
                           : align == Align::Center ? (r.width() - width) / 2
                                                    : 0;
        const QRectF bounds(r.x() + xoff, r.y(), width, height);
        if (v + 1 < variants.size() && !r.contains(bounds))
            continue;
        BoxedText out;
        out.clipped = !r.contains(bounds);
        out.lines = layout.lineCount();
        out.width = width;
        out.height = height;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const qreal advance = line.horizontalAdvance();
            const QPointF origin(r.x() + (align == Align::Right    ? r.width() - advance
                                          : align == Align::Center ? (r.width() - advance) / 2
                                                                   : 0),
                                 r.y());
            for (QGlyphRun run : line.glyphRuns()) {
                if (run.glyphIndexes().isEmpty())
                    continue;
                QList<QPointF> positions = run.positions();
                for (QPointF &p : positions)
                    p += origin;
                run.setPositions(positions);
                if (font.underline()) {
                    out.underlines << underline(run);
                    out.underlineWidth = run.rawFont().lineThickness();
                }
                out.runs << run;
            }
        }
        return out;
    }
    return BoxedText();
}

} // namespace reports
