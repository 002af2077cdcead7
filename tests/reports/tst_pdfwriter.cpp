#include "PdfText.h"
#include "db/OutputFile.h"
#include "reports/Layout.h"
#include "reports/PagePainter.h"
#include "reports/PdfWriter.h"
#include "reports/Registry.h"
#include "reports/Renderer.h"
#include "reports/ReportError.h"
#include "reports/ReportFonts.h"
#include "support/TestDb.h"

#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace reports;

// The report writer's own PDF against the one Qt's PDF engine writes from the same
// pages: every layout, over rows that take every path a text can take, must give
// the same words at the same places and look the same. The layouts of one sheet
// go into one document, so that poppler's tools read it back once. And a failed
// export never damages the file it was to replace.
class TestPdfWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void matchesQtEngine_data();
    void matchesQtEngine();
    void faceWithoutTrueTypeOutlinesGoesThroughQt();
    void reportWithoutPages();
    void folderWithoutNewFilesIsRefused_data();
    void folderWithoutNewFilesIsRefused();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void exportLandsInTheNamedFile_data();
    void exportLandsInTheNamedFile();
    void readOnlyTargetIsRefused_data();
    void readOnlyTargetIsRefused();
    void linkInASharedFolder_data();
    void linkInASharedFolder();
    void onlyPermissionBitsAreKept_data();
    void onlyPermissionBitsAreKept();
    void nameOfNoRegularFileIsRefused_data();
    void nameOfNoRegularFileIsRefused();

private:
    static PageList listPages(int count);
    QString oldFile(const QString &name);
    QByteArray contents(const QString &path) const;
    QString rowFolder(const QStringList &links);
    static QStringList filesIn(const QString &folder);
    QString exportError(const QString &path);
    static PageList synthetic(const Registry &registry, const LayoutEntry &entry);
    static QList<QImage> pictures(const QString &pdf, int pages);
    static QString info(const QString &pdf);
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
// unbreakable, padded, broken by a new line or a tab, right to left, beyond Latin, and
// an account number of the chart's longest.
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
    QStringLiteral("9.6.50.0000000000000000000000000000000000000000001"),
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

// The first pages at a low resolution, in grey.
QList<QImage> TestPdfWriter::pictures(const QString &pdf, int pages)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), QStringLiteral("-l"),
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
    QVERIFY(pdf::write(pages, own));
    writeQtPdf(pages, qt);

    QCOMPARE(info(own), info(qt));
    const QString words = pdftext::words(qt), ownWords = pdftext::words(own);
    QVERIFY(!words.isEmpty());
    const QString difference = pdftext::unmatchedWord(ownWords, words, 0.01);
    QVERIFY2(difference.isEmpty(),
             qPrintable(difference + " (page of " + layouts.value(difference.section(' ', 3, 3).toInt() - 1) + ')'));
    if (!landscape) // a ligature extracts as the letters it joins
        QVERIFY(ownWords.contains(QLatin1String(" efisiensi\n")));

    // Rules, boxes, fills and the logo: the pictures agree but for the edges of
    // glyphs and the logo's compression.
    const QList<QImage> a = pictures(own, pictured), b = pictures(qt, pictured);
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
                 qPrintable(QStringLiteral("page %1 of %2: %3 pixels").arg(i + 1).arg(layouts[i]).arg(differing)));
    }
}

