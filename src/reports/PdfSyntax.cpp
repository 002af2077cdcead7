/*
 * Writes the PDF syntax the report writer needs by hand: integers, numbers with up to four
 * decimals, UTF-16 hex strings and zlib data. ObjectFile streams numbered objects to a device and
 * notes each one's byte offset in m_offsets as it begins, so that finish can list them in the
 * cross-reference table. Numbers are reserved first, objects are written after them in any order,
 * and finish is called once at the end. A short write is latched in m_failed; the output does not
 * stop.
 */
#include "reports/PdfSyntax.h"

#include <cmath>

namespace reports::pdf {

void appendInt(QByteArray &out, qint64 v)
{
    // Digits are filled in backwards from the end of the buffer, and 24 bytes hold 19 digits and a
    // sign. For -305 the buffer ends with '5', '0' and '3', then '-'.
    char buf[24];
    char *end = buf + sizeof buf;
    char *p = end;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(-v) : quint64(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

void appendFixed(QByteArray &out, qint64 v)
{
    if (v < 0) {
        out.append('-');
        v = -v;
    }
    appendInt(out, v / 10000);
    int fraction = int(v % 10000);
    if (fraction == 0)
        return;
    // Tracing 12500: "1" is written first, leaving a fraction of 2500. Dropping trailing zeros
    // leaves 25 with n = 2, which gives ".25". A whole number such as 30000 stops at "3".
    char digits[5] = {'.', 0, 0, 0, 0};
    int n = 4;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --n;
    }
    for (int i = n; i >= 1; --i) {
        digits[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(digits, n + 1);
}

double appendNumber(QByteArray &out, double v)
{
    // Returns the rounded value: 0.33333 writes "0.3333" and returns 0.3333.
    const qint64 fixed = std::llround(v * 10000);
    appendFixed(out, fixed);
    return double(fixed) / 10000;
}

void appendHex4(QByteArray &out, quint32 v)
{
    static const char hex[] = "0123456789ABCDEF";
    const char digits[4] = {hex[(v >> 12) & 15], hex[(v >> 8) & 15], hex[(v >> 4) & 15], hex[v & 15]};
    out.append(digits, 4);
}

QByteArray textString(const QString &s)
{
    // Each UTF-16 unit becomes four hex digits, so "A" gives <FEFF0041>. A surrogate pair comes
    // out as its two units.
    QByteArray out("<FEFF");
    for (QChar c : s)
        appendHex4(out, c.unicode());
    out.append('>');
    return out;
}

QByteArray deflate(const QByteArray &data)
{
    QByteArray z = qCompress(data);
    z.remove(0, 4); // qCompress's length header; a zlib stream follows
    return z;
}

ObjectFile::ObjectFile(QIODevice &out) : m_out(out)
{
    // Bytes above 127 on the second line mark the file as binary for transfer tools.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void ObjectFile::put(const QByteArray &bytes)
{
    if (m_out.write(bytes) != bytes.size())
        m_failed = true;
    m_pos += bytes.size();
}

int ObjectFile::reserve()
{
    // Slot 0 is the head of the free list, so the first number handed out is 1. An offset of -1
    // marks an object not yet written.
    m_offsets.push_back(-1);
    return int(m_offsets.size() - 1);
}

void ObjectFile::begin(int object)
{
    m_offsets[size_t(object)] = m_pos;
    QByteArray head;
    appendInt(head, object);
    head.append(" 0 obj\n");
    put(head);
}

void ObjectFile::write(int object, const QByteArray &body)
{
    begin(object);
    put(body);
    put("\nendobj\n");
}

void ObjectFile::writeStream(int object, const QByteArray &dictionary, const QByteArray &data)
{
    begin(object);
    QByteArray head("<<");
    head.append(dictionary);
    head.append(" /Length ");
    appendInt(head, data.size());
    head.append(">>\nstream\n");
    put(head);
    put(data);
    put("\nendstream\nendobj\n");
}

void ObjectFile::finish(int catalog, int info)
{
    const qint64 xref = m_pos;
    QByteArray out("xref\n0 ");
    appendInt(out, qint64(m_offsets.size()));
    out.append("\n0000000000 65535 f \n");
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        if (m_offsets[i] < 0)
            m_failed = true;
        // Each entry is 20 bytes with its newline: a ten-digit offset, then a generation. An
        // object never written marks the file failed and is listed at offset 0.
        out.append(QByteArray::number(std::max<qint64>(0, m_offsets[i])).rightJustified(10, '0'));
        out.append(" 00000 n \n");
    }
    out.append("trailer\n<< /Size ");
    appendInt(out, qint64(m_offsets.size()));
    out.append(" /Root ");
    appendInt(out, catalog);
    out.append(" 0 R /Info ");
    appendInt(out, info);
    out.append(" 0 R >>\nstartxref\n");
    appendInt(out, xref);
    out.append("\n%%EOF\n");
    put(out);
}

} // namespace reports::pdf
