#include "reports/PdfPage.h"

#include "reports/BoxedText.h"
#include "reports/PdfSyntax.h"

#include <QPen>

#include <cmath>

namespace reports::pdf {

namespace {

// Positions closer than this (a twentieth of a thousandth of a point) are the same.
constexpr double Epsilon = 0.001;

// The dash-dot-dot pattern as the painter draws it: the pen's pattern in pen widths.
const QByteArray &dashDotDot()
{
    static const QByteArray pattern = [] {
        QByteArray out("[");
        const QPen pen(Qt::black, RuleWidth, Qt::DashDotDotLine);
        for (qreal d : pen.dashPattern()) {
            appendNumber(out, d * RuleWidth);
            out.append(' ');
        }
        out.append("] 0 d\n");
        return out;
    }();
    return pattern;
}

void appendColour(QByteArray &out, QRgb c)
{
    for (int v : {qRed(c), qGreen(c), qBlue(c)}) {
        appendNumber(out, v / 255.0);
        out.append(' ');
    }
}

} // namespace

PdfPage::PdfPage(PageResources &resources, QByteArray &out, int sheetHeightPoints, Qt::LayoutDirection direction)
    : m_res(resources), m_out(out), m_direction(direction)
{
    // Twips from the top left corner onto points from the bottom left; bevelled
    // joins and flat caps, as the painter's pens have them.
    m_out.append("0.05 0 0 -0.05 0 ");
    appendInt(m_out, sheetHeightPoints);
    m_out.append(" cm\n2 j\n");
}

void PdfPage::rect(const QRectF &r)
{
    appendNumber(m_out, r.x());
    m_out.append(' ');
    appendNumber(m_out, r.y());
    m_out.append(' ');
    appendNumber(m_out, r.width());
    m_out.append(' ');
    appendNumber(m_out, r.height());
    m_out.append(" re ");
}

void PdfPage::setFill(QRgb colour)
{
    colour |= 0xff000000;
    if (colour == m_state.fill)
        return;
    m_state.fill = colour;
    if (qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour)) {
        appendNumber(m_out, qRed(colour) / 255.0);
        m_out.append(" g\n");
        return;
    }
    appendColour(m_out, colour);
    m_out.append("rg\n");
}

void PdfPage::setStroke(qreal width, bool dashed)
{
    if (width != m_state.lineWidth) {
        m_state.lineWidth = appendNumber(m_out, width);
        m_out.append(" w\n");
    }
    if (int(dashed) != m_state.dashed) {
        m_state.dashed = dashed;
        m_out.append(dashed ? dashDotDot() : QByteArray("[] 0 d\n"));
    }
}

void PdfPage::fill(const QRect &r, QRgb colour)
{
    endText();
    const int alpha = qAlpha(colour);
    if (alpha == 255) {
        setFill(colour);
        rect(r);
        m_out.append("f\n");
        return;
    }
    if (!m_res.opacities.contains(alpha))
        m_res.opacities << alpha;
    m_out.append("q /A");
    appendInt(m_out, alpha);
    m_out.append(" gs ");
    appendColour(m_out, colour);
    m_out.append("rg ");
    rect(r);
    m_out.append("f Q\n");
}

void PdfPage::frame(const QRect &r)
{
    endText();
    setStroke(RuleWidth, false);
    rect(r);
    m_out.append("S\n");
}

void PdfPage::line(const QPoint &from, const QPoint &to, LineStyle style)
{
    endText();
    setStroke(RuleWidth, style == LineStyle::DashDotDot);
    appendInt(m_out, from.x());
    m_out.append(' ');
    appendInt(m_out, from.y());
    m_out.append(" m ");
    appendInt(m_out, to.x());
    m_out.append(' ');
    appendInt(m_out, to.y());
    m_out.append(" l S\n");
}

