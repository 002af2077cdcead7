#pragma once

#include "reports/PdfSyntax.h"
#include "reports/TrueTypeFont.h"

#include <QByteArray>
#include <QList>
#include <QRawFont>

#include <memory>
#include <vector>

namespace reports::pdf {

// The fonts of one PDF. Each face is embedded once, as a CID-keyed TrueType font
// whose character codes are the glyph ids themselves; each face and size gets a PDF
// font of its own whose widths are the glyphs' advances at that size, so that a
// shaped text is shown without positions between its glyphs. A map from glyphs back
// to characters lets readers extract and search the text.
class PdfFonts
{
public:
    // The font for a glyph run's font, or -1 when its face has no TrueType outlines.
    int font(const QRawFont &raw);

    const QByteArray &resourceName(int font) const { return m_sizes[size_t(font)].name; }
    // The font size in the content's units (twips).
    qreal pixelSize(int font) const { return m_sizes[size_t(font)].pixelSize; }
    // Marks the glyph used and returns its advance as the PDF font states it, in twips.
    double use(int font, quint32 glyph)
    {
        Size &s = m_sizes[size_t(font)];
        if (glyph >= s.widths.size())
            return 0; // not a glyph of the face
        if (s.widths[glyph] < 0)
            measure(s, glyph);
        m_faces[size_t(s.face)]->used[glyph] = true;
        return s.widths[glyph] * s.pixelSize / 1000;
    }

    // Writes every font and returns the resource entries that name them.
    QByteArray write(ObjectFile &file) const;

private:
    struct Face
    {
        QByteArray key;
        QRawFont raw;
        TrueTypeFont program;
        std::vector<bool> used;
    };
    struct Size
    {
        int face = 0;
        QRawFont raw;
        qreal pixelSize = 0;
        QByteArray name;
        std::vector<double> widths; // thousandths of the em, rounded as written; -1: not measured
    };

    int face(const QRawFont &raw);
    void measure(Size &s, quint32 glyph);
    QByteArray toUnicode(const Face &f) const;

    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<Size> m_sizes;
    QList<QPair<QRawFont, int>> m_known; // fonts met so far and their PDF fonts
    QRawFont m_last;
    int m_lastFont = -1;
};

} // namespace reports::pdf
