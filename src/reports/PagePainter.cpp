#include "reports/PagePainter.h"

#include "reports/ReportError.h"
#include "reports/ReportFonts.h"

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

void paintPage(QPainter &p, const PageList &pages, int page)
{
    if (page < 0 || page >= pages.pageCount())
        return;
    QList<QFont> fonts;
    for (const FontSpec &f : pages.fonts)
        fonts << ReportFonts::font(f);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPen rule(Qt::black, 15); // about one point: visible on screen and paper alike
    rule.setCapStyle(Qt::FlatCap);
    QPen dashed = rule;
    dashed.setStyle(Qt::DashDotDotLine);
    for (const PageItem &it : pages.pages[size_t(page)].items) {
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
            p.setFont(fonts.value(it.font));
            p.drawText(it.rect, alignFlags(it.align) | Qt::AlignTop | (it.has(PageItem::Wrap) ? Qt::TextWordWrap : 0),
                       it.text);
            break;
        }
    }
    p.restore();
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
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        paintPage(p, pages, i);
        if (pageDone)
            pageDone(i + 1);
    }
    if (!p.end())
        throw ReportError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis").arg(path));
}

QImage renderPage(const PageList &pages, int page, double dpi)
{
    const double scale = dpi / TwipsPerInch;
    QImage img(QSize(int(pages.pageSize.width() * scale), int(pages.pageSize.height() * scale)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, pages, page);
    return img;
}

} // namespace reports
