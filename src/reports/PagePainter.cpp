#include "reports/PagePainter.h"

#include "reports/ReportError.h"
#include "reports/ReportFonts.h"
#include "reports/TextCache.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace reports {

namespace {

constexpr double TwipsPerInch = 1440.0;

int alignFlags(Align a)
{
    switch (a) {
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

const QImage &logo()
{
    static const QImage image(QStringLiteral(":/reports/logo.png"));
    return image;
}

namespace {

// Paints pages of one list on one device, keeping the fonts and the shaped texts
// from page to page.
class Painter
{
public:
    Painter(QPainter &p, const PageList &pages) : m_p(p), m_pages(pages), m_texts(deviceFonts(p, pages)) {}

    void paint(int page);

private:
    static QList<QFont> reportFonts(const PageList &pages)
    {
        QList<QFont> fonts;
        for (const FontSpec &f : pages.fonts)
            fonts << ReportFonts::font(f);
        return fonts;
    }
    // The fonts as the painter holds them once set: resolved for its device.
    static QList<QFont> deviceFonts(QPainter &p, const PageList &pages)
    {
        QList<QFont> fonts;
        p.save();
        for (const QFont &f : reportFonts(pages)) {
            p.setFont(f);
            fonts << p.font();
        }
        p.restore();
        return fonts;
    }
    void text(const PageItem &it);
    void flush();

    QPainter &m_p;
    const PageList &m_pages;
    TextCache m_texts;
    QList<QFont> m_fonts = reportFonts(m_pages);
    // Glyphs of consecutive one-line texts in one font, drawn as one run: the PDF
    // then holds one text object per run of cells instead of one per cell.
    QRawFont m_runFont;
    QList<quint32> m_runGlyphs;
    QList<QPointF> m_runPositions;
};

void Painter::flush()
{
    if (m_runGlyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_runFont);
    run.setGlyphIndexes(m_runGlyphs);
    run.setPositions(m_runPositions);
    m_p.drawGlyphRun(QPointF(0, 0), run);
    m_runGlyphs.clear();
    m_runPositions.clear();
}

// A text that fits its box on one line is drawn from its shaped glyphs, where
// drawText with word wrap would lay it out afresh; the glyphs land where it puts them.
void Painter::text(const PageItem &it)
{
    const QRectF r(it.rect);
    const TextCache::Line *line =
        m_p.layoutDirection() == Qt::LeftToRight ? m_texts.fit(it.font, it.text, r.width(), r.height()) : nullptr;
    if (line) {
        qreal x = r.x();
        if (it.align == Align::Right)
            x += r.width() - line->advance;
        else if (it.align == Align::Center)
            x += (r.width() - line->advance) / 2;
        for (const QGlyphRun &run : line->runs) {
            if (run.rawFont() != m_runFont) {
                flush();
                m_runFont = run.rawFont();
            }
            m_runGlyphs << run.glyphIndexes();
            for (const QPointF &at : run.positions())
                m_runPositions << QPointF(x + at.x(), r.y() + at.y());
        }
        return;
    }
    flush();
    m_p.setFont(m_fonts.value(it.font));
    m_p.drawText(it.rect, alignFlags(it.align) | Qt::AlignTop | (it.has(PageItem::Wrap) ? Qt::TextWordWrap : 0),
                 it.text);
}

void Painter::paint(int page)
{
    QPainter &p = m_p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPen rule(Qt::black, 15); // about one point: visible on screen and paper alike
    rule.setCapStyle(Qt::FlatCap);
    QPen dashed = rule;
    dashed.setStyle(Qt::DashDotDotLine);
    for (const PageItem &it : m_pages.pages[size_t(page)].items) {
        if (it.kind != PageItem::Text || qAlpha(it.fill) > 0)
            flush(); // what is drawn later stays on top
        switch (it.kind) {
        case PageItem::Box:
            if (qAlpha(it.fill) > 0)
                p.fillRect(it.rect, QColor::fromRgba(it.fill));
            if (it.has(PageItem::Border)) {
                p.setPen(rule);
                p.setBrush(Qt::NoBrush);
                p.drawRect(it.rect);
            }
            break;
        case PageItem::Line:
            p.setPen(it.lineStyle == LineStyle::DashDotDot ? dashed : rule);
            p.drawLine(it.rect.topLeft(), QPoint(it.rect.x() + it.rect.width(), it.rect.y() + it.rect.height()));
            break;
        case PageItem::Image:
            p.drawImage(it.rect, logo());
            break;
        case PageItem::Text:
            if (qAlpha(it.fill) > 0)
                p.fillRect(it.rect, QColor::fromRgba(it.fill));
            if (it.text.isEmpty())
                break;
            p.setPen(Qt::black);
            text(it);
            break;
        }
    }
    flush();
    p.restore();
}

} // namespace

void paintPage(QPainter &p, const PageList &pages, int page)
{
    if (page < 0 || page >= pages.pageCount())
        return;
    Painter(p, pages).paint(page);
}

void writePdf(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone)
{
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis: %2").arg(path, probe.errorString()));
    probe.close();
    QPdfWriter pdf(path);
    pdf.setCreator(QStringLiteral("Tirasol"));
    pdf.setTitle(pages.caption);
    pdf.setResolution(int(TwipsPerInch)); // one device unit per twip
    pdf.setPageSize(QPageSize(QSizeF(pages.pageSize) / TwipsPerInch, QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&pdf))
        throw ReportError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis").arg(path));
    Painter painter(p, pages);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        painter.paint(i);
        if (pageDone)
            pageDone(i + 1);
    }
    if (!p.end())
        throw ReportError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis").arg(path));
}

QImage renderPage(const PageList &pages, int page, double dpi)
{
    const double scale = dpi / TwipsPerInch;
    QImage img(QSize(int(pages.pageSize.width() * scale), int(pages.pageSize.height() * scale)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, pages, page);
    return img;
}

} // namespace reports
