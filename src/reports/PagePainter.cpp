/*
 * Paints page lists through Qt. PainterCanvas implements PageCanvas on a QPainter whose units are
 * twips, holding back the glyphs of consecutive one-line texts in one raw font until flush draws
 * them as a single run. Painter pairs that canvas with a PageWalker built from fonts resolved for
 * the painter's device, so shaped texts are reused across the pages of one list. paintPage,
 * renderPage and the Qt PDF export all paint through Painter; writePdf tries the report engine's
 * own PDF writer first and falls back to the Qt export when that returns false.
 */
#include "reports/PagePainter.h"

#include "db/OutputFile.h"
#include "reports/BoxedText.h"
#include "reports/PageCanvas.h"
#include "reports/PdfWriter.h"
#include "reports/ReportError.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace reports {

namespace {

// Twenty twips to the point, 72 points to the inch; sets the PDF resolution and the image scale
// below.
constexpr double TwipsPerInch = 1440.0;

// Only the horizontal flag: the caller adds Qt::AlignTop and word wrap itself.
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

// Loaded from the Qt resource on the first call only; every later call returns the same image.
const QImage &logo()
{
    static const QImage image(QStringLiteral(":/reports/logo.png"));
    return image;
}

namespace {

// Draws on a QPainter whose coordinates are twips.
class PainterCanvas final : public PageCanvas
{
public:
    // m_rule is already a 15-twip black pen here, since members initialise before the body; flat
    // caps end lines exactly at their endpoints, and m_dashed copies it so only the style differs.
    explicit PainterCanvas(QPainter &p) : m_p(p)
    {
        m_rule.setCapStyle(Qt::FlatCap);
        m_dashed = m_rule;
        m_dashed.setStyle(Qt::DashDotDotLine);
    }

    void fill(const QRect &r, QRgb colour) override { m_p.fillRect(r, QColor::fromRgba(colour)); }
    void frame(const QRect &r) override
    {
        m_p.setPen(m_rule);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(r);
    }
    void line(const QPoint &from, const QPoint &to, LineStyle style) override
    {
        m_p.setPen(style == LineStyle::DashDotDot ? m_dashed : m_rule);
        m_p.drawLine(from, to);
    }
    void logo(const QRect &r) override { m_p.drawImage(r, reports::logo()); }
    void glyphs(const QGlyphRun &run, const QPointF &origin) override;
    // The pen is set black on each call because frame and line leave the rule pens on the painter;
    // BreakWords and Figure items go through BoxedText, the rest through drawText.
    void text(const PageItem &it, const QFont &font) override
    {
        m_p.setPen(Qt::black);
        if (it.has(PageItem::BreakWords) || it.has(PageItem::Figure)) {
            boxed(it, font);
            return;
        }
        m_p.setFont(font);
        m_p.drawText(it.rect, alignFlags(it.align) | Qt::AlignTop | (it.has(PageItem::Wrap) ? Qt::TextWordWrap : 0),
                     it.text);
    }
    void flush() override;

private:
    void boxed(const PageItem &it, const QFont &font);

