#include "PdfText.h"
#include "reports/Layout.h"
#include "reports/PagePainter.h"
#include "reports/Registry.h"
#include "reports/Renderer.h"
#include "reports/ReplacementFile.h"
#include "reports/ReportError.h"
#include "reports/ReportFonts.h"
#include "support/TestDb.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace reports;

// The exported PDF against the one Qt's PDF engine writes from the same pages (the
// preview's painter on a PDF device): every layout, and pages made for the cases a
// text can be in, must give the same words at the same places and look the same.
// The layouts of one sheet go into one document, so that poppler's tools read it
// back once. And a failed export never damages the file it was to replace.
class TestPdfWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void matchesQtEngine_data();
    void matchesQtEngine();
    void exportCases_data();
    void exportCases();
    void folderWithoutNewFilesIsRefused_data();
    void folderWithoutNewFilesIsRefused();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();

private:
    static PageList synthetic(const Registry &registry, const LayoutEntry &entry);
    static QList<QImage> pictures(const QString &pdf, int pages, int dpi = 40);
    static QString info(const QString &pdf);
    static void writeQtPdf(const PageList &pages, const QString &path);
    static void compareWithQt(const QString &own, const QString &qt, int pictured, int dpi);
    QString oldFile(const QString &name);
    QTemporaryDir m_dir;
};

void TestPdfWriter::initTestCase()
{
    isolateTestEnvironment();
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QFAIL("pdftotext and pdftoppm (poppler-utils) are needed to read the PDF back");
}

namespace {

// Texts that take the short cut and texts that must be laid out in full: wrapped,
// unbreakable, padded, broken by a new line or a tab, right to left, beyond Latin.
const QStringList Texts{
    QStringLiteral("Iuran normal"),
    QStringLiteral("Pembayaran manfaat pensiun bulanan kepada peserta dan pihak yang berhak menerima"),
    QStringLiteral("Pembayaranmanfaatpensiunbulanankepadapesertadanpihak"),
    QStringLiteral("  Bunga deposito  "),
    QStringLiteral("Baris satu\nbaris dua"),
    QStringLiteral("Kas & Bank"),
    QString(),
    QStringLiteral("Tab\tdi tengah"),
    QStringLiteral("Café Müller – Ωμέγα Дом"),
    QStringLiteral("Sewa \u0633\u0644\u0627\u0645 gedung"),
    QStringLiteral("Biaya efisiensi official"),
};

QVariant value(const Control *c, int row)
{
    const int group = row / 6;
    if (!c) // a group column no field prints
        return QStringLiteral("G%1").arg(group);
    if (c->money)
        return qint64(row * 7919 % 20011 - 5000) * 123457;
    switch (c->format.kind) {
    case FormatKind::Number:
    case FormatKind::Currency:
        return double(row * 7919 % 20011 - 5000);
    case FormatKind::Date:
    case FormatKind::Time:
        return QDateTime(QDate(2004, 1, 1).addDays(row * 11), QTime(8, 0).addSecs(row * 97));
    case FormatKind::General:
        break;
    }
    return Texts[(row + c->rect.x()) % Texts.size()];
}

} // namespace

// Twenty rows for every column the layout's fields read, in groups of six.
PageList TestPdfWriter::synthetic(const Registry &registry, const LayoutEntry &entry)
{
    const Layout layout = Layout::fromJson(entry.source, entry.name, entry.command);
    const CommandDef *cmd = entry.command.isEmpty() ? nullptr : registry.command(entry.command);
    QHash<QString, const Control *> columns;
    for (const Section &s : layout.sections)
        for (const Control &c : s.controls)
            if ((c.kind == ControlKind::Field || c.kind == ControlKind::Sum) && !c.column.isEmpty())
                columns.insert(c.column.toLower(), &c);
    if (cmd)
        for (const QString &g : cmd->groupBy)
            if (!columns.contains(g.toLower()))
                columns.insert(g.toLower(), nullptr);
    ResultSet rs;
    rs.columns = columns.keys();
    for (int r = 0; r < 20; ++r) {
        QVariantList row;
        for (const QString &column : std::as_const(rs.columns))
            row << (cmd && cmd->groupBy.contains(column, Qt::CaseInsensitive) && columns[column]
                        ? value(columns[column], r / 6 * 6)
                        : value(columns[column], r));
        rs.rows.push_back(row);
    }
    if (cmd && cmd->isGrouped())
        rs.groups = groupRows(rs, cmd->groupBy);
    RenderContext ctx;
    ctx.title = QStringLiteral("Periode 1 Januari 2004 s/d 31 Desember 2004");
    ctx.printedAt = QDateTime(QDate(2005, 2, 3), QTime(9, 15, 7));
    return layOut(layout, cmd ? &rs : nullptr, cmd, ctx);
}

