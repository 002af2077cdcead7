/*
 * Turns a page list into a PDF file. Writer first reserves object numbers for the catalog, the
 * information, the shared resources and the page tree. It then makes page contents 16 at a time on
 * the calling thread through PageWalker and PdfPage, deflates each chunk through std::async, and
 * writes finished chunks strictly in order. Fonts, logo use and opacities gather in one
 * PageResources while the pages are drawn. The resource dictionary and the tree, whose /Kids list
 * grows in writeChunk, are therefore written only after the last page.
 */
#include "reports/PdfWriter.h"

#include "db/OutputFile.h"
#include "reports/PageCanvas.h"
#include "reports/PagePainter.h"
#include "reports/PdfPage.h"
#include "reports/ReportError.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPageLayout>
#include <QThread>

#include <deque>
#include <future>

namespace reports::pdf {

namespace {

// Page sizes come in twips: 11906 twips are about 8.27 inches, or about 595 points.
constexpr double TwipsPerInch = 1440.0;
// Pages made and compressed together: enough work to be worth a thread.
constexpr int ChunkPages = 16;

using Chunk = std::vector<QByteArray>;

// The logo as an RGB image with its transparency as a soft mask.
void writeLogo(ObjectFile &file, int object)
{
    // ARGB32 is not premultiplied, so the colour bytes stay as drawn and the alpha goes wholly
    // into the mask.
    const QImage image = reports::logo().convertToFormat(QImage::Format_ARGB32);
    QByteArray rgb, alpha;
    rgb.reserve(image.width() * image.height() * 3);
    alpha.reserve(image.width() * image.height());
    bool opaque = true;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            rgb.append(char(qRed(line[x]))).append(char(qGreen(line[x]))).append(char(qBlue(line[x])));
            alpha.append(char(qAlpha(line[x])));
            opaque = opaque && qAlpha(line[x]) == 255;
        }
    }
    const QByteArray size =
        " /Width " + QByteArray::number(image.width()) + " /Height " + QByteArray::number(image.height());
    QByteArray dictionary = " /Type /XObject /Subtype /Image" + size + " /BitsPerComponent 8 /Filter /FlateDecode";
    // A soft mask is written only when some pixel is not fully opaque. It gets an object of its
    // own, which the image dictionary references.
    if (!opaque) {
        const int mask = file.reserve();
        file.writeStream(mask, dictionary + " /ColorSpace /DeviceGray", deflate(alpha));
        dictionary += " /SMask " + QByteArray::number(mask) + " 0 R";
    }
    file.writeStream(object, dictionary + " /ColorSpace /DeviceRGB", deflate(rgb));
}

QByteArray resourceDictionary(ObjectFile &file, const PageResources &res)
{
    // The logo image is written only when some page drew it.
    QByteArray out("<< /ProcSet [/PDF /Text /ImageC] /Font <<" + res.fonts.write(file) + " >>");
    if (res.logo) {
        const int logo = file.reserve();
        writeLogo(file, logo);
        out += " /XObject << /Logo " + QByteArray::number(logo) + " 0 R >>";
    }
    if (!res.opacities.isEmpty()) {
        out += " /ExtGState <<";
        for (int alpha : res.opacities) {
            // Each opacity becomes a state named after its alpha, with /ca set to alpha/255. For
            // example, 128 gives /A128 with /ca 0.502.
            out += " /A" + QByteArray::number(alpha) + " << /ca ";
            appendNumber(out, alpha / 255.0);
            out += " >>";
        }
        out += " >>";
    }
    return out + " >>";
}

QByteArray information(const PageList &pages)
{
    return "<< /Title " + textString(pages.caption) + " /Creator " + textString(QStringLiteral("Tirasol")) +
           " /CreationDate (D:" +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>";
}

// Makes the page contents in order; they are compressed on other threads while the
// next pages are made, and written as they come back.
class Writer
{
public:
    Writer(const PageList &pages, QIODevice &out, const std::function<void(int)> &pageDone)
        : m_pages(pages), m_file(out), m_pageDone(pageDone),
          m_walker(pages, PageWalker::reportFonts(pages), QGuiApplication::layoutDirection())
    {
        // Twips are converted to inches for QPageSize. With no margins, the full rectangle is the
        // sheet in whole points, which sets the media box and each page's height.
        const QPageLayout layout(QPageSize(QSizeF(pages.pageSize) / TwipsPerInch, QPageSize::Inch),
                                 QPageLayout::Portrait, QMarginsF());
        m_sheet = layout.fullRectPoints();
    }

