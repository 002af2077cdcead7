#include "reports/TextCache.h"

#include <QTextLayout>

#include <algorithm>
#include <cstring>

namespace reports {

namespace {

// A bound on the texts kept per font: amounts are mostly drawn once, so the cache is
// emptied rather than allowed to hold a whole report.
constexpr qsizetype MaxLines = 20000;

// Digits and the signs of amounts and dates: no font of the reports forms ligatures
// or kerns between them (kerning is off). Capitals join them (journal, voucher and
// account numbers) in a face where shaping every pair of them shows the same.
constexpr char Signs[] = "0123456789,.()-/:";
constexpr char Capitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool isComposable(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u < 128 && u != 0 && std::strchr(Signs, char(u)) != nullptr);
}

// Every ordered pair of the characters side by side, each pair once: the Lyndon
// words of one and two characters in order, and the first character again.
QString everyPair(const QString &chars)
{
    QString out;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        out += chars[i];
        for (qsizetype j = i + 1; j < chars.size(); ++j)
            out += QString(chars[i]) + chars[j];
    }
    return out + chars.front();
}

// Texts the one-line short cut takes: Latin letters and signs, no controls, no
// characters that break, hide or reorder, and no space at either end (alignment and
// wrapping treat trailing spaces apart).
bool isPlainLine(const QString &text)
{
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u >= 0x250)
            return false;
    }
    return true;
}

} // namespace

TextCache::TextCache(const QList<QFont> &fonts)
{
    m_faces.resize(size_t(fonts.size()));
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        Face &f = m_faces[size_t(i)];
        f.font = fonts[i];
        f.plain = !f.font.underline() && !f.font.strikeOut() && !f.font.overline();
    }
}

// Lays the text out as one unbounded line, as drawText's layout does before it wraps.
TextCache::Line TextCache::shape(const QFont &font, const QString &text) const
{
    Line out;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool whole = line.textLength() == text.size() && !layout.createLine().isValid();
    layout.endLayout();
    if (!whole || layout.lineCount() != 1)
        return out; // height 0: never fits
    out.runs = line.glyphRuns();
    out.advance = line.horizontalAdvance();
    out.height = line.height();
    if (!out.runs.isEmpty()) {
        const QGlyphRun &last = out.runs.constLast();
        if (!last.glyphIndexes().isEmpty()) {
            const quint32 g = last.glyphIndexes().constLast();
            const QRawFont raw = last.rawFont();
            const qreal x = last.positions().constLast().x();
            const QRectF box = raw.boundingRect(g);
            out.overhang = std::max<qreal>(0, x + box.right() - out.advance);
        }
    }
    return out;
}

// The glyph of a character shaped alone; false when it is not one glyph of the face
// on the face's baseline.
bool TextCache::prepareGlyph(Face &face, char c)
{
    const Line l = shape(face.font, QString(QLatin1Char(c)));
    if (l.height <= 0 || l.runs.size() != 1 || l.runs.front().glyphIndexes().size() != 1)
        return false;
    const QGlyphRun &run = l.runs.front();
    if (face.lineHeight == 0) {
        face.raw = run.rawFont();
        face.ascent = run.positions().front().y();
        face.lineHeight = l.height;
    } else if (run.rawFont() != face.raw || run.positions().front().y() != face.ascent || l.height != face.lineHeight ||
               run.positions().front().x() != 0) {
        return false;
    }
    Glyph &g = face.glyphs[size_t(c)];
    g.index = run.glyphIndexes().front();
    g.advance = l.advance;
    g.known = true;
    return true;
}

void TextCache::prepareGlyphs(Face &face)
{
    face.prepared = true;
    for (const char *c = Signs; *c; ++c)
        if (!prepareGlyph(face, *c))
            return;
    face.composable = true;
    QString chars = QString::fromLatin1(Signs);
    for (const char *c = Capitals; *c; ++c) {
        if (!prepareGlyph(face, *c)) {
            forgetCapitals(face);
            return;
        }
        chars += QLatin1Char(*c);
    }
    // Shaped together, the pairs must come out as their glyphs put side by side.
    const QString probe = everyPair(chars);
    const Line shaped = shape(face.font, probe);
    Line composed;
    put(face, probe, composed);
    const QGlyphRun &a = composed.runs.front();
    if (shaped.runs.size() != 1 || shaped.runs.front().rawFont() != face.raw ||
        shaped.runs.front().glyphIndexes() != a.glyphIndexes() || shaped.runs.front().positions() != a.positions())
        forgetCapitals(face);
}

void TextCache::forgetCapitals(Face &face)
{
    for (const char *c = Capitals; *c; ++c)
        face.glyphs[size_t(*c)].known = false;
}

// The glyphs of the text's characters side by side.
void TextCache::put(const Face &face, const QString &text, Line &out) const
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (QChar c : text) {
        const Glyph &g = face.glyphs[c.unicode()];
        indexes << g.index;
        positions << QPointF(x, face.ascent);
        x += g.advance;
    }
    QGlyphRun run;
    run.setRawFont(face.raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const QRectF box = face.raw.boundingRect(indexes.constLast());
    out.runs = {run};
    out.advance = x;
    out.height = face.lineHeight;
    out.overhang = std::max<qreal>(0, positions.constLast().x() + box.right() - x);
}

// An amount, a date or a number: the glyphs of its characters side by side.
bool TextCache::compose(Face &face, const QString &text, Line &out)
{
    if (!std::all_of(text.begin(), text.end(), isComposable))
        return false;
    if (!face.prepared)
        prepareGlyphs(face);
    if (!face.composable)
        return false;
    for (QChar c : text)
        if (!face.glyphs[c.unicode()].known)
            return false;
    put(face, text, out);
    return true;
}

const TextCache::Line *TextCache::fit(int font, const QString &text, qreal width, qreal height)
{
    if (font < 0 || size_t(font) >= m_faces.size() || text.isEmpty())
        return nullptr;
    Face &face = m_faces[size_t(font)];
    if (!face.plain)
        return nullptr;
    const Line *line = nullptr;
    if (compose(face, text, m_composed)) {
        line = &m_composed;
    } else {
        auto it = face.lines.constFind(text);
        if (it == face.lines.cend()) {
            if (!isPlainLine(text))
                return nullptr;
            if (face.lines.size() >= MaxLines)
                face.lines.clear();
            it = face.lines.insert(text, shape(face.font, text));
        }
        line = &*it;
    }
    // A margin of one twip keeps texts that only just fit on the full path, where
    // wrapping decides by the last glyph's exact extent.
    if (line->height <= 0 || line->height > height || line->advance + line->overhang + 1 > width)
        return nullptr;
    return line;
}

} // namespace reports