// The yardstick: the preview's painter on Qt's PDF device.
void TestPdfWriter::writeQtPdf(const PageList &pages, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setCreator(QStringLiteral("Tirasol"));
    pdf.setTitle(pages.caption);
    pdf.setResolution(1440); // one device unit per twip
    pdf.setPageSize(QPageSize(QSizeF(pages.pageSize) / 1440.0, QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        paintPage(p, pages, i);
    }
}

// The first pages at a low resolution, in grey.
QList<QImage> TestPdfWriter::pictures(const QString &pdf, int pages, int dpi)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-l"),
             QString::number(pages), QStringLiteral("-png"), pdf, pdf});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    QList<QImage> out;
    const QFileInfo file(pdf);
    QStringList names = file.dir().entryList({file.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        out << QImage(file.dir().filePath(name)).convertToFormat(QImage::Format_Grayscale8);
    return out;
}

// Page count and sheet size.
QString TestPdfWriter::info(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() != 0 || !errors.isEmpty())
        return QStringLiteral("pdfinfo failed: ") + errors;
    QStringList keep;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Pages:")) || line.startsWith(QLatin1String("Page size:")))
            keep << line.simplified();
    return keep.join('\n');
}

void TestPdfWriter::matchesQtEngine_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

void TestPdfWriter::matchesQtEngine()
{
    QFETCH(bool, landscape);
    const Registry registry = Registry::load();
    // The first two pages of each layout. Ahead of the others go the pages that
    // draw something no page before them draws: the pictures are of those.
    PageList pages;
    QStringList layouts; // of each page
    std::vector<Page> others;
    QStringList otherLayouts;
    QSet<QString> drawn;
    for (const LayoutEntry &e : registry.layouts()) {
        if (e.source.isEmpty())
            continue;
        PageList one = synthetic(registry, e);
        if ((one.pageSize.width() > one.pageSize.height()) != landscape)
            continue;
        pages.pageSize = one.pageSize;
        for (int i = 0; i < std::min(2, one.pageCount()); ++i) {
            Page &page = one.pages[size_t(i)];
            bool news = false;
            for (PageItem &it : page.items) {
                const FontSpec font = one.fonts.value(it.font);
                if (!pages.fonts.contains(font))
                    pages.fonts << font;
                it.font = quint16(pages.fonts.indexOf(font));
                const QString kind = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                         .arg(it.kind)
                                         .arg(int(it.lineStyle))
                                         .arg(it.flags)
                                         .arg(it.fill)
                                         .arg(it.kind == PageItem::Text ? it.font : 0)
                                         .arg(int(it.align));
                news = !drawn.contains(kind) || news;
                drawn.insert(kind);
            }
            (news ? pages.pages : others).push_back(std::move(page));
            (news ? layouts : otherLayouts) << e.name;
        }
    }
    const int pictured = pages.pageCount();
    std::move(others.begin(), others.end(), std::back_inserter(pages.pages));
    layouts << otherLayouts;
    QVERIFY(pages.pageCount() > 0);
    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    const QDir dir(snapshots.isEmpty() ? m_dir.path() : snapshots);
    const QString name = QTest::currentDataTag();
    const QString own = dir.filePath(name + "-own.pdf"), qt = dir.filePath(name + "-qt.pdf");
    writePdf(pages, own);
    writeQtPdf(pages, qt);

    QCOMPARE(info(own), info(qt));
    const QString words = pdftext::words(qt), ownWords = pdftext::words(own);
    QVERIFY(!words.isEmpty());
    const QString difference = pdftext::unmatchedWord(ownWords, words, 0.01);
    QVERIFY2(difference.isEmpty(),
             qPrintable(difference + " (page of " + layouts.value(difference.section(' ', 3, 3).toInt() - 1) + ')'));
    if (!landscape) // a ligature extracts as the letters it joins
        QVERIFY(ownWords.contains(QLatin1String(" efisiensi\n")));
    compareWithQt(own, qt, pictured, 40);
}

