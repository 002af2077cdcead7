#pragma once

#include "reports/PageList.h"
#include "reports/TextCache.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>

namespace reports {

// Width of ruled lines and box borders in twips: about one point, visible on
// screen and paper alike.
constexpr int RuleWidth = 15;

// What a page is drawn on: a QPainter (screen, printer, images) or the PDF writer's
// own content streams. PageWalker decides what goes where; a canvas only draws.
class PageCanvas
{
public:
    virtual ~PageCanvas() = default;

    virtual void fill(const QRect &r, QRgb colour) = 0;
    // The rule around a box.
    virtual void frame(const QRect &r) = 0;
    virtual void line(const QPoint &from, const QPoint &to, LineStyle style) = 0;
    // The fund's logo scaled into the rectangle.
    virtual void logo(const QRect &r) = 0;
    // Shaped glyphs of a one-line text, positions from the origin. A canvas may hold
    // them back to draw several texts at once, until flush().
    virtual void glyphs(const QGlyphRun &run, const QPointF &origin) = 0;
    // A text the canvas lays out itself, as QPainter::drawText does with a rectangle,
    // top alignment and, when the item wraps, word wrap.
    virtual void text(const PageItem &it, const QFont &font) = 0;
    // Draws what is held back: what comes next lies on top of it.
    virtual void flush() = 0;
};

// Walks the items of a page in order for a canvas, keeping the fonts and the shaped
// texts from page to page.
class PageWalker
{
public:
    // fonts: the list's fonts as the canvas resolves them. Texts are shaped on the
    // short cut only when laid out left to right.
    PageWalker(const PageList &pages, const QList<QFont> &fonts, Qt::LayoutDirection direction);

    void walk(int page, PageCanvas &canvas);

    // The report fonts of a page list, unresolved.
    static QList<QFont> reportFonts(const PageList &pages);

private:
    void text(const PageItem &it, PageCanvas &canvas);

    const PageList &m_pages;
    QList<QFont> m_fonts;
    TextCache m_texts;
    bool m_shortCut;
};

} // namespace reports
