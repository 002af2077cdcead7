/*
 * Collects the fonts a PDF's content uses and writes them out. font() maps each QRawFont met to a
 * PDF font index, one per face and pixel size, loading the face's TrueType program on first sight;
 * use() marks each glyph shown and measures its width on first use. write() then embeds each face
 * as a subset with its descriptor and glyph-to-character map, and writes one Type0 and
 * CIDFontType2 pair per size, returning the resource entries. write has to come after every use
 * call, because the subsets and width arrays are built from the glyphs marked so far.
 */
#include "reports/PdfFonts.h"

#include <QCryptographicHash>

#include <cmath>

namespace reports::pdf {

int PdfFonts::face(const QRawFont &raw)
{
    // Family, style and the raw head table joined by NULs: raw fonts that agree in all three share
    // one face whatever their size.
    const QByteArray key = raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0' + raw.fontTable("head");
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i]->key == key)
            return int(i);
    auto f = std::make_unique<Face>();
    // Nothing is stored on failure, so the same raw font is tried again on its next use.
    if (!f->program.load(raw))
        return -1;
    f->key = key;
    f->raw = raw;
    // One flag per glyph of the program, all unused until use() marks them.
    f->used.assign(size_t(f->program.glyphCount()), false);
    m_faces.push_back(std::move(f));
    return int(m_faces.size() - 1);
}

int PdfFonts::font(const QRawFont &raw)
{
    // Consecutive runs mostly share one font, so the last raw font answers without any search.
    if (m_lastFont >= 0 && raw == m_last)
        return m_lastFont;
    int found = -1;
    for (const auto &[known, index] : std::as_const(m_known))
        if (known == raw) {
            found = index;
            break;
        }
    if (found < 0) {
        const int f = face(raw);
        if (f < 0)
            return -1;
        for (size_t i = 0; i < m_sizes.size() && found < 0; ++i)
            if (m_sizes[i].face == f && m_sizes[i].pixelSize == raw.pixelSize())
                found = int(i);
        // First sight of this face at this pixel size: a new PDF font, named F0, F1 and so on by
        // its index.
        if (found < 0) {
            Size s;
            s.face = f;
            s.raw = raw;
            s.pixelSize = raw.pixelSize();
            s.name = "F" + QByteArray::number(qulonglong(m_sizes.size()));
            // -1 marks every glyph as not yet measured.
            s.widths.assign(size_t(m_faces[size_t(f)]->program.glyphCount()), -1);
            m_sizes.push_back(std::move(s));
            found = int(m_sizes.size() - 1);
        }
        // Clearing loses no fonts: a raw font dropped here is found again through its face and
        // pixel size, so its index stays the same.
        if (m_known.size() >= 256) // engines come and go: keep the list short
            m_known.clear();
        m_known.append({raw, found});
    }
    m_last = raw;
    m_lastFont = found;
    return found;
}

// The advance, in twips at pixelSize, becomes thousandths of the em rounded to four places: an
// advance of 120 at pixelSize 240 gives 500, the value later written to /W.
void PdfFonts::measure(Size &s, quint32 glyph)
{
    const QList<QPointF> advances = s.raw.advancesForGlyphIndexes(QList<quint32>{glyph});
    const double advance = advances.isEmpty() ? 0 : advances.front().x();
    s.widths[glyph] = double(std::llround(advance * 1000 / s.pixelSize * 10000)) / 10000;
}

// Each glyph maps to the first character the face shows with it.
QByteArray PdfFonts::toUnicode(const Face &f) const
{
    // Every BMP character from U+0020, skipping the control range U+007F to U+009F and the
    // surrogates.
    QList<QChar> chars;
    for (char32_t c = 0x20; c < 0x10000; ++c)
        if ((c < 0x7f || c >= 0xa0) && (c < 0xd800 || c >= 0xe000))
            chars << QChar(char16_t(c));
    QList<quint32> glyphs(chars.size());
    int n = int(glyphs.size());
    // When the lookup fails no character is mapped, and the map holds no entries.
    if (!f.raw.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &n))
        n = 0;
    std::vector<char16_t> map(f.used.size(), 0);
    // Glyph 0 is skipped, as are glyphs outside the face or unused; a glyph reached by several
    // characters keeps the first, the lowest code point.
    for (int i = 0; i < n && i < chars.size(); ++i) {
        const quint32 g = glyphs[i];
        if (g > 0 && g < map.size() && f.used[g] && map[g] == 0)
            map[g] = chars[i].unicode();
    }
    QByteArray pairs;
    int count = 0;
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    // Writes the pending pairs as one bfchar section headed by their count; an empty batch writes
    // nothing.
    const auto block = [&] {
        if (count == 0)
            return;
        appendInt(out, count);
        out.append(" beginbfchar\n").append(pairs).append("endbfchar\n");
        pairs.clear();
        count = 0;
    };
    for (size_t g = 0; g < map.size(); ++g) {
        if (map[g] == 0)
            continue;
        // A ligature (fi, fl, ffi...) stands for its letters, so that the text
        // extracts and searches as typed.
        const QString text = map[g] >= 0xfb00 && map[g] <= 0xfb06 ? QChar(map[g]).decomposition() : QChar(map[g]);
        pairs.append('<');
        appendHex4(pairs, quint32(g));
        pairs.append("> <");
        for (QChar c : text)
            appendHex4(pairs, c.unicode());
        pairs.append(">\n");
        // Full blocks are written at once, the remainder after the loop.
        if (++count == 100) // the most one block may hold
            block();
    }
    block();
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

