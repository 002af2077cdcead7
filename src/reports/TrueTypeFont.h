#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QRectF>

#include <vector>

namespace reports::pdf {

// A TrueType face as a PDF embeds it: its tables read through QRawFont, the metrics
// of its font descriptor, and a font program holding only the outlines a document
// uses. Glyph ids stay as they are, so the page contents can name them directly.
class TrueTypeFont
{
public:
    // False when the face has no TrueType outlines (CFF or Type 1 faces).
    bool load(const QRawFont &raw);

    int glyphCount() const { return m_glyphCount; }
    // In thousandths of the em, as a font descriptor gives them.
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    double stemV() const { return m_stemV; }
    double italicAngle() const { return m_italicAngle; }
    QRectF box() const { return m_box; }
    // The PostScript name, or the family name without spaces.
    QByteArray postScriptName() const { return m_postScriptName; }

    // The font file with the outlines of the used glyphs (and of the glyphs they are
    // made of); every other glyph is left empty.
    QByteArray subset(const std::vector<bool> &used) const;

private:
    QByteArray glyph(quint32 g) const;
    void addComponents(quint32 g, std::vector<bool> &keep) const;

    QRawFont m_raw;
    QByteArray m_head, m_loca, m_glyf;
    int m_glyphCount = 0;
    bool m_longLoca = false;
    double m_ascent = 0, m_descent = 0, m_stemV = 0, m_italicAngle = 0;
    QRectF m_box;
    QByteArray m_postScriptName;
};

} // namespace reports::pdf
