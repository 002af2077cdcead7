#include "DrawnFigures.h"

#include "reports/Formats.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "support/TestDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>

using namespace reports;

// Every printed figure is drawn whole: smaller in its own box where it does not fit at
// its size, broken where its groups meet only past the smallest size, never cut.
class TestFigureFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void everyLayout_data();
    void everyLayout();
    void fit_data();
    void fit();
    void lineOnTheBottom_data();
    void lineOnTheBottom();
};

void TestFigureFit::everyLayout_data()
{
    QTest::addColumn<QString>("layout");
    ReportEngine &engine = ReportEngine::instance();
    // The movement reports' layouts come from the ledger, which tests them itself; a
    // layout bound to no command prints no figure.
    for (const LayoutEntry &e : engine.registry().layouts())
        if (!e.source.isEmpty() && !e.command.isEmpty() && drawn::printsFigures(engine.layout(e.name)))
            QTest::newRow(qPrintable(e.name)) << e.name;
}

// The range's ends in every figure, and sums of three of them beyond it.
void TestFigureFit::everyLayout()
{
    QFETCH(QString, layout);
    ReportEngine &engine = ReportEngine::instance();
    const Layout &l = engine.layout(layout);
    const CommandDef *cmd = l.command.isEmpty() ? nullptr : engine.registry().command(l.command);
    for (const qint64 figure : {drawn::Most, drawn::Least}) {
        const PageList pl = drawn::widest(l, cmd, figure);
        const QStringList faults = drawn::faults(pl, l);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        if (const QString dir = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS"); !dir.isEmpty())
            renderPage(pl, 0, 200).save(QStringLiteral("%1/%2-%3.png").arg(dir, layout, figure < 0 ? "least" : "most"));
    }
}

namespace {

// One figure in a box of the given width, right aligned, and a label below it.
Layout oneFigure(int width, const QString &pattern, int locale, const QString &face, bool bold)
{
    const QJsonObject figure{{"field", "jumlah"}, {"x", 0},           {"y", 0},       {"w", width},
                             {"h", 195},          {"align", "right"}, {"face", face}, {"bold", bold},
                             {"format", pattern}, {"locale", locale}};
    const QJsonObject below{{"label", "Bawah"}, {"x", 0}, {"y", 200}, {"w", 2000}, {"h", 195}};
    const QJsonObject l{{"caption", "Uji"},
                        {"width", 4000},
                        {"font", QJsonObject{{"face", "Arial"}, {"size", 8.25}}},
                        {"detail", QJsonObject{{"height", 400}, {"controls", QJsonArray{figure, below}}}}};
    return Layout::fromJson(QJsonDocument(l).toJson(), "rptUjiAngka", "UjiAngka");
}

// The baseline of the first glyph drawn for a text in the box, in the font.
qreal baseline(const FontSpec &font, const QRect &box, const QString &text)
{
    const BoxedText laid =
        BoxedText::layOut(ReportFonts::font(font), QRectF(box), Align::Right, true, text, Qt::LeftToRight);
    return laid.runs.isEmpty() ? -1 : laid.runs.front().positions().front().y();
}

} // namespace

void TestFigureFit::fit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<qlonglong>("figure");
    QTest::addColumn<QString>("drawn"); // "as is", "smaller", "regular" (smaller, in the regular weight) or "broken"
    const QString cents = "#,##0.00;(#,##0.00)", plain = "0,00;(0,00)";
    const QString rupiah = "\"Rp\"#.##0,00;(\"Rp\"#.##0,00)";
    const qlonglong least = drawn::Least, most = drawn::Most;
    QTest::newRow("fits") << 2100 << cents << 1033 << "Arial" << false << least << "as is";
    QTest::newRow("a little wide") << 1700 << cents << 1033 << "Arial" << false << least << "smaller";
    QTest::newRow("much smaller") << 1450 << cents << 1033 << "Arial" << false << most << "smaller";
    QTest::newRow("bold, smaller") << 1500 << plain << 1057 << "Tahoma" << true << least << "smaller";
    QTest::newRow("bold, regular at the smallest size")
        << 1350 << plain << 1057 << "Tahoma" << true << least << "regular";
    QTest::newRow("bold, past the smallest size") << 1000 << cents << 1033 << "Tahoma" << true << least << "broken";
    QTest::newRow("past the smallest size") << 1000 << cents << 1033 << "Arial" << false << least << "broken";
    QTest::newRow("no group marks") << 900 << plain << 1057 << "Arial" << false << least << "broken";
    QTest::newRow("no group marks, positive") << 800 << plain << 1057 << "Arial" << false << most << "broken";
    QTest::newRow("no group marks, in English") << 800 << "0.00;(0.00)" << 1033 << "Arial" << false << most << "broken";
    QTest::newRow("a currency prefix") << 1200 << rupiah << 1057 << "Arial" << false << least << "broken";
}