    bool run();
    bool failed() const { return m_file.failed(); }

private:
    bool makeChunk(int first, Chunk &out);
    void writeChunk(Chunk chunk);

    const PageList &m_pages;
    ObjectFile m_file;
    const std::function<void(int)> &m_pageDone;
    PageWalker m_walker;
    PageResources m_res;
    QRect m_sheet;
    int m_tree = 0;
    QByteArray m_kids;
    int m_written = 0;
};

bool Writer::makeChunk(int first, Chunk &out)
{
    // At most 16 pages starting at first: with 40 pages, first = 32 makes pages 32 to 39.
    const int last = std::min(m_pages.pageCount(), first + ChunkPages);
    for (int i = first; i < last; ++i) {
        QByteArray content;
        content.reserve(64 * 1024);
        PdfPage canvas(m_res, content, m_sheet.height(), QGuiApplication::layoutDirection());
        m_walker.walk(i, canvas);
        // One page that needs a face the writer does not embed ends the whole export, and the
        // chunk's other pages are dropped.
        if (canvas.unsupported())
            return false;
        out.push_back(std::move(content));
    }
    return true;
}

void Writer::writeChunk(Chunk chunk)
{
    for (const QByteArray &content : chunk) {
        // A page's contents object and its page object get their numbers as the page is written.
        // The page points at the tree reserved in run.
        const int contents = m_file.reserve(), page = m_file.reserve();
        // An empty page is an empty stream: nothing to inflate.
        m_file.writeStream(contents, content.isEmpty() ? QByteArray() : QByteArray(" /Filter /FlateDecode"), content);
        m_file.write(page, "<< /Type /Page /Parent " + QByteArray::number(m_tree) + " 0 R /Contents " +
                               QByteArray::number(contents) + " 0 R >>");
        m_kids += QByteArray::number(page) + " 0 R\n";
        // pageDone receives the number of pages written so far, starting at 1.
        if (m_pageDone)
            m_pageDone(++m_written);
    }
}

bool Writer::run()
{
    // These are reserved first, so they take numbers 1 to 4: the catalog is 1 and the page tree is
    // 4.
    const int catalog = m_file.reserve(), info = m_file.reserve(), resources = m_file.reserve();
    m_tree = m_file.reserve();
    // At least two chunks are in flight, so making the next chunk overlaps compressing the last
    // one.
    const size_t inFlight = size_t(std::max(2, QThread::idealThreadCount()));
    std::deque<std::future<Chunk>> pending;
    for (int first = 0; first < m_pages.pageCount(); first += ChunkPages) {
        Chunk chunk;
        if (!makeChunk(first, chunk))
            return false;
        // On a thread of its own, or here when no thread can be had.
        pending.push_back(std::async(std::launch::async | std::launch::deferred, [c = std::move(chunk)]() mutable {
            for (QByteArray &content : c)
                content = deflate(content);
            return std::move(c);
        }));
        // Only the front chunk is written, which keeps the pages in order. Once the limit is
        // reached, the loop waits for it; before that, it writes the front chunk only if it is
        // already done.
        while (pending.size() >= inFlight ||
               (!pending.empty() && pending.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            writeChunk(pending.front().get());
            pending.pop_front();
        }
    }
    for (; !pending.empty(); pending.pop_front())
        writeChunk(pending.front().get());
    if (m_pages.pageCount() == 0)
        writeChunk(Chunk{QByteArray()}); // a sheet with nothing on it, as a printer would give

    // The resources and the tree are written after every page, since both depend on what the pages
    // used and listed. Every page inherits the media box and the resources from the tree.
    m_file.write(resources, resourceDictionary(m_file, m_res));
    m_file.write(m_tree, "<< /Type /Pages /Count " + QByteArray::number(std::max(1, m_pages.pageCount())) +
                             " /MediaBox [0 0 " + QByteArray::number(m_sheet.width()) + ' ' +
                             QByteArray::number(m_sheet.height()) + "] /Resources " + QByteArray::number(resources) +
                             " 0 R /Kids [\n" + m_kids + "] >>");
    m_file.write(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(m_tree) + " 0 R >>");
    m_file.write(info, information(m_pages));
    m_file.finish(catalog, info);
    return true;
}

} // namespace

bool write(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone)
try {
    OutputFile out(path);
    Writer writer(pages, out, pageDone);
    if (!writer.run())
        return false; // the file beside the target goes with out
    // A write that fell short marks the output failed before commit.
    if (writer.failed())
        out.fail();
    out.commit();
    return true;
} catch (const FileError &e) {
    // The report's callers hear of every failure of an export as a report error.
    throw ReportError(e.message());
}

} // namespace reports::pdf
