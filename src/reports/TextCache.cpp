#include "reports/TextCache.h"

#include <QTextLayout>

#include <algorithm>
#include <cstring>

namespace reports {

namespace {

// A bound on the texts kept per font: amounts are mostly drawn once, so the cache is
// emptied rather than allowed to hold a whole report.
constexpr qsizetype MaxLines = 20000;

constexpr char Composable[] = "0123456789,.()-/:";

bool isComposable(QChar c)
{
    return c.unicode() < 128 && std::strchr(Composable, char(c.unicode())) != nullptr;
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

void TextCache::prepareGlyphs(Face &face)
{
    face.composable = true;
    for (const char *c = Composable; *c; ++c) {
        const Line l = shape(face.font, QString(QLatin1Char(*c)));
        if (l.height <= 0 || l.runs.size() != 1 || l.runs.front().glyphIndexes().size() != 1) {
            face.composable = false;
            return;
        }
        const QGlyphRun &run = l.runs.front();
        if (c == Composable) {
            face.raw = run.rawFont();
            face.ascent = run.positions().front().y();
            face.lineHeight = l.height;
        } else if (run.rawFont() != face.raw || run.positions().front().y() != face.ascent ||
                   l.height != face.lineHeight || run.positions().front().x() != 0) {
            face.composable = false;
            return;
        }
        Glyph &g = face.glyphs[size_t(*c)];
        g.index = run.glyphIndexes().front();
        g.advance = l.advance;
        g.known = true;
    }
}

// An amount or a date: the glyphs of its characters side by side.
bool TextCache::compose(Face &face, const QString &text, Line &out)
{
    if (!std::all_of(text.begin(), text.end(), isComposable))
        return false;
    if (face.lineHeight == 0 && !face.composable)
        prepareGlyphs(face);
    if (!face.composable)
        return false;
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