// Rules, boxes, fills, the logo and the glyphs' shapes: the pictures agree but for
// the edges of glyphs and the logo's compression.
void TestPdfWriter::compareWithQt(const QString &own, const QString &qt, int pictured, int dpi)
{
    const QList<QImage> a = pictures(own, pictured, dpi), b = pictures(qt, pictured, dpi);
    QCOMPARE(a.size(), pictured);
    QCOMPARE(b.size(), a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].size(), b[i].size());
        int differing = 0;
        for (int y = 0; y < a[i].height(); ++y) {
            const uchar *p = a[i].constScanLine(y), *q = b[i].constScanLine(y);
            for (int x = 0; x < a[i].width(); ++x)
                differing += std::abs(p[x] - q[x]) > 96;
        }
        QVERIFY2(differing <= a[i].width() * a[i].height() / 2000,
                 qPrintable(QStringLiteral("page %1: %2 pixels").arg(i + 1).arg(differing)));
    }
}

namespace {

PageItem text(int font, const QRect &r, const QString &s, Align align = Align::Left, quint8 flags = 0)
{
    PageItem it;
    it.font = quint16(font);
    it.rect = r;
    it.text = s;
    it.align = align;
    it.flags = flags;
    return it;
}

PageItem shape(PageItem::Kind kind, const QRect &r, QRgb fill = 0, quint8 flags = 0)
{
    PageItem it;
    it.kind = kind;
    it.rect = r;
    it.fill = fill;
    it.flags = flags;
    return it;
}

// A list page: heading on a grey box, the logo, rows of dates, numbers, texts and
// amounts, rules; the numbering as the footer prints it.
Page listPage(int number)
{
    Page page;
    page.items.push_back(shape(PageItem::Image, QRect(1000, 500, 1125, 660)));
    page.items.push_back(shape(PageItem::Box, QRect(1000, 1300, 9600, 300), qRgb(0xE0, 0xE0, 0xE0), PageItem::Border));
    page.items.push_back(text(1, QRect(1100, 1350, 4000, 220), QStringLiteral("MUTASI BUKU BESAR")));
    for (int row = 0; row < 40; ++row) {
        const int y = 1700 + row * 300, n = number * 40 + row;
        page.items.push_back(shape(PageItem::Box, QRect(1000, y, 9600, 280), 0, PageItem::Border));
        page.items.push_back(text(0, QRect(1100, y + 40, 1000, 200), QStringLiteral("%1-02-2004").arg(1 + row % 28, 2, 10, QLatin1Char('0'))));
        page.items.push_back(text(0, QRect(2200, y + 40, 1800, 200), QStringLiteral("BKK/2004/%1/%2").arg(1 + n % 12).arg(n, 5, 10, QLatin1Char('0'))));
        page.items.push_back(text(0, QRect(4100, y + 40, 3000, 200), row % 3 ? QStringLiteral("Iuran normal peserta") : QStringLiteral("Biaya efisiensi kantor")));
        page.items.push_back(text(0, QRect(7200, y + 40, 1600, 200), QLocale(QLocale::English).toString(n * 1234.56, 'f', 2), Align::Right));
    }
    page.items.push_back(shape(PageItem::Line, QRect(1000, 14000, 9600, 0)));
    page.items.push_back(text(2, QRect(9000, 14100, 1600, 220), QStringLiteral("Marvesta-II"), Align::Right));
    return page;
}

PageList sheet(const QList<FontSpec> &fonts)
{
    PageList pages;
    pages.caption = QStringLiteral("Uji Ekspor");
    pages.pageSize = QSize(11906, 16838);
    pages.fonts = fonts;
    return pages;
}

FontSpec spec(const QString &face, double size, bool bold = false, bool italic = false)
{
    FontSpec f;
    f.face = face;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// A report of the given number of list pages.
PageList report(int count)
{
    PageList pages = sheet({spec(QStringLiteral("Tahoma"), 8.25), spec(QStringLiteral("Tahoma"), 9.75, true),
                            spec(QStringLiteral("Tahoma"), 8.25, false, true)});
    for (int i = 0; i < count; ++i)
        pages.pages.push_back(listPage(i));
    return pages;
}

} // namespace

void TestPdfWriter::exportCases_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("face"); // a face of the machine the case needs, else none
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("no pages") << "list" << 0 << QString() << false << false;
    QTest::newRow("one page") << "list" << 1 << QString() << false << false;
    QTest::newRow("1500 pages") << "list" << 1500 << QString() << false << false;
    QTest::newRow("wrapped and clipped") << "wrap" << 1 << QString() << false << false;
    QTest::newRow("right to left and non-Latin") << "scripts" << 1 << QString() << false << false;
    // Faces with one style: a bold or italic request is met by synthesis.
    QTest::newRow("synthetic bold") << "face" << 1 << "DejaVu Sans Light" << true << false;
    QTest::newRow("synthetic italic") << "face" << 1 << "DejaVu Sans Light" << false << true;
    QTest::newRow("CFF outlines") << "face" << 1 << "Cantarell" << false << false;
    QTest::newRow("CFF outlines, synthetic italic") << "face" << 1 << "Cantarell" << false << true;
}

