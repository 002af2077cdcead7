#include "reports/PageCanvas.h"

#include "reports/ReportFonts.h"

namespace reports {

PageWalker::PageWalker(const PageList &pages, const QList<QFont> &fonts, Qt::LayoutDirection direction)
    : m_pages(pages), m_fonts(fonts), m_texts(fonts), m_shortCut(direction == Qt::LeftToRight)
{
}

QList<QFont> PageWalker::reportFonts(const PageList &pages)
{
    QList<QFont> fonts;
    for (const FontSpec &f : pages.fonts)
        fonts << ReportFonts::font(f);
    return fonts;
}

// A text that fits its box on one line goes as its shaped glyphs, where drawText with
// word wrap would lay it out afresh; the glyphs land where it puts them.
void PageWalker::text(const PageItem &it, PageCanvas &canvas)
{
    const QRectF r(it.rect);
    const TextCache::Line *line = m_shortCut ? m_texts.fit(it.font, it.text, r.width(), r.height()) : nullptr;
    if (!line) {
        canvas.flush();
        canvas.text(it, m_fonts.value(it.font));
        return;
    }
    qreal x = r.x();
    if (it.align == Align::Right)
        x += r.width() - line->advance;
    else if (it.align == Align::Center)
        x += (r.width() - line->advance) / 2;
    for (const QGlyphRun &run : line->runs)
        canvas.glyphs(run, QPointF(x, r.y()));
}

void PageWalker::walk(int page, PageCanvas &canvas)
{
    for (const PageItem &it : m_pages.pages[size_t(page)].items) {
        if (it.kind != PageItem::Text || qAlpha(it.fill) > 0)
            canvas.flush(); // what is drawn later stays on top
        switch (it.kind) {
        case PageItem::Box:
            if (qAlpha(it.fill) > 0)
                canvas.fill(it.rect, it.fill);
            if (it.has(PageItem::Border))
                canvas.frame(it.rect);
            break;
        case PageItem::Line:
            canvas.line(it.rect.topLeft(), QPoint(it.rect.x() + it.rect.width(), it.rect.y() + it.rect.height()),
                        it.lineStyle);
            break;
        case PageItem::Image:
            canvas.logo(it.rect);
            break;
        case PageItem::Text:
            if (qAlpha(it.fill) > 0)
                canvas.fill(it.rect, it.fill);
            if (!it.text.isEmpty())
                text(it, canvas);
            break;
        }
    }
    canvas.flush();
}

} // namespace reports
