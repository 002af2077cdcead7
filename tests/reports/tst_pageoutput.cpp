/*
 * Builds one movements report and checks it against reference text files twice: once as a dump of
 * every laid-out page item, compared exactly, and once as the words read back from a PDF written
 * from those pages, compared within 0.01. movements() loads a JSON layout template, adds one
 * header control, generates rows for three accounts, groups them and lays them out.
 * compareWithReference either overwrites the reference file or diffs against it, depending on the
 * environment variable. Each test slot calls movements() anew, and m_dir from initTestCase holds
 * the PDF unless a snapshot folder is named.
 */
#include "PdfText.h"
#include "reports/Layout.h"
#include "reports/PagePainter.h"
#include "reports/Renderer.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

// The pages of a small movements report, as laid out and as written to PDF, against
// reference files: a faster renderer must place every item and every word where the
// plain one did. TIRASOL_WRITE_REFERENCE=1 rewrites the files from the code as it is.
class TestPageOutput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pageListMatchesReference();
    void pdfWordsMatchReference();

private:
    static PageList movements();
    static QString dump(const PageList &pl);
    // Only the exact value 1 rewrites the references; unset, 0 or any other number compares.
    static bool writeReference() { return qEnvironmentVariableIntValue("TIRASOL_WRITE_REFERENCE") == 1; }
    static void compareWithReference(const QString &actual, const QString &file, double tolerance);
    QTemporaryDir m_dir;
};

void TestPageOutput::initTestCase()
{
    isolateTestEnvironment();
    QVERIFY(m_dir.isValid());
}

