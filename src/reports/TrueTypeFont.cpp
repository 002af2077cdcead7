/*
 * Reads a TrueType face's tables through QRawFont and writes a reduced font file for embedding in
 * a PDF. load takes the metrics from head, hhea, post and name, scaled to thousandths of the em,
 * and keeps head, loca and glyf for subset, which relies on a successful load. subset marks the
 * used glyphs, plus the glyphs composites are built from, through addComponents. It then rebuilds
 * glyf and loca with empty entries for every other glyph, so glyph ids are unchanged, and writes a
 * new table directory with checksums.
 */
#include "reports/TrueTypeFont.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace reports::pdf {

namespace {

// Reads outside the table give 0, so a short or absent table yields zeros instead of reading past
// its end.
quint8 byte(const QByteArray &t, qsizetype at)
{
    return at >= 0 && at < t.size() ? quint8(t.at(at)) : 0;
}

quint16 u16(const QByteArray &t, qsizetype at)
{
    return quint16(byte(t, at) << 8 | byte(t, at + 1));
}

qint16 s16(const QByteArray &t, qsizetype at)
{
    return qint16(u16(t, at));
}

quint32 u32(const QByteArray &t, qsizetype at)
{
    return quint32(u16(t, at)) << 16 | u16(t, at + 2);
}

void put16(QByteArray &t, qsizetype at, quint16 v)
{
    qToBigEndian<quint16>(v, t.data() + at);
}

void put32(QByteArray &t, qsizetype at, quint32 v)
{
    qToBigEndian<quint32>(v, t.data() + at);
}

void pad4(QByteArray &t)
{
    while (t.size() % 4)
        t.append('\0');
}

// The table is summed as big-endian 32-bit words, zero-padded to a multiple of four, and the sum
// wraps modulo 2^32.
quint32 checksum(QByteArray t)
{
    pad4(t);
    quint32 sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4)
        sum += u32(t, i);
    return sum;
}

// The PostScript name (name id 6) from the naming table, in Windows or Macintosh form.
QByteArray nameSix(const QByteArray &name)
{
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + qsizetype(i) * 12;
        const int platform = u16(name, rec), id = u16(name, rec + 6);
        const int length = u16(name, rec + 8), offset = u16(name, rec + 10);
        if (id != 6 || strings + offset + length > name.size())
            continue;
        const QByteArray raw = name.mid(strings + offset, length);
        if (platform == 1)
            return raw;
        // Windows names are UTF-16 big-endian; keeping the low byte of each pair gives the text of
        // an ASCII name.
        if (platform == 3) {
            QByteArray out;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                out.append(raw[k + 1]);
            return out;
        }
    }
    return QByteArray();
}

// A PDF name holds letters, digits and a few signs without escapes.
QByteArray plainName(const QByteArray &s)
{
    QByteArray out;
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out.append(c);
    return out;
}

} // namespace

bool TrueTypeFont::load(const QRawFont &raw)
{
    m_raw = raw;
    m_head = raw.fontTable("head");
    m_loca = raw.fontTable("loca");
    m_glyf = raw.fontTable("glyf");
    const QByteArray maxp = raw.fontTable("maxp");
    const QByteArray hhea = raw.fontTable("hhea");
    if (m_head.size() < 54 || m_loca.isEmpty() || m_glyf.isEmpty() || maxp.size() < 6 || hhea.size() < 36)
        return false;
    m_glyphCount = u16(maxp, 4);
    // head's indexToLocFormat: 1 means 32-bit loca offsets, and 0 means 16-bit offsets stored
    // halved, which glyph doubles.
    m_longLoca = s16(m_head, 50) == 1;
    // loca has one entry more than there are glyphs, because the last entry marks the end of glyf.
    if (m_loca.size() < (m_glyphCount + 1) * (m_longLoca ? 4 : 2))
        return false;
    const double unitsPerEm = std::max<int>(1, u16(m_head, 18));
    // Example: with 2048 units per em, k is about 0.488, so an ascender of 1900 units becomes
    // about 928.
    const double k = 1000.0 / unitsPerEm;
    m_box =
        QRectF(QPointF(s16(m_head, 36) * k, s16(m_head, 38) * k), QPointF(s16(m_head, 40) * k, s16(m_head, 42) * k));
    m_ascent = s16(hhea, 4) * k;
    m_descent = s16(hhea, 6) * k;
    const QByteArray post = raw.fontTable("post");
    m_italicAngle = qint32(u32(post, 4)) / 65536.0;
    m_stemV = s16(post, 10) * k; // the underline's thickness: a stroke width of the face
    m_postScriptName = plainName(nameSix(raw.fontTable("name")));
    if (m_postScriptName.isEmpty())
        m_postScriptName = plainName(raw.familyName().toLatin1());
    return true;
}