// A face drawn from CFF or Type 1 outlines is not embedded by the writer: the pages
// go through Qt's engine instead, and nothing of the attempt is left behind.
void TestPdfWriter::faceWithoutTrueTypeOutlinesGoesThroughQt()
{
    QString face;
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (raw.isValid() && raw.fontTable("glyf").isEmpty() && raw.fontTable("CFF ").size() > 0 &&
            ReportFonts::family(family) == family) {
            face = family;
            break;
        }
    }
    if (face.isEmpty())
        QSKIP("no face with CFF outlines on this machine");
    PageList pages;
    pages.pageSize = QSize(11906, 16838);
    FontSpec spec;
    spec.face = face;
    pages.fonts << spec;
    PageItem it;
    it.rect = QRect(1440, 1440, 6000, 400);
    it.text = QStringLiteral("Kas dan Bank");
    pages.pages.resize(1);
    pages.pages[0].items.push_back(it);
    const QString path = m_dir.filePath(QStringLiteral("cff.pdf"));
    QVERIFY(!pdf::write(pages, path));
    QVERIFY(!QFile::exists(path));
    writePdf(pages, path);
    QVERIFY(pdftext::words(path).contains(QLatin1String("Kas")));
}

// Pages of rows of numbers and texts, enough to fill tens of kilobytes.
PageList TestPdfWriter::listPages(int count)
{
    PageList pages;
    pages.caption = QStringLiteral("Uji Ekspor");
    pages.pageSize = QSize(11906, 16838);
    pages.fonts << FontSpec{QStringLiteral("Tahoma"), 8.25, false, false, false};
    for (int p = 0; p < count; ++p) {
        Page page;
        for (int row = 0; row < 50; ++row) {
            PageItem it;
            it.rect = QRect(1000, 1000 + row * 280, 6000, 220);
            it.text = QStringLiteral("BKK/2004/%1 Iuran normal peserta %2").arg(p * 50 + row).arg((p * 50 + row) * 7919);
            page.items.push_back(it);
        }
        pages.pages.push_back(std::move(page));
    }
    return pages;
}

// A report with no rows and no pages is still a document readers open without a
// complaint: one blank sheet, as Qt's engine writes it.
void TestPdfWriter::reportWithoutPages()
{
    const QString own = m_dir.filePath(QStringLiteral("empty-own.pdf")),
                  qt = m_dir.filePath(QStringLiteral("empty-qt.pdf"));
    QVERIFY(pdf::write(listPages(0), own));
    writeQtPdf(listPages(0), qt);
    QCOMPARE(info(own), info(qt));
    // Every compressed stream is a zlib stream: a reader inflating an empty one
    // fails to draw the page.
    const QString file = QString::fromLatin1(contents(own));
    static const QRegularExpression stream(QStringLiteral(R"(<<([^<>]*)>>\s*stream\r?\n)"));
    static const QRegularExpression length(QStringLiteral(R"(/Length (\d+))"));
    for (auto m = stream.globalMatch(file); m.hasNext();) {
        const auto s = m.next();
        if (!s.captured(1).contains(QLatin1String("/FlateDecode")))
            continue;
        const QByteArray data = file.mid(s.capturedEnd(), length.match(s.captured(1)).captured(1).toInt()).toLatin1();
        QVERIFY2(data.size() >= 2 && (quint8(data[0]) & 0x0f) == 8 && (quint8(data[0]) * 256 + quint8(data[1])) % 31 == 0,
                 qPrintable(s.captured(0)));
    }
    for (const QString &tool : {QStringLiteral("pdftotext"), QStringLiteral("pdftoppm")}) {
        QProcess p;
        p.start(tool, {own, m_dir.filePath(QStringLiteral("empty-out"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    }
}

// A file an export is to replace, with what it held before.
QString TestPdfWriter::oldFile(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray("%PDF-1.4 the export of last month\n").repeated(200));
    return path;
}

QByteArray TestPdfWriter::contents(const QString &path) const
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestPdfWriter::folderWithoutNewFilesIsRefused_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("qtEngine");
    QTest::newRow("no permission") << int(EACCES) << false;
    QTest::newRow("read-only disk") << int(EROFS) << false;
    QTest::newRow("no permission, Qt's engine") << int(EACCES) << true;
}

// A writable file in a folder that takes no new file: nothing is written, and the
// message names the folder.
void TestPdfWriter::folderWithoutNewFilesIsRefused()
{
    QFETCH(int, error);
    QFETCH(bool, qtEngine);
    const QString path = oldFile(QStringLiteral("refused.pdf"));
    const QByteArray before = contents(path);
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    OutputFile::injectFault({error, 0, 0});
    QString message;
    try {
        if (qtEngine)
            writeQtPdf(listPages(3), path);
        else
            pdf::write(listPages(3), path);
    } catch (const ReportError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("folder \"%1\" tidak menerima berkas baru").arg(m_dir.path())),
             qPrintable(message));
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), entries);
}