void TestPdfWriter::exportCases()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    if (!face.isEmpty() && ReportFonts::family(face) != face)
        QSKIP(qPrintable(face + " is not installed (scripts/install-deps.sh)"));
    PageList pages;
    if (kind == QLatin1String("list")) {
        pages = report(count);
    } else if (kind == QLatin1String("wrap")) {
        pages = sheet({spec(QStringLiteral("Tahoma"), 8.25), spec(QStringLiteral("Times New Roman"), 11.25)});
        Page page;
        const QString long_ = QStringLiteral("Pembayaran manfaat pensiun bulanan kepada peserta dan pihak yang berhak menerima");
        page.items.push_back(text(0, QRect(1000, 1000, 2500, 1200), long_, Align::Left, PageItem::Wrap));
        page.items.push_back(text(1, QRect(4000, 1000, 3000, 1200), long_, Align::Right, PageItem::Wrap));
        page.items.push_back(text(0, QRect(7500, 1000, 2500, 1200), long_, Align::Center, PageItem::Wrap));
        page.items.push_back(text(0, QRect(1000, 2500, 1500, 200), QStringLiteral("Pembayaranmanfaatpensiunbulanan"), Align::Left, PageItem::Wrap));
        page.items.push_back(text(0, QRect(1000, 3000, 2500, 200), long_, Align::Left, PageItem::Wrap)); // cut below
        page.items.push_back(text(0, QRect(4000, 3000, 1200, 200), long_)); // cut at the side
        page.items.push_back(text(1, QRect(1000, 3500, 3000, 800), QStringLiteral("Baris satu\nbaris dua\tdan tab"), Align::Left, PageItem::Wrap));
        page.items.push_back(text(0, QRect(5000, 3500, 1800, 400), QStringLiteral("Kas & Bank efisiensi official"), Align::Right, PageItem::Wrap));
        pages.pages.push_back(page);
    } else if (kind == QLatin1String("scripts")) {
        pages = sheet({spec(QStringLiteral("Tahoma"), 8.25), spec(QStringLiteral("Arial"), 11.25)});
        Page page;
        const QStringList texts{QStringLiteral("Sewa \u0633\u0644\u0627\u0645 gedung"),
                                QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
                                QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd 2004"),
                                QStringLiteral("Café Müller – Ωμέγα Дом"),
                                QStringLiteral("Ελληνικά κείμενα και Русский текст")};
        for (int i = 0; i < texts.size(); ++i) {
            page.items.push_back(text(0, QRect(1000, 1000 + i * 400, 4000, 300), texts[i], i % 2 ? Align::Right : Align::Left));
            page.items.push_back(text(1, QRect(5500, 1000 + i * 400, 5000, 300), texts[i], Align::Center));
        }
        page.items.push_back(text(0, QRect(1000, 3500, 1500, 800), texts[0] + ' ' + texts[1] + ' ' + texts[3], Align::Left, PageItem::Wrap));
        pages.pages.push_back(page);
    } else {
        pages = sheet({spec(face, 20, bold, italic), spec(face, 8.25, bold, italic)});
        Page page;
        for (int i = 0; i < 6; ++i)
            page.items.push_back(text(0, QRect(1000, 1000 + i * 600, 9000, 500),
                                      QStringLiteral("Kas dan Bank efisiensi 1,234,567.%1").arg(i * 11)));
        page.items.push_back(text(1, QRect(1000, 5000, 2000, 1000), QStringLiteral("Iuran normal pemberi kerja dan peserta"), Align::Left, PageItem::Wrap));
        pages.pages.push_back(page);
    }

    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',');
    const QString own = m_dir.filePath(name + "-own.pdf"), qt = m_dir.filePath(name + "-qt.pdf");
    writePdf(pages, own);
    writeQtPdf(pages, qt);
    QCOMPARE(info(own), info(qt));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {own, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    const QString words = pdftext::words(qt), ownWords = pdftext::words(own);
    QCOMPARE(words.isEmpty(), count == 0);
    const QString difference = pdftext::unmatchedWord(ownWords, words, 0.01);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    if (count > 0)
        compareWithQt(own, qt, 1, 72);
}