namespace {

// Six capitals naming the subset, the same for the same glyphs of the same face.
QByteArray subsetTag(const QByteArray &key, const std::vector<bool> &used)
{
    // MD5 over the face key and the indexes of the used glyphs: the same face with the same glyphs
    // always gets the same tag.
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(key);
    for (size_t g = 0; g < used.size(); ++g)
        if (used[g])
            h.addData(QByteArrayView(reinterpret_cast<const char *>(&g), sizeof g));
    const QByteArray d = h.result();
    QByteArray tag;
    // Each of the first six hash bytes, modulo 26, picks a capital.
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + quint8(d[i]) % 26));
    return tag + '+';
}

void appendBox(QByteArray &out, const QRectF &b)
{
    out.append('[');
    // Written in the order left, top, right, bottom of the rectangle.
    for (double v : {b.left(), b.top(), b.right(), b.bottom()}) {
        appendNumber(out, v);
        out.append(' ');
    }
    out.append(']');
}

} // namespace

QByteArray PdfFonts::write(ObjectFile &file) const
{
    struct Written
    {
        int descriptor = 0, toUnicode = 0;
        QByteArray name;
    };
    std::vector<Written> faces(m_faces.size());
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const Face &f = *m_faces[i];
        const TrueTypeFont &p = f.program;
        Written &w = faces[i];
        w.name = subsetTag(f.key, f.used) + p.postScriptName();
        // /Length1 carries the subset's size before compression; the stream itself is deflated.
        const QByteArray program = p.subset(f.used);
        const int fileObject = file.reserve();
        file.writeStream(fileObject, " /Length1 " + QByteArray::number(program.size()) + " /Filter /FlateDecode",
                         deflate(program));
        // Flags 4 is the Symbolic bit; CapHeight repeats the ascent.
        QByteArray d("<< /Type /FontDescriptor /FontName /" + w.name + " /Flags 4 /FontBBox ");
        appendBox(d, p.box());
        d.append(" /ItalicAngle ");
        appendNumber(d, p.italicAngle());
        d.append(" /Ascent ");
        appendNumber(d, p.ascent());
        d.append(" /Descent ");
        appendNumber(d, p.descent());
        d.append(" /CapHeight ");
        appendNumber(d, p.ascent());
        d.append(" /StemV ");
        appendNumber(d, p.stemV());
        d.append(" /FontFile2 ");
        appendInt(d, fileObject);
        d.append(" 0 R >>");
        w.descriptor = file.reserve();
        file.write(w.descriptor, d);
        w.toUnicode = file.reserve();
        file.writeStream(w.toUnicode, " /Filter /FlateDecode", deflate(toUnicode(f)));
    }

    QByteArray resources;
    for (const Size &s : m_sizes) {
        const Written &w = faces[size_t(s.face)];
        QByteArray widths("[");
        // Measured glyphs form runs "first [w w ...]", and an unmeasured glyph ends a run: glyphs
        // 3, 4 and 7 measured give "3 [w3 w4]" then "7 [w7]".
        for (size_t g = 0; g < s.widths.size(); ++g) {
            if (s.widths[g] < 0)
                continue;
            if (g == 0 || s.widths[g - 1] < 0) {
                appendInt(widths, qint64(g));
                widths.append(" [");
            } else {
                widths.append(' ');
            }
            appendNumber(widths, s.widths[g]);
            if (g + 1 == s.widths.size() || s.widths[g + 1] < 0)
                widths.append("]\n");
        }
        widths.append(']');
        const int descendant = file.reserve();
        // Identity CIDToGIDMap, since the character codes are the glyph ids themselves.
        QByteArray cid("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + w.name +
                       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                       " /FontDescriptor " +
                       QByteArray::number(w.descriptor) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>");
        file.write(descendant, cid);
        const int type0 = file.reserve();
        // Identity-H reads two-byte codes, the four hex digits each glyph is shown with.
        file.write(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + w.name +
                              " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(descendant) +
                              " 0 R] /ToUnicode " + QByteArray::number(w.toUnicode) + " 0 R >>");
        // One entry per size, such as " /F0 12 0 R", for a page's font dictionary.
        resources.append(" /" + s.name + ' ' + QByteArray::number(type0) + " 0 R");
    }
    return resources;
}

} // namespace reports::pdf
