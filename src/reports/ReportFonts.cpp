#include "reports/ReportFonts.h"

#include "reports/BoxedText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace reports::ReportFonts {

namespace {

QString firstAvailable(const QStringList &candidates)
{
    for (const QString &f : candidates)
        if (QFontDatabase::hasFamily(f))
            return f;
    return candidates.last();
}

} // namespace

QString family(const QString &face)
{
    static QHash<QString, QString> cache;
    const QString key = face.toLower();
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    QString f;
    if (key == QLatin1String("tahoma"))
        // No free Tahoma ships with Debian; the condensed DejaVu Sans comes closest in width.
        f = firstAvailable({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                            QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    else if (key == QLatin1String("arial"))
        f = firstAvailable({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                            QStringLiteral("DejaVu Sans")});
    else if (key == QLatin1String("times new roman"))
        f = firstAvailable({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                            QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")});
    else
        f = firstAvailable({face, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    cache.insert(key, f);
    return f;
}

QFont font(const FontSpec &spec)
{
    QFont f(family(spec.face));
    f.setPixelSize(std::max(1, int(std::lround(spec.size * 20))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

namespace {

// What measuring needs of a face, kept for the run: a report measures the same few
// faces a hundred thousand times.
struct Metrics
{
    FontSpec spec;
    QFont font;
    QFontMetricsF fm;
    int oneLine = 0;                  // height of one line of text the face itself holds
    qreal slack = 0;                  // room left for ligatures and the last glyph's overhang
    std::array<qreal, 256> advance{}; // 0: not held by the face, or a control
};

const Metrics &metrics(const FontSpec &spec)
{
    // Never destroyed: fonts must not outlive the application's font machinery.
    static auto &faces = *new std::vector<std::unique_ptr<Metrics>>;
    for (const auto &m : faces)
        if (m->spec == spec)
            return *m;
    const QFont f = font(spec);
    auto m = std::make_unique<Metrics>(Metrics{spec, f, QFontMetricsF(f)});
    m->oneLine = int(std::ceil(
        m->fm.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0")).height()));
    m->slack = m->fm.height();
    for (char16_t c = 0x20; c < 0x100; ++c)
        if ((c < 0x7f || c >= 0xa0) && c != 0xad && m->fm.inFont(QChar(c)))
            m->advance[c] = m->fm.horizontalAdvance(QChar(c));
    faces.push_back(std::move(m));
    return *faces.back();
}

// True when the text is surely one line at the width: every character is the
// face's own, and the sum of their advances leaves room to spare. Texts near the
// edge are measured in full.
bool surelyOneLine(const Metrics &m, int width, const QString &text)
{
    qreal sum = 0;
    for (QChar c : text) {
        if (c.unicode() >= 0x100 || m.advance[c.unicode()] == 0)
            return false;
        sum += m.advance[c.unicode()];
    }
    return sum * 1.05 + m.slack < width;
}

} // namespace

int textHeight(const FontSpec &spec, int width, const QString &text)
{
    const Metrics &m = metrics(spec);
    if (text.isEmpty())
        return int(std::ceil(m.fm.height()));
    if (surelyOneLine(m, width, text))
        return m.oneLine;
    const QRectF r = m.fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return int(std::ceil(r.height()));
}

WholeText wholeText(const FontSpec &spec, int width, const QString &text)
{
    const Metrics &m = metrics(spec);
    if (surelyOneLine(m, width, text))
        return {1, m.oneLine, false};
    const QRectF box(0, 0, width, 1e9);
    BoxedText laid = BoxedText::layOut(m.font, box, Align::Left, true, text, Qt::LeftToRight);
    const bool breaks = laid.width > width;
    if (breaks)
        laid = BoxedText::layOut(m.font, box, Align::Left, true, text, Qt::LeftToRight, true);
    return {laid.lines, int(std::ceil(laid.height)), breaks};
}

namespace {

// On one line inside the box, as every canvas lays it out.
bool oneLine(const FontSpec &spec, const QSize &box, const QString &text)
{
    const BoxedText laid =
        BoxedText::layOut(font(spec), QRectF(QPointF(0, 0), QSizeF(box)), Align::Left, true, text, Qt::LeftToRight);
    return laid.lines == 1 && !laid.clipped;
}

} // namespace

FigureFit figureFit(const FontSpec &spec, const QSize &box, const QString &text)
{
    const Metrics &m = metrics(spec);
    if (text.isEmpty() || (m.oneLine <= box.height() && surelyOneLine(m, box.width(), text)) ||
        oneLine(spec, box, text))
        return {spec.size, false, 0};
    // Sizes in quarter points keep the faces of a report few.
    FontSpec smaller = spec;
    for (int quarters = int(std::ceil(spec.size * 4)) - 1; quarters >= int(FigureFloor * 4); --quarters) {
        smaller.size = quarters / 4.0;
        if (oneLine(smaller, box, text))
            return {smaller.size, false, 0};
    }
    // Broken at its own size; at the floor only where one group is wider than the box.
    FontSpec at = spec;
    const QRectF tall(0, 0, box.width(), 1e9);
    BoxedText laid = BoxedText::layOut(font(at), tall, Align::Left, true, text, Qt::LeftToRight, false, true);
    if (laid.width > box.width() && spec.size > FigureFloor) {
        at.size = FigureFloor;
        laid = BoxedText::layOut(font(at), tall, Align::Left, true, text, Qt::LeftToRight, false, true);
    }
    return {at.size, true, int(std::ceil(laid.height))};
}

} // namespace reports::ReportFonts