void TestPdfWriter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("sizeLimit"); // else the disk fills
    QTest::addColumn<bool>("qtEngine");
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk full") << false << false << "disk penuh";
    QTest::newRow("file size limit") << true << false << "berkas melampaui batas ukuran berkas";
    QTest::newRow("disk full, Qt's engine") << false << true << "disk penuh";
}

// A failure half-way leaves the old file as it was and nothing beside it; the
// message names the file and the real cause.
void TestPdfWriter::failedWriteKeepsOldFile()
{
    QFETCH(bool, sizeLimit);
    QFETCH(bool, qtEngine);
    QFETCH(QString, cause);
    const QString path = oldFile(QStringLiteral("replaced.pdf"));
    const QByteArray before = contents(path);
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    rlimit limit{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
    if (sizeLimit) { // the system's own refusal: EFBIG once the file would grow past it
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        small.rlim_cur = 64 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    } else {
        OutputFile::injectFault({0, ENOSPC, 64 * 1024});
    }
    QString message;
    try {
        if (qtEngine)
            writeQtPdf(listPages(200), path);
        else
            pdf::write(listPages(200), path);
    } catch (const ReportError &e) {
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    QVERIFY2(message.contains(path) && message.contains(cause), qPrintable(message));
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), entries);
}

// A folder of its own for the current row, with a subfolder "shared" and the
// symbolic links given as "name>where it points".
QString TestPdfWriter::rowFolder(const QStringList &links)
{
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QDir(folder).mkpath(QStringLiteral("shared"));
    for (const QString &link : links) {
        const QStringList ends = link.split(QLatin1Char('>'));
        if (::symlink(QFile::encodeName(ends[1]).constData(), QFile::encodeName(folder + '/' + ends[0]).constData()))
            return QString();
    }
    return folder;
}

// Every entry of a folder and its "shared" subfolder, hidden ones and links included.
QStringList TestPdfWriter::filesIn(const QString &folder)
{
    QStringList out;
    for (const QString &sub : {QString(), QStringLiteral("shared/")})
        for (const QString &name : QDir(folder + '/' + sub).entryList(QDir::Files | QDir::Hidden | QDir::System))
            out << sub + name;
    out.sort();
    return out;
}

void TestPdfWriter::exportLandsInTheNamedFile_data()
{
    QTest::addColumn<QString>("name");      // as the user picks it
    QTest::addColumn<QStringList>("links"); // "name>where it points", made first
    QTest::addColumn<QString>("file");      // where the report must land
    QTest::addColumn<bool>("old");          // whether that file holds an older export
    const QString longName = QString(247, QLatin1Char('l')) + QStringLiteral(".pdf");
    QTest::newRow("long name") << longName << QStringList() << longName << true;
    QTest::newRow("link into another folder")
        << "report.pdf" << QStringList{"report.pdf>shared/real.pdf"} << "shared/real.pdf" << true;
    QTest::newRow("link to a link") << "report.pdf"
                                    << QStringList{"report.pdf>alias.pdf", "alias.pdf>shared/real.pdf"}
                                    << "shared/real.pdf" << true;
    QTest::newRow("dangling link") << "report.pdf" << QStringList{"report.pdf>shared/new.pdf"} << "shared/new.pdf"
                                   << false;
}