// Three accounts over five pages, with the descriptions a renderer may take a short
// cut on and the ones it must not: wrapped, too long for one line and unbreakable,
// padded with spaces, broken by a new line, with an ampersand, empty.
PageList TestPageOutput::movements()
{
    QFile f(QStringLiteral(":/reports/layouts/MutasiBukuBesar.template.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("movements layout missing");
    Layout layout = Layout::fromJson(f.readAll(), QStringLiteral("rptUjiMutasi"), QStringLiteral("UjiMutasi_Grouping"));
    // Faces the template does not use: underlined, on a coloured background, centred.
    Control extra;
    extra.caption = QStringLiteral("Garis Bawah & Latar");
    extra.rect = QRect(1800, 1170, 5953, 195);
    extra.align = Align::Center;
    extra.font.face = QStringLiteral("Times New Roman");
    extra.font.underline = true;
    extra.background = QColor(0xE0, 0xE0, 0xE0);
    layout.section(SectionKind::ReportHeader).controls << extra;

    CommandDef cmd;
    cmd.name = QStringLiteral("UjiMutasi_Grouping");
    cmd.detail = QStringLiteral("UjiMutasi");
    cmd.groupBy = {QStringLiteral("nomorakun"), QStringLiteral("namaakun"), QStringLiteral("saldoawal")};

    // Static so the result set passed to layOut by pointer outlives this call; reassigned first so
    // a second call starts empty instead of appending to the first call's rows.
    static ResultSet rs;
    rs = ResultSet();
    rs.columns = {"nomorakun",  "namaakun", "saldoawal", "tanggal", "nomorjurnal",
                  "keterangan", "debet",    "kredit",    "saldo"};
    const QStringList descriptions{
        QStringLiteral("Iuran normal"),
        QStringLiteral("Pembayaran manfaat pensiun bulanan kepada peserta dan pihak yang berhak menerima"),
        QStringLiteral("Pembayaranmanfaatpensiunbulanankepadapeserta"),
        QStringLiteral("  Bunga deposito  "),
        QStringLiteral("Baris satu\nbaris dua"),
        QStringLiteral("Kas & Bank"),
        QString(),
        QStringLiteral("Tab\tdi tengah"),
    };
    const QList<QStringList> accounts{{"1.1.11.000", "Kas dan Bank"},
                                      {"4.1.1.001", "Iuran Normal Pemberi Kerja"},
                                      {"5.1.1.001", "Beban Gaji Karyawan yang namanya panjang sekali"}};
    int n = 0;
    for (int a = 0; a < accounts.size(); ++a) {
        // The opening balance is -1234567890 for the first account, 0 for the second and
        // +1234567890 for the third, and the same value fills the saldoawal column.
        qint64 saldo = (a - 1) * 1234567890LL;
        // 40, 150 and 40 rows, so n runs from 0 to 229 across all accounts.
        const int rows = a == 1 ? 150 : 40;
        for (int i = 0; i < rows; ++i, ++n) {
            // Every third row of an account (i = 0, 3, 6, …) is a credit and the rest are debits;
            // for example n = 1 gives debet 98765431, and n = 3 gives kredit 37037031.
            const qint64 debet = i % 3 == 0 ? 0 : qint64(n) * 98765431LL % 9999999999LL;
            const qint64 kredit = i % 3 == 0 ? qint64(n) * 12345677LL % 999999999LL : 0;
            saldo += debet - kredit;
            // Descriptions cycle by n % 8, so n = 6 gets the empty string; the journal number pads
            // n to four digits, e.g. i = 7, n = 7 gives BKK/2004/8/0007.
            rs.rows.push_back({accounts[a][0], accounts[a][1], QVariant((a - 1) * 1234567890LL),
                               QDate(2004, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate),
                               QStringLiteral("BKK/2004/%1/%2").arg(1 + i % 12).arg(n, 4, 10, QLatin1Char('0')),
                               descriptions[n % descriptions.size()], QVariant(debet), QVariant(kredit),
                               QVariant(saldo)});
        }
    }
    rs.groups = groupRows(rs, cmd.groupBy);
    RenderContext ctx;
    ctx.title = QStringLiteral("Periode 1 Januari 2004 s/d 31 Desember 2004");
    // A fixed print time keeps the printed header stable against the reference files.
    ctx.printedAt = QDateTime(QDate(2005, 2, 3), QTime(9, 15, 7));
    return layOut(layout, &rs, &cmd, ctx);
}

QString TestPageOutput::dump(const PageList &pl)
{
    QString out;
    QTextStream s(&out);
    s << "size " << pl.pageSize.width() << ' ' << pl.pageSize.height() << " pages " << pl.pageCount() << '\n';
    for (int p = 0; p < pl.pageCount(); ++p) {
        s << "page " << p + 1 << '\n';
        // One line per item: kind, rect, alignment, flags, font index, fill in hex, and text with
        // new lines escaped so a multi-line text cannot split the record.
        for (const PageItem &it : pl.pages[size_t(p)].items)
            s << int(it.kind) << ' ' << it.rect.x() << ' ' << it.rect.y() << ' ' << it.rect.width() << ' '
              << it.rect.height() << ' ' << int(it.align) << ' ' << int(it.flags) << ' ' << it.font << ' ' << Qt::hex
              << it.fill << Qt::dec << " [" << QString(it.text).replace('\n', "\\n") << "]\n";
    }
    return out;
}

// Compares line by line; numbers may differ by the tolerance (rounding in the PDF's text).
void TestPageOutput::compareWithReference(const QString &actual, const QString &name, double tolerance)
{
    // The reference lives in the source tree, so a rewrite changes the checked-in file directly.
    const QString path = QStringLiteral(QT_TESTCASE_SOURCEDIR "/reference/") + name;
    // In rewrite mode the test writes and returns without comparing, so it passes whatever the
    // code produces.
    if (writeReference()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    const QString difference = pdftext::difference(actual, QString::fromUtf8(in.readAll()), tolerance);
    QVERIFY2(difference.isEmpty(), qPrintable(name + ' ' + difference));
}

void TestPageOutput::pageListMatchesReference()
{
    const PageList pl = movements();
    QCOMPARE(pl.pageCount(), 5);
    // Tolerance 0: the dump holds integer coordinates that must match exactly.
    compareWithReference(dump(pl), QStringLiteral("movements-pages.txt"), 0);
}

void TestPageOutput::pdfWordsMatchReference()
{
    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    // A named snapshot folder keeps the PDF after the run; the temporary folder is removed with
    // m_dir.
    const QString pdf = (snapshots.isEmpty() ? m_dir.path() : snapshots) + QStringLiteral("/movements.pdf");
    writePdf(movements(), pdf);
    const QString words = pdftext::words(pdf);
    // An empty result is taken as the text extractor being absent rather than a blank report.
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF back");
    compareWithReference(words, QStringLiteral("movements-words.txt"), 0.01);
}

QTEST_MAIN(TestPageOutput)
#include "tst_pageoutput.moc"