QByteArray TrueTypeFont::glyph(quint32 g) const
{
    if (g >= quint32(m_glyphCount))
        return QByteArray();
    const quint32 from = m_longLoca ? u32(m_loca, g * 4) : quint32(u16(m_loca, g * 2)) * 2;
    const quint32 to = m_longLoca ? u32(m_loca, (g + 1) * 4) : quint32(u16(m_loca, (g + 1) * 2)) * 2;
    // An empty range is a glyph with no outline, such as a space, and it gives an empty array just
    // as an id out of range does.
    if (to <= from || to > quint32(m_glyf.size()))
        return QByteArray();
    return m_glyf.mid(from, to - from);
}

// A composite glyph is drawn from other glyphs: they must stay in the subset too.
void TrueTypeFont::addComponents(quint32 g, std::vector<bool> &keep) const
{
    const QByteArray data = glyph(g);
    // A negative contour count marks a composite glyph, and its component records follow the
    // 10-byte glyph header.
    if (data.size() < 10 || s16(data, 0) >= 0)
        return;
    enum : quint16 { Words = 0x1, Scale = 0x8, More = 0x20, XYScale = 0x40, TwoByTwo = 0x80 };
    qsizetype at = 10;
    quint16 flags = More;
    while ((flags & More) && at + 4 <= data.size()) {
        flags = u16(data, at);
        const quint16 component = u16(data, at + 2);
        // Each record holds flags and a glyph index, then two arguments of bytes or words, then an
        // optional scale of one, two or four 2.14 numbers.
        at += 4 + ((flags & Words) ? 4 : 2);
        at += (flags & Scale) ? 2 : (flags & XYScale) ? 4 : (flags & TwoByTwo) ? 8 : 0;
        if (component < keep.size() && !keep[component]) {
            keep[component] = true;
            addComponents(component, keep);
        }
    }
}

QByteArray TrueTypeFont::subset(const std::vector<bool> &used) const
{
    std::vector<bool> keep(size_t(m_glyphCount), false);
    // Glyph 0 is kept in every subset, because the format uses it for characters the font lacks.
    keep[0] = true; // .notdef
    for (size_t g = 0; g < used.size() && g < keep.size(); ++g)
        if (used[g] && !keep[g]) {
            keep[g] = true;
            addComponents(quint32(g), keep);
        }

    QByteArray glyf, loca;
    loca.reserve((m_glyphCount + 1) * 4);
    for (int g = 0; g < m_glyphCount; ++g) {
        loca.resize(loca.size() + 4);
        // Every glyph gets a loca entry, kept or not. A dropped glyph's entry equals the next
        // entry, which makes that glyph empty.
        put32(loca, loca.size() - 4, quint32(glyf.size()));
        if (keep[size_t(g)]) {
            glyf.append(glyph(quint32(g)));
            pad4(glyf);
        }
    }
    loca.resize(loca.size() + 4);
    put32(loca, loca.size() - 4, quint32(glyf.size()));

    QByteArray head = m_head;
    put32(head, 8, 0);  // checksum adjustment, set below
    // The new loca is written with 32-bit offsets, so head must say so.
    put16(head, 50, 1); // long offsets in loca

    struct Table
    {
        const char *tag;
        QByteArray data;
    };
    // Sorted by tag, as the table directory must be.
    std::vector<Table> tables;
    for (const char *tag : {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        const QByteArray t = tag == QByteArrayView("glyf")   ? glyf
                             : tag == QByteArrayView("loca") ? loca
                             : tag == QByteArrayView("head") ? head
                                                             : m_raw.fontTable(tag);
        if (!t.isEmpty())
            tables.push_back({tag, t});
    }

    const int n = int(tables.size());
    // power is the largest power of two not above the table count. Example: 10 tables give power 8
    // and log2 3, so searchRange is 128, entrySelector 3 and rangeShift 32.
    int power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out(12 + 16 * n, '\0');
    put32(out, 0, 0x00010000);
    put16(out, 4, quint16(n));
    put16(out, 6, quint16(power * 16));
    put16(out, 8, quint16(log2));
    put16(out, 10, quint16(n * 16 - power * 16));
    qsizetype headAt = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype rec = 12 + qsizetype(i) * 16;
        std::copy_n(tables[size_t(i)].tag, 4, out.data() + rec);
        put32(out, rec + 4, checksum(tables[size_t(i)].data));
        put32(out, rec + 8, quint32(out.size()));
        put32(out, rec + 12, quint32(tables[size_t(i)].data.size()));
        if (QByteArrayView(tables[size_t(i)].tag) == QByteArrayView("head"))
            headAt = out.size();
        out.append(tables[size_t(i)].data);
        pad4(out);
    }
    // The adjustment field was zeroed, so the whole file's sum is taken here and the field is set
    // so that the file sums to the format's fixed constant.
    put32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

} // namespace reports::pdf
