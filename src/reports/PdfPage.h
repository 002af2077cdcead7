#pragma once

#include "reports/PageCanvas.h"
#include "reports/PdfFonts.h"

#include <QByteArray>
#include <QList>

namespace reports::pdf {

// What the pages of one PDF share: their fonts, the logo and the fill opacities.
struct PageResources
{
    PdfFonts fonts;
    bool logo = false;
    QList<int> opacities; // alpha values of translucent fills, 1 to 254
};

// Builds the content stream of one page. Coordinates stay twips from the sheet's top
// left corner, as the page list has them; the stream begins by mapping them onto the
// page's points.
class PdfPage final : public PageCanvas
{
public:
    PdfPage(PageResources &resources, QByteArray &out, int sheetHeightPoints, Qt::LayoutDirection direction);

    void fill(const QRect &r, QRgb colour) override;
    void frame(const QRect &r) override;
    void line(const QPoint &from, const QPoint &to, LineStyle style) override;
    void logo(const QRect &r) override;
    void glyphs(const QGlyphRun &run, const QPointF &origin) override { show(run, origin); }
    void text(const PageItem &it, const QFont &font) override;
    void flush() override { endText(); }

    // True when a text needed a face the writer does not embed.
    bool unsupported() const { return m_unsupported; }

private:
    void show(const QGlyphRun &run, const QPointF &origin);
    void beginText();
    void endText();
    void setFill(QRgb colour);
    void setStroke(qreal width, bool dashed);
    void rect(const QRectF &r);

    PageResources &m_res;
    QByteArray &m_out;
    Qt::LayoutDirection m_direction;
    bool m_unsupported = false;
    bool m_inText = false;
    // Graphics state as the stream has set it; -1: not set.
    struct State
    {
        int font = -1;
        QRgb fill = qRgb(0, 0, 0);
        qreal lineWidth = -1;
        int dashed = -1;
    };
    State m_state;
    // The start of the current text line in ten-thousandths of a twip, as written.
    qint64 m_lineX = 0, m_lineY = 0;
};

} // namespace reports::pdf