// The report replaces the file the user's name leads to, links stay links, the
// permissions stay, and nothing is left beside either.
void TestPdfWriter::exportLandsInTheNamedFile()
{
    QFETCH(QString, name);
    QFETCH(QStringList, links);
    QFETCH(QString, file);
    QFETCH(bool, old);
    const QString folder = rowFolder(links);
    QVERIFY(!folder.isEmpty());
    const QString target = folder + '/' + file;
    namespace fs = std::filesystem;
    const fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    if (old) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 the export of last month\n");
        f.close();
        fs::permissions(target.toStdString(), permissions);
    }
    QStringList expected = filesIn(folder);
    if (!old) {
        expected << file;
        expected.sort();
    }

    writePdf(listPages(3), folder + '/' + name);

    const QByteArray written = contents(target);
    QVERIFY(written.startsWith("%PDF-") && written.trimmed().endsWith("%%EOF"));
    if (old)
        QVERIFY(fs::status(target.toStdString()).permissions() == permissions);
    QCOMPARE(filesIn(folder), expected);
    for (const QString &link : std::as_const(links)) {
        const QStringList ends = link.split(QLatin1Char('>'));
        QCOMPARE(QString::fromStdString(fs::read_symlink((folder + '/' + ends[0]).toStdString())), ends[1]);
    }
}

void TestPdfWriter::readOnlyTargetIsRefused_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("file");
    QTest::newRow("read-only file") << QStringList() << "report.pdf";
    QTest::newRow("read-only file behind a link") << QStringList{"report.pdf>shared/real.pdf"} << "shared/real.pdf";
}

// A file marked read-only is not replaced, even by a user who could override the
// mark, and the message says why.
void TestPdfWriter::readOnlyTargetIsRefused()
{
    QFETCH(QStringList, links);
    QFETCH(QString, file);
    const QString folder = rowFolder(links);
    QVERIFY(!folder.isEmpty());
    const QString target = folder + '/' + file, path = folder + QStringLiteral("/report.pdf");
    QVERIFY(QFile::copy(oldFile(QStringLiteral("readonly-source.pdf")), target));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = contents(target);
    const QStringList entries = filesIn(folder);
    QString message;
    try {
        writePdf(listPages(3), path);
    } catch (const ReportError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(path) && message.contains(QStringLiteral("tidak ada izin menulis")), qPrintable(message));
    QCOMPARE(contents(target), before);
    QCOMPARE(filesIn(folder), entries);
}

// The message of an export refused or failed, empty when it was written.
QString TestPdfWriter::exportError(const QString &path)
{
    try {
        writePdf(listPages(1), path);
    } catch (const ReportError &e) {
        return e.message();
    }
    return QString();
}

namespace {

constexpr int Me = -1, Root = 0, Other = 65534, Third = 65533;

uid_t uidOf(int who)
{
    return who == Me ? ::geteuid() : uid_t(who);
}

} // namespace

void TestPdfWriter::linkInASharedFolder_data()
{
    // A folder "public" of that mode and owner holds a link "report.pdf" of that
    // owner to a file only its owner may read; the user exports to that link, or
    // to a link of their own to it.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<bool>("throughOwnLink");
    QTest::addColumn<bool>("followed");
    QTest::newRow("planted in root's shared folder") << 01777 << Root << Other << false << false;
    QTest::newRow("planted in a third user's shared folder") << 01777 << Third << Other << false << false;
    QTest::newRow("planted, reached through the user's own link") << 01777 << Root << Other << true << false;
    QTest::newRow("the user's own link") << 01777 << Third << Me << false << true;
    QTest::newRow("the user's own link, reached through another") << 01777 << Third << Me << true << true;
    QTest::newRow("the folder owner's link") << 01777 << Other << Other << false << true;
    QTest::newRow("folder not sticky") << 0777 << Third << Other << false << true;
    QTest::newRow("sticky folder not open to all") << 01775 << Third << Other << false << true;
}