    QPainter &m_p;
    QPen m_rule{Qt::black, qreal(RuleWidth)};
    QPen m_dashed;
    // Glyphs of consecutive one-line texts in one font, drawn as one run: fewer
    // calls into the paint engine, and one text object per run in a PDF.
    QRawFont m_runFont;
    QList<quint32> m_runGlyphs;
    QList<QPointF> m_runPositions;
};

void PainterCanvas::glyphs(const QGlyphRun &run, const QPointF &origin)
{
    // A QGlyphRun holds one font, so a new raw font first draws what is held; positions are stored
    // with the origin added, which is why flush draws at (0, 0).
    if (run.rawFont() != m_runFont) {
        flush();
        m_runFont = run.rawFont();
    }
    m_runGlyphs << run.glyphIndexes();
    for (const QPointF &at : run.positions())
        m_runPositions << origin + at;
}

// Laid out as the PDF writer lays it out, so screen, paper and PDF break it alike.
void PainterCanvas::boxed(const PageItem &it, const QFont &font)
{
    const BoxedText text =
        BoxedText::layOut(font, QRectF(it.rect), it.align, it.has(PageItem::Wrap), it.text, m_p.layoutDirection(),
                          it.has(PageItem::BreakWords), it.has(PageItem::Figure), QChar(it.groupMark));
    // save and restore keep the clip and the underline pen from reaching later items.
    m_p.save();
    if (text.clipped)
        m_p.setClipRect(it.rect, Qt::IntersectClip);
    for (const QGlyphRun &run : text.runs)
        m_p.drawGlyphRun(QPointF(0, 0), run);
    m_p.setPen(QPen(Qt::black, text.underlineWidth, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF &l : text.underlines)
        m_p.drawLine(l);
    m_p.restore();
}

void PainterCanvas::flush()
{
    // Nothing held back: no draw call at all.
    if (m_runGlyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_runFont);
    run.setGlyphIndexes(m_runGlyphs);
    run.setPositions(m_runPositions);
    // Glyph runs take their colour from the pen.
    m_p.setPen(Qt::black);
    m_p.drawGlyphRun(QPointF(0, 0), run);
    m_runGlyphs.clear();
    m_runPositions.clear();
}

// The fonts as the painter holds them once set: resolved for its device.
QList<QFont> deviceFonts(QPainter &p, const PageList &pages)
{
    // Each font is set on the painter and read back, which resolves it for the device (such as a
    // printer's resolution); save and restore leave the painter's own font as it was.
    QList<QFont> fonts;
    p.save();
    for (const QFont &f : PageWalker::reportFonts(pages)) {
        p.setFont(f);
        fonts << p.font();
    }
    p.restore();
    return fonts;
}

// Paints pages of one list on one painter, keeping the shaped texts from page to page.
class Painter
{
public:
    Painter(QPainter &p, const PageList &pages)
        : m_p(p), m_walker(pages, deviceFonts(p, pages), p.layoutDirection()), m_canvas(p)
    {
    }

    // Antialiasing off for rules and fills, on for text, smooth scaling for the logo; the restore
    // hands the caller's painter back with its own hints.
    void paint(int page)
    {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setRenderHint(QPainter::TextAntialiasing, true);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_walker.walk(page, m_canvas);
        m_p.restore();
    }

private:
    QPainter &m_p;
    PageWalker m_walker;
    PainterCanvas m_canvas;
};

} // namespace

void paintPage(QPainter &p, const PageList &pages, int page)
{
    // A page outside the list draws nothing.
    if (page < 0 || page >= pages.pageCount())
        return;
    // A fresh Painter per call, so shaped texts are not kept between calls; the Qt export below
    // keeps one Painter for every page.
    Painter(p, pages).paint(page);
}

void writePdf(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone)
{
    // On a false result the whole list is written again through Qt's PDF engine to the same path.
    if (!pdf::write(pages, path, pageDone))
        writeQtPdf(pages, path, pageDone);
}

void writeQtPdf(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone)
try {
    OutputFile out(path);
    {
        QPdfWriter pdf(&out);
        pdf.setCreator(QStringLiteral("Tirasol"));
        pdf.setTitle(pages.caption);
        // At 1440 dots per inch one device unit is one twip, so the painter needs no scaling; an
        // A4 sheet of 11906 by 16838 twips becomes about 8.27 by 11.69 inches.
        pdf.setResolution(int(TwipsPerInch)); // one device unit per twip
        pdf.setPageSize(QPageSize(QSizeF(pages.pageSize) / TwipsPerInch, QPageSize::Inch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf))
            throw ReportError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis").arg(path));
        Painter painter(p, pages);
        // Stops early once out reports a failure; pageDone hears 1 after the first page.
        for (int i = 0; i < pages.pageCount() && !out.failed(); ++i) {
            if (i > 0)
                pdf.newPage();
            painter.paint(i);
            if (pageDone)
                pageDone(i + 1);
        }
        p.end();
    }
    if (out.failed())
        out.fail();
    out.commit();
} catch (const FileError &e) {
    // The report's callers hear of every failure of an export as a report error.
    throw ReportError(e.message());
}

QImage renderPage(const PageList &pages, int page, double dpi)
{
    // At 96 dpi the scale is 96 / 1440, so a page 11906 twips wide gives 11906 * 96 / 1440 =
    // 793.7, truncated to 793 pixels.
    const double scale = dpi / TwipsPerInch;
    QImage img(QSize(int(pages.pageSize.width() * scale), int(pages.pageSize.height() * scale)), QImage::Format_RGB32);
    // Metres from inches: 96 dpi is 96 / 0.0254, about 3779 dots per metre.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    // Format_RGB32 starts uninitialised, hence the white fill before painting.
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, pages, page);
    return img;
}

} // namespace reports
