#include "reports/ReportFonts.h"

#include "reports/BoxedText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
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
    qreal ascent = 0;
    qreal lineHeight = 0; // ascent and descent, as a laid-out line has them
    // Every digit as wide as every other, in both weights: which digits a figure holds then
    // changes nothing of how it fits.
    bool digitsAlike = false;
};

bool digitsAlike(const QFont &font)
{
    const QFontMetricsF fm(font);
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) != fm.horizontalAdvance(QChar(u'0')))
            return false;
    return true;
}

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
    m->ascent = m->fm.ascent();
    m->lineHeight = m->fm.ascent() + m->fm.descent();
    QFont otherWeight = f;
    otherWeight.setBold(!spec.bold);
    m->digitsAlike = digitsAlike(f) && digitsAlike(otherWeight);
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

// The sum of the characters' advances; 0 when one is not the face's own.
qreal advances(const Metrics &m, const QString &text)
{
    qreal sum = 0;
    for (QChar c : text) {
        if (c.unicode() >= 0x100 || m.advance[c.unicode()] == 0)
            return 0;
        sum += m.advance[c.unicode()];
    }
    return sum;
}

// A figure drawn smaller in the given face, its top lowered so that its baseline meets the
// one it has at its own size, as far as the box leaves room below the smaller line.
FigureFit smaller(const Metrics &own, const FontSpec &at, const QSize &box, const QString &text)
{
    const Metrics &m = metrics(at);
    int drop =
        std::max(0, std::min(int(std::lround(own.ascent - m.ascent)), int(std::floor(box.height() - m.lineHeight))));
    if (drop > 0 && !oneLine(at, QSize(box.width(), box.height() - drop), text))
        drop = 0;
    return {at.size, at.bold, false, 0, drop};
}

FigureFit fitOf(const Metrics &m, const QSize &box, const QString &text, QChar groupMark)
{
    const FontSpec &spec = m.spec;
    if (oneLine(spec, box, text))
        return {spec.size, spec.bold, false, 0, 0};
    // Sizes in quarter points keep the faces of a report few. Advances scale with the
    // size, so the size they give is the largest that fits or a step from it.
    const int top = int(std::ceil(spec.size * 4)) - 1, least = int(FigureFloor * 4);
    FontSpec at = spec;
    const auto fits = [&](int quarters) {
        at.size = quarters / 4.0;
        return oneLine(at, box, text);
    };
    if (top >= least) {
        int q = top;
        if (const qreal width = advances(m, text); width > 0)
            q = std::clamp(int(std::floor(box.width() * spec.size * 4 / width)), least, top);
        bool found = fits(q);
        if (found) {
            while (q < top && fits(q + 1))
                ++q;
        } else {
            while (!found && --q >= least)
                found = fits(q);
        }
        if (found) {
            at.size = q / 4.0;
            return smaller(m, at, box, text);
        }
    }
    if (spec.bold) {
        FontSpec regular = spec;
        regular.bold = false;
        regular.size = FigureFloor;
        if (oneLine(regular, box, text))
            return smaller(m, regular, box, text);
    }
    // Broken at its own size; at the floor only where one group is wider than the box.
    at = spec;
    const QRectF tall(0, 0, box.width(), 1e9);
    BoxedText laid =
        BoxedText::layOut(font(at), tall, Align::Left, true, text, Qt::LeftToRight, false, true, groupMark);
    if (laid.width > box.width() && spec.size > FigureFloor) {
        at.size = FigureFloor;
        laid = BoxedText::layOut(font(at), tall, Align::Left, true, text, Qt::LeftToRight, false, true, groupMark);
    }
    return {at.size, at.bold, true, int(std::ceil(laid.height)), 0};
}

// Fits found so far, by face, box and the figure's shape: a ledger repeats a few shapes
// of figure a hundred thousand times.
struct FitKey
{
    const Metrics *face;
    QSize box;
    char16_t groupMark;
    QString shape;
    bool operator==(const FitKey &) const = default;
};

size_t qHash(const FitKey &k, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(k.face), k.box.width(), k.box.height(), k.groupMark, k.shape);
}

// Kept for the run, emptied rather than let grow past a bound.
QHash<FitKey, FigureFit> &knownFits()
{
    static QHash<FitKey, FigureFit> fits;
    return fits;
}

constexpr qsizetype MaxKnownFits = 4096;

} // namespace

FigureFit figureFit(const FontSpec &spec, const QSize &box, const QString &text, QChar groupMark)
{
    const Metrics &m = metrics(spec);
    if (text.isEmpty() || (m.oneLine <= box.height() && surelyOneLine(m, box.width(), text)))
        return {spec.size, spec.bold, false, 0, 0};
    FitKey key{&m, box, groupMark.unicode(), text};
    if (m.digitsAlike)
        for (QChar &c : key.shape)
            if (c >= u'1' && c <= u'9')
                c = u'0';
    QHash<FitKey, FigureFit> &fits = knownFits();
    if (const auto it = fits.constFind(key); it != fits.cend())
        return *it;
    if (fits.size() >= MaxKnownFits)
        fits.clear();
    return *fits.insert(key, fitOf(m, box, text, groupMark));
}

} // namespace reports::ReportFonts
