#include "reports/BoxedText.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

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

// A separator with three digits after it and no fourth: a group mark, where a decimal
// mark has the two decimals after it.
bool isGroupMark(const QString &text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isDigit() || c == u'(' || c == u')' || c == u'-' || at + 3 >= text.size())
        return false;
    for (qsizetype i = at + 1; i <= at + 3; ++i)
        if (!text[i].isDigit())
            return false;
    return at + 4 == text.size() || !text[at + 4].isDigit();
}

// Where a figure's lines may end: where its whole part's groups of three meet, after the
// group mark when it prints one. The sign, the parentheses, a currency prefix and the
// decimals stay with the digits next to them. A figure printed without group marks breaks
// where they would be only when a mark is given to show the break.
QList<int> figureBreaks(const QString &text, QChar groupMark)
{
    qsizetype at = 0;
    while (at < text.size() && !text[at].isDigit())
        ++at;
    QList<qsizetype> digits;
    for (; at < text.size(); ++at) {
        if (text[at].isDigit())
            digits << at;
        else if (!isGroupMark(text, at))
            break;
    }
    QList<int> out;
    for (qsizetype k = 1; k < digits.size(); ++k)
        if ((digits.size() - k) % 3 == 0 && (!text[digits[k] - 1].isDigit() || !groupMark.isNull()))
            out << int(digits[k]);
    return out;
}

} // namespace

BoxedText BoxedText::layOut(const QFont &font, const QRectF &r, Align align, bool wrap, const QString &str,
                            Qt::LayoutDirection direction, bool breakWords, bool figure, QChar groupMark)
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
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        if (breakWords)
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const auto newLayout = [&](std::vector<std::unique_ptr<QTextLayout>> &layouts,
                                   const QString &t) -> QTextLayout & {
            QTextLayout &l = *layouts.emplace_back(std::make_unique<QTextLayout>(t, font));
            l.setTextOption(option);
            l.setCacheEnabled(true);
            return l;
        };
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        QList<QTextLine> lines;
        const qreal leading = fm.leading();
        qreal height = -leading, width = 0;
        qsizetype laid = 0;
        // Puts a line below the last; false when the next would lie below the box.
        const auto place = [&](QTextLine l, qsizetype end) {
            laid = end;
            height = std::ceil(height + leading); // lines start on whole units
            l.setPosition(QPointF(0, height));
            height += l.ascent() + l.descent();
            width = std::max(width, l.naturalTextWidth());
            lines << l;
            return height < r.height(); // lines below the box are not drawn
        };
        if (figure && wrap) {
            // Each line the most whole groups that fit the width, and at least one, laid
            // out alone: QTextLayout breaks no line between digits. A line that would end
            // between two digits shows the group mark there, so it reads as part of one figure.
            const QList<int> breaks = figureBreaks(text, groupMark);
            for (qsizetype start = 0; start < text.size();) {
                QList<qsizetype> ends;
                for (int b : breaks)
                    if (b > start)
                        ends << b;
                ends << text.size();
                QTextLine line;
                qsizetype end = 0;
                for (auto e = ends.crbegin(); e != ends.crend(); ++e) {
                    QString part = text.mid(start, *e - start);
                    if (*e < text.size() && text[*e - 1].isDigit())
                        part += groupMark;
                    QTextLayout &piece = newLayout(layouts, part);
                    piece.beginLayout();
                    line = piece.createLine();
                    line.setLineWidth(0x01000000);
                    piece.endLayout();
                    end = *e;
                    if (line.naturalTextWidth() <= r.width())
                        break;
                }
                start = end;
                if (!place(line, end))
                    break;
            }
        } else {
            QTextLayout &layout = newLayout(layouts, text);
            const qreal lineWidth = wrap ? std::max<qreal>(0, r.width()) : 0x01000000;
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(lineWidth);
                if (!place(l, l.textStart() + l.textLength()))
                    break;
            }
            layout.endLayout();
        }

        const qreal xoff = align == Align::Right    ? r.width() - width
                           : align == Align::Center ? (r.width() - width) / 2
                                                    : 0;
        const QRectF bounds(r.x() + xoff, r.y(), width, height);
        if (v + 1 < variants.size() && !r.contains(bounds))
            continue;
        BoxedText out;
        out.clipped = !r.contains(bounds) || laid < text.size();
        out.lines = int(lines.size());
        out.width = width;
        out.height = height;
        for (const QTextLine &line : std::as_const(lines)) {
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