void PdfPage::logo(const QRect &r)
{
    endText();
    m_res.logo = true;
    // The image's unit square, its first row at the top.
    m_out.append("q ");
    appendInt(m_out, r.width());
    m_out.append(" 0 0 ");
    appendInt(m_out, -r.height());
    m_out.append(' ');
    appendInt(m_out, r.x());
    m_out.append(' ');
    appendInt(m_out, r.y() + r.height());
    m_out.append(" cm /Logo Do Q\n");
}

void PdfPage::beginText()
{
    if (m_inText)
        return;
    m_inText = true;
    setFill(qRgb(0, 0, 0));
    // Text space upright again in the flipped page space.
    m_out.append("BT\n1 0 0 -1 0 0 Tm\n");
    m_lineX = m_lineY = 0;
}

void PdfPage::endText()
{
    if (!m_inText)
        return;
    m_inText = false;
    m_out.append("ET\n");
}

// Shows the glyphs with one TJ per text line: the font's widths carry the pen from
// glyph to glyph, and a glyph placed elsewhere gets a shift before it. Positions are
// tracked as written, so rounding never adds up along a page.
void PdfPage::show(const QGlyphRun &run, const QPointF &origin)
{
    PdfFonts &fonts = m_res.fonts;
    const int font = fonts.font(run.rawFont());
    if (font < 0) {
        m_unsupported = true;
        return;
    }
    beginText();
    const double size = fonts.pixelSize(font);
    if (font != m_state.font) {
        m_state.font = font;
        m_out.append('/').append(fonts.resourceName(font)).append(' ');
        appendNumber(m_out, size);
        m_out.append(" Tf\n");
    }
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    bool open = false;
    double penX = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double x = origin.x() + positions[i].x(), y = origin.y() + positions[i].y();
        const qint64 fixedX = std::llround(x * 10000), fixedY = std::llround(y * 10000);
        if (!open || fixedY != m_lineY) {
            if (open)
                m_out.append(">] TJ\n");
            appendFixed(m_out, fixedX - m_lineX);
            m_out.append(' ');
            appendFixed(m_out, m_lineY - fixedY);
            m_out.append(" Td [<");
            m_lineX = fixedX;
            m_lineY = fixedY;
            penX = double(fixedX) / 10000;
            open = true;
        } else if (std::abs(x - penX) > Epsilon) {
            m_out.append('>');
            penX -= appendNumber(m_out, (penX - x) * 1000 / size) * size / 1000;
            m_out.append('<');
        }
        appendHex4(m_out, glyphs[i]);
        penX += fonts.use(font, glyphs[i]);
    }
    if (open)
        m_out.append(">] TJ\n");
}

void PdfPage::text(const PageItem &it, const QFont &font)
{
    const bool wrap = it.has(PageItem::Wrap);
    const BoxedText boxed =
        BoxedText::layOut(font, QRectF(it.rect), it.align, wrap, it.text, m_direction, it.has(PageItem::BreakWords),
                          it.has(PageItem::Figure), QChar(it.groupMark));
    endText();
    const State outside = m_state;
    if (boxed.clipped) {
        m_out.append("q ");
        rect(QRectF(it.rect));
        m_out.append("W n\n");
    }
    // A broken figure's text, as a reader copies or searches it, is the one figure it prints,
    // without the lines' breaks and the marks drawn at them.
    const bool oneFigure = it.has(PageItem::Figure) && boxed.lines > 1;
    if (oneFigure)
        m_out.append("/Span <</ActualText ").append(textString(it.text)).append(">> BDC\n");
    for (const QGlyphRun &run : boxed.runs)
        show(run, QPointF(0, 0));
    endText();
    if (oneFigure)
        m_out.append("EMC\n");
    for (const QLineF &l : boxed.underlines) {
        setStroke(boxed.underlineWidth, false);
        appendNumber(m_out, l.x1());
        m_out.append(' ');
        appendNumber(m_out, l.y1());
        m_out.append(" m ");
        appendNumber(m_out, l.x2());
        m_out.append(' ');
        appendNumber(m_out, l.y2());
        m_out.append(" l S\n");
    }
    if (boxed.clipped) {
        m_out.append("Q\n");
        m_state = outside;
    }
}

} // namespace reports::pdf
