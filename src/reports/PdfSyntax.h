#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

// The few pieces of PDF syntax the report writer needs: numbers, strings and
// numbered objects with their cross-reference table.
namespace reports::pdf {

void appendInt(QByteArray &out, qint64 v);
// A number in ten-thousandths, written with as few decimals as it needs.
void appendFixed(QByteArray &out, qint64 tenThousandths);
// The number rounded to four decimals; returns what a reader takes it for.
double appendNumber(QByteArray &out, double v);
void appendHex4(QByteArray &out, quint32 v);
// A text string for the document information (UTF-16 with a byte order mark).
QByteArray textString(const QString &s);
// A zlib stream, for /FlateDecode.
QByteArray deflate(const QByteArray &data);

// Numbered objects written one after another, and the cross-reference table that
// finds them. Numbers may be handed out before their objects are written.
class ObjectFile
{
public:
    explicit ObjectFile(QIODevice &out);

    int reserve();
    void write(int object, const QByteArray &body);
    // A stream object; dictionary holds the entries beside /Length.
    void writeStream(int object, const QByteArray &dictionary, const QByteArray &data);
    // Writes the cross-reference table and trailer; every reserved object must be written.
    void finish(int catalog, int info);
    bool failed() const { return m_failed; }

private:
    void put(const QByteArray &bytes);
    void begin(int object);

    QIODevice &m_out;
    qint64 m_pos = 0;
    bool m_failed = false;
    std::vector<qint64> m_offsets{0}; // object 0 is the head of the free list
};

} // namespace reports::pdf
