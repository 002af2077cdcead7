#include "DrawnFigures.h"

#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "support/TestDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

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
Layout oneFigure(int width, const QString &pattern, int locale)
{
    const QJsonObject figure{{"field", "jumlah"}, {"x", 0},          {"y", 0},
                             {"w", width},        {"h", 195},        {"align", "right"},
                             {"format", pattern}, {"locale", locale}};
    const QJsonObject below{{"label", "Bawah"}, {"x", 0}, {"y", 200}, {"w", 2000}, {"h", 195}};
    const QJsonObject l{{"caption", "Uji"},
                        {"width", 4000},
                        {"font", QJsonObject{{"face", "Arial"}, {"size", 8.25}}},
                        {"detail", QJsonObject{{"height", 400}, {"controls", QJsonArray{figure, below}}}}};
    return Layout::fromJson(QJsonDocument(l).toJson(), "rptUjiAngka", "UjiAngka");
}

} // namespace

void TestFigureFit::fit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("locale");
    QTest::addColumn<qlonglong>("figure");
    QTest::addColumn<QString>("drawn"); // "as is", "smaller" or "broken"
    const QString cents = "#,##0.00;(#,##0.00)";
    QTest::newRow("fits") << 2100 << cents << 1033 << qlonglong(drawn::Least) << "as is";
    QTest::newRow("a little wide") << 1700 << cents << 1033 << qlonglong(drawn::Least) << "smaller";
    QTest::newRow("much smaller") << 1450 << cents << 1033 << qlonglong(drawn::Most) << "smaller";
    QTest::newRow("past the smallest size") << 1000 << cents << 1033 << qlonglong(drawn::Least) << "broken";
    QTest::newRow("no group marks") << 900 << "0,00;(0,00)" << 1057 << qlonglong(drawn::Least) << "broken";
    QTest::newRow("a currency prefix") << 1200 << "\"Rp\"#.##0,00;(\"Rp\"#.##0,00)" << 1057 << qlonglong(drawn::Least)
                                       << "broken";
}

void TestFigureFit::fit()
{
    QFETCH(int, width);
    QFETCH(QString, pattern);
    QFETCH(int, locale);
    QFETCH(qlonglong, figure);
    QFETCH(QString, drawn);
    const Layout l = oneFigure(width, pattern, locale);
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
    QCOMPARE(font.bold, c.font.bold);
    QCOMPARE(it.rect.topLeft(), QPoint(l.left + c.rect.x(), l.top + c.rect.y()));
    QCOMPARE(it.rect.width(), c.rect.width());
    const QStringList lines = drawn::lines(pl, it);
    QCOMPARE(lines.join(QString()), it.text);
    if (drawn != "broken") {
        QCOMPARE(drawn == "smaller", font.size < c.font.size);
        QCOMPARE(it.rect.height(), c.rect.height());
        QCOMPARE(lines.size(), 1);
        // Aligned as before: the last glyph ends at the box's right edge.
        const QGlyphRun last = drawn::laidOut(pl, it).runs.constLast();
        const qreal end = last.positions().constLast().x() +
                          last.rawFont().advancesForGlyphIndexes(last.glyphIndexes()).constLast().x();
        QVERIFY2(qAbs(end - (it.rect.x() + it.rect.width())) < 0.01, qPrintable(QString::number(end)));
        QCOMPARE(next.rect.y(), it.rect.y() + 400); // nothing moved
        return;
    }
    QVERIFY(it.has(PageItem::Figure));
    QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
    QVERIFY2(lines.first().startsWith("(") && lines.last().endsWith(")"), qPrintable(lines.join('|')));
    // The row grew by what the lines need, and what lies below moved with it.
    const int grown = it.rect.height() - c.rect.height();
    QVERIFY(grown > 0);
    QCOMPARE(label.rect.y(), l.top + 200 + grown);
    QCOMPARE(next.rect.y(), l.top + 400 + grown);
}

QTEST_MAIN(TestFigureFit)
#include "tst_figurefit.moc"