// A file to be replaced by an export, and what it holds.
QString TestPdfWriter::oldFile(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray("%PDF-1.4 the export of last month\n").repeated(200));
    return path;
}

void TestPdfWriter::folderWithoutNewFilesIsRefused_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("no permission") << int(EACCES);
    QTest::newRow("read-only disk") << int(EROFS);
}

// A writable file in a folder that takes no new file: nothing is written, and the
// message names the folder.
void TestPdfWriter::folderWithoutNewFilesIsRefused()
{
    QFETCH(int, error);
    const QString path = oldFile(QStringLiteral("refused.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    ReplacementFile::injectFault({error, 0, 0});
    QString message;
    try {
        writePdf(report(3), path);
    } catch (const ReportError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("folder \"%1\" tidak menerima berkas baru").arg(m_dir.path())),
             qPrintable(message));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), entries);
}

void TestPdfWriter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("sizeLimit"); // else the disk fills
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk full") << false << "disk penuh";
    QTest::newRow("file size limit") << true << "berkas melampaui batas ukuran berkas";
}

// A failure half-way leaves the old file as it was and no new one beside it; the
// message names the real cause.
void TestPdfWriter::failedWriteKeepsOldFile()
{
    QFETCH(bool, sizeLimit);
    QFETCH(QString, cause);
    const QString path = oldFile(QStringLiteral("replaced.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    rlimit limit{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
    if (sizeLimit) { // the system's own refusal: EFBIG once the file would grow past it
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        small.rlim_cur = 64 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    } else {
        ReplacementFile::injectFault({0, ENOSPC, 64 * 1024});
    }
    QString message;
    try {
        writePdf(report(60), path);
    } catch (const ReportError &e) {
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    QVERIFY2(message.contains(path) && message.contains(cause), qPrintable(message));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), entries);
}

QTEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