void TestFigureFit::fit()
{
    QFETCH(int, width);
    QFETCH(QString, pattern);
    QFETCH(int, locale);
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(qlonglong, figure);
    QFETCH(QString, drawn);
    const Layout l = oneFigure(width, pattern, locale, face, bold);
    CommandDef cmd;
    cmd.name = "UjiAngka";
    ResultSet rs;
    rs.columns = {"jumlah"};
    rs.rows.push_back({figure});
    rs.rows.push_back({figure});
    const PageList pl = layOut(l, &rs, &cmd, RenderContext());
    const std::vector<PageItem> &items = pl.pages.at(0).items;
    QCOMPARE(items.size(), size_t(4));
    const PageItem &it = items[0], &label = items[1], &next = items[2];
    QVERIFY2(drawn::faults(pl, it).isEmpty(), qPrintable(drawn::faults(pl, it).join('\n')));

    const Control &c = l.section(SectionKind::Detail).controls[0];
    const FontSpec &font = pl.fonts.value(it.font);
    QCOMPARE(font.face, c.font.face);
    QCOMPARE(font.bold, c.font.bold && drawn != "regular");
    const QRect box = c.rect.translated(l.left, l.top);
    QCOMPARE(it.rect.left(), box.left());
    QCOMPARE(it.rect.width(), box.width());
    const QStringList lines = drawn::lines(pl, it);
    if (drawn != "broken") {
        QCOMPARE(drawn != "as is", font.size < c.font.size);
        if (drawn == "regular")
            QCOMPARE(font.size, ReportFonts::FigureFloor);
        // The largest size that fits: a quarter point more, or the bold at the smallest size, does not.
        if (drawn != "as is") {
            FontSpec larger = font;
            larger.size = drawn == "regular" ? ReportFonts::FigureFloor : font.size + 0.25;
            larger.bold = c.font.bold;
            const BoxedText laid =
                BoxedText::layOut(ReportFonts::font(larger), QRectF(box), Align::Right, true, it.text, Qt::LeftToRight);
            QVERIFY(laid.lines > 1 || laid.clipped);
        }
        QCOMPARE(lines, QStringList{it.text});
        // Smaller in its own box, on the baseline it has at its own size: the row's.
        QCOMPARE(it.rect.bottom(), box.bottom());
        const qreal own = baseline(c.font, box, it.text), drawnAt = baseline(font, it.rect, it.text);
        QVERIFY2(qAbs(drawnAt - own) <= 0.5, qPrintable(QStringLiteral("%1 against %2").arg(drawnAt).arg(own)));
        // Aligned as before: the last glyph ends at the box's right edge.
        const QGlyphRun last = drawn::laidOut(pl, it).runs.constLast();
        const qreal end = last.positions().constLast().x() +
                          last.rawFont().advancesForGlyphIndexes(last.glyphIndexes()).constLast().x();
        QVERIFY2(qAbs(end - (it.rect.x() + it.rect.width())) < 0.01, qPrintable(QString::number(end)));
        QCOMPARE(next.rect.y(), it.rect.y() + 400); // nothing moved
        return;
    }
    QCOMPARE(it.rect.topLeft(), box.topLeft());
    QVERIFY(it.has(PageItem::Figure));
    QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
    QVERIFY2(lines.first().startsWith("(") == (figure < 0), qPrintable(lines.join('|')));
    QVERIFY2(lines.last().endsWith(")") == (figure < 0), qPrintable(lines.join('|')));
    // Every line but the last ends at a group mark of the figure's language.
    const QChar mark = locale == Formats::Indonesian ? u'.' : u',';
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines[i].endsWith(mark), qPrintable(lines.join('|')));
    // The row grew by what the lines need, and what lies below moved with it.
    const int grown = it.rect.height() - c.rect.height();
    QVERIFY(grown > 0);
    QCOMPARE(label.rect.y(), l.top + 200 + grown);
    QCOMPARE(next.rect.y(), l.top + 400 + grown);
}

// A text whose last line in its box ends exactly on the box's bottom is cut when more lines
// follow: they are not drawn. A figure taken for one its box holds would lose its digits.
void TestFigureFit::lineOnTheBottom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("figure");
    QTest::addColumn<int>("lines"); // the box holds these exactly
    const QString least = "(922,337,203,685,477.58)";
    QTest::newRow("a figure, one line") << least << true << 1;
    QTest::newRow("a figure, two lines") << least << true << 2;
    QTest::newRow("words, one line") << "Kas dan setara kas pada awal tahun" << false << 1;
    QTest::newRow("words, two lines") << "Kas dan setara kas pada awal tahun" << false << 2;
}

void TestFigureFit::lineOnTheBottom()
{
    QFETCH(QString, text);
    QFETCH(bool, figure);
    QFETCH(int, lines);
    const QFont font = ReportFonts::font(FontSpec());
    const auto layOut = [&](qreal height) {
        return BoxedText::layOut(font, QRectF(0, 0, 600, height), Align::Right, true, text, Qt::LeftToRight, false,
                                 figure);
    };
    const BoxedText whole = layOut(1e9);
    QVERIFY2(whole.lines > lines && !whole.clipped, qPrintable(QString::number(whole.lines)));
    QVERIFY(!layOut(whole.height).clipped);
    // Lines start on whole twips, each below the last by the face's leading.
    const QFontMetricsF fm(font);
    qreal bottom = -fm.leading();
    for (int n = 0; n < lines; ++n)
        bottom = std::ceil(bottom + fm.leading()) + fm.ascent() + fm.descent();
    const BoxedText cut = layOut(bottom);
    QCOMPARE(cut.lines, lines);
    QCOMPARE(cut.height, bottom);
    QVERIFY(cut.clipped);
}

QTEST_MAIN(TestFigureFit)
#include "tst_figurefit.moc"
