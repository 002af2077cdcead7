/*
 * A widget that paints one page of a shared page list on a dark border. It scales twips to pixels
 * by the zoom and the screen's dpi, and its size hint follows the zoom so a scroll area can scroll
 * it.
 */
#include "reports/ui/PageView.h"

#include "reports/PagePainter.h"

#include <QPainter>

namespace reports {

namespace {
constexpr int Gap = 12; // grey border around the sheet, in pixels
}

PageView::PageView(std::shared_ptr<const PageList> pages, QWidget *parent) : QWidget(parent), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("PageView"));
    setAccessibleName(QStringLiteral("Halaman laporan"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double PageView::scale() const
{
    // There are 1440 twips to the inch, so at zoom 1 and 96 dpi one twip is 96/1440 of a pixel.
    return m_zoom * logicalDpiX() / 1440.0;
}

void PageView::setPage(int page)
{
    m_page = qBound(0, page, std::max(0, m_pages->pageCount() - 1));
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize PageView::sizeHint() const
{
    const QSizeF s = QSizeF(m_pages->pageSize) * scale();
    return QSize(int(s.width()) + 2 * Gap, int(s.height()) + 2 * Gap);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const QSizeF sheet = QSizeF(m_pages->pageSize) * scale();
    // The sheet is centred when the widget is wider than it, and otherwise kept at the gap.
    const double x = std::max<double>(Gap, (width() - sheet.width()) / 2);
    p.fillRect(QRectF(QPointF(x, Gap), sheet), Qt::white);
    p.translate(x, Gap);
    p.scale(scale(), scale());
    paintPage(p, *m_pages, m_page);
}

} // namespace reports