// A link is followed only where the system would follow it: never one that
// another user planted in a shared sticky folder such as /tmp.
void TestPdfWriter::linkInASharedFolder()
{
    QFETCH(int, folderMode);
    QFETCH(int, folderOwner);
    QFETCH(int, linkOwner);
    QFETCH(bool, throughOwnLink);
    QFETCH(bool, followed);
    const QString folder = rowFolder(throughOwnLink ? QStringList{"report.pdf>public/report.pdf"} : QStringList());
    QVERIFY(!folder.isEmpty());
    const QString secret = folder + QStringLiteral("/shared/secret.pdf"), shared = folder + QStringLiteral("/public"),
                  link = shared + QStringLiteral("/report.pdf");
    QVERIFY(QFile::copy(oldFile(QStringLiteral("secret-source.pdf")), secret));
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(link).constData()) == 0);
    const bool given = ::lchown(QFile::encodeName(link).constData(), uidOf(linkOwner), gid_t(-1)) == 0 &&
                       ::chown(QFile::encodeName(shared).constData(), uidOf(folderOwner), gid_t(-1)) == 0;
    if (!given && errno == EPERM)
        QSKIP("Only root can give a link and a folder to other users");
    QVERIFY(given);
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)) == 0);
    const QByteArray before = contents(secret);
    const QStringList entries =
        filesIn(folder) + QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    const QString message = exportError(folder + (throughOwnLink ? "/report.pdf" : "/public/report.pdf"));

    if (followed) {
        QCOMPARE(message, QString());
        QVERIFY(contents(secret).startsWith("%PDF-"));
        return;
    }
    QVERIFY2(message.contains(QStringLiteral("tautan \"%1\" dibuat oleh pengguna lain").arg(link)),
             qPrintable(message));
    QCOMPARE(contents(secret), before);
    QCOMPARE(filesIn(folder) + QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
}

void TestPdfWriter::onlyPermissionBitsAreKept_data()
{
    QTest::addColumn<int>("mode"); // of the file replaced
    QTest::newRow("set-user-id") << 04755;
    QTest::newRow("set-group-id") << 02750;
    QTest::newRow("sticky") << 01644;
    QTest::newRow("all three") << 07600;
}

// The export keeps who may read and write the file, never that it runs as its owner.
void TestPdfWriter::onlyPermissionBitsAreKept()
{
    QFETCH(int, mode);
    const QString path = oldFile(QStringLiteral("mode-%1.pdf").arg(mode, 0, 8));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    writePdf(listPages(1), path);
    struct stat st
    {
    };
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), mode & 0777);
}

void TestPdfWriter::nameOfNoRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");  // made under the export's name
    QTest::addColumn<QString>("named"); // in the message
    QTest::newRow("folder") << "folder"
                            << "sebuah folder";
    QTest::newRow("named pipe") << "pipe"
                                << "sebuah pipa bernama";
    QTest::newRow("socket") << "socket"
                            << "sebuah soket";
    QTest::newRow("device behind a link") << "device"
                                          << "sebuah perangkat";
}

// Only a regular file is replaced: anything else under the name is left as it is.
void TestPdfWriter::nameOfNoRegularFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    // The device is a copy of /dev/null of the row's own: a fault here must not replace the system's.
    const QString folder = rowFolder(kind == "device" ? QStringList{"report.pdf>shared/null"} : QStringList());
    QVERIFY(!folder.isEmpty());
    const QString path = folder + QStringLiteral("/report.pdf");
    const QByteArray name = QFile::encodeName(path);
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "pipe") {
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    } else if (kind == "device") {
        if (::mknod(QFile::encodeName(folder + "/shared/null").constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("Only root can make a device");
    } else if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        ::close(fd);
    }
    struct stat before
    {
    };
    QVERIFY(::stat(name.constData(), &before) == 0);
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    const QString message = exportError(path);

    QVERIFY2(message.contains(QStringLiteral("nama itu milik %1").arg(named)), qPrintable(message));
    struct stat after
    {
    };
    QVERIFY(::stat(name.constData(), &after) == 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
}

QTEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
