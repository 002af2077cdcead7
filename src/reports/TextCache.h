#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>

#include <array>
#include <vector>

namespace reports {

// Shaped one-line texts, so that a cell whose text fits its box on one line is drawn
// without being laid out and word-wrapped again: the same glyphs at the same places
// as QPainter::drawText with a rectangle, top alignment and word wrap puts them.
// Texts a report repeats (descriptions, captions) are shaped once; amounts, dates
// and numbers are put together from their characters' glyphs.
class TextCache
{
public:
    struct Line
    {
        QList<QGlyphRun> runs; // baseline positions from the line's top left corner
        qreal advance = 0;     // width without trailing spaces, as alignment measures it
        qreal overhang = 0;    // how far the last glyph reaches past its advance
        qreal height = 0;      // whole line height, rounded up
    };

    explicit TextCache(const QList<QFont> &fonts);

    // The shaped line of a text that fits the width and height on one line, or null
    // when the text needs the full path (several lines, clipping, decorations, a
    // character the short cut does not know).
    const Line *fit(int font, const QString &text, qreal width, qreal height);

private:
    struct Glyph
    {
        quint32 index = 0;
        qreal advance = 0;
        bool known = false;
    };
    struct Face
    {
        QFont font;
        bool plain = true; // no underline or strike-out: nothing drawn besides the glyphs
        QHash<QString, Line> lines;
        // Characters shaped alone, to be put side by side.
        std::array<Glyph, 128> glyphs{};
        QRawFont raw;
        qreal ascent = 0;
        qreal lineHeight = 0;
        bool prepared = false;
        bool composable = false; // the digits and signs at least
    };

    Line shape(const QFont &font, const QString &text) const;
    bool compose(Face &face, const QString &text, Line &out);
    void put(const Face &face, const QString &text, Line &out) const;
    void prepareGlyphs(Face &face);
    bool prepareGlyph(Face &face, char c);
    static void forgetCapitals(Face &face);

    std::vector<Face> m_faces;
    Line m_composed; // the last line put together from glyphs; not cached
};

} // namespace reports
