#include "DrawnTexts.h"

#include "reports/Formats.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace reports;

// What was typed or the books hold is printed whole on the vouchers and journal prints: the
// field and its band grow, what lies below moves down by the growth, over pages if need be.
class TestTypedTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void longestTexts_data();
    void longestTexts();
    void belowMovesByGrowth_data() { longestTexts_data(); }
    void belowMovesByGrowth();
    void grownAtPageBottom_data() { longestTexts_data(); }
    void grownAtPageBottom();
    void headerKeepsFirstLine_data();
    void headerKeepsFirstLine();
    void smallBookPages_data();
    void smallBookPages();
    void labelsWhole_data() { longestTexts_data(); }
    void labelsWhole();
};

namespace {

// How a text fills its column up to the longest it may be.
enum class Style { Short, Words, Wide, Unbroken, Lines };

const QString terbilang = QStringLiteral("sembilan ratus delapan puluh tujuh miliar enam ratus lima puluh empat juta "
                                         "tiga ratus dua puluh satu ribu");

// The longest text a column takes: the entry windows' limits (200 for a description, 100 for
// the amount in words, 50 for a counter-party), the import's checks (200, 50, account names
// 80), and the columns (numbers 50).
int longest(const QString &column)
{
    if (column == "keterangan")
        return 200;
    if (column == "terbilang")
        return 100;
    if (column == "namaakun")
        return 80;
    return 50;
}

// A column's text begins with its own tag, so no column's text begins another's.
QString filled(const QString &column, Style style, int row)
{
    const QString tag = column.toUpper() + QString::number(row);
    QString t;
    switch (style) {
    case Style::Short:
        return tag;
    case Style::Words:
        if (column == "terbilang")
            return terbilang.left(longest(column));
        for (t = tag + ' '; t.size() < longest(column);)
            t += terbilang + ' ';
        break;
    case Style::Wide:
        for (t = tag + ' '; t.size() < longest(column);)
            t += "WMWMWMW ";
        break;
    case Style::Unbroken:
        t = tag + QString(longest(column), u'W');
        break;
    case Style::Lines:
        // Typed with Enter in the memorial windows, or taken in by the import.
        if (column != "keterangan")
            return filled(column, Style::Wide, row);
        for (t = tag; t.size() < longest(column);)
            t += "\nW";
        break;
    }
    return t.left(longest(column));
}

bool isText(const Control &c)
{
    return c.kind == ControlKind::Field && !drawn::isFigure(c);
}

// groups journals (or one voucher) of lines lines each, every text column filled in the
// style, figures at Rp 987,654,321,098.76, dates at the longest month.
ResultSet rowsFor(const Layout &l, const CommandDef &cmd, Style style, int groups, int lines)
{
    ResultSet rs;
    QSet<QString> detail;
    for (const Section &s : l.sections)
        for (const Control &c : s.controls)
            if ((c.kind == ControlKind::Field || c.kind == ControlKind::Sum) && !rs.columns.contains(c.column)) {
                rs.columns << c.column;
                if (&s == &l.section(SectionKind::Detail))
                    detail.insert(c.column);
            }
    for (const QString &g : cmd.groupBy)
        if (!rs.columns.contains(g.toLower()))
            rs.columns << g.toLower();
    const auto value = [&](const QString &column, int group, int line) -> QVariant {
        for (const Section &s : l.sections)
            for (const Control &c : s.controls)
                if (c.column == column && drawn::isFigure(c))
                    return qlonglong(9876543210987600);
        if (column.startsWith("tanggal"))
            return QStringLiteral("2004-09-30");
        if (column == "posting")
            return 0;
        return filled(column, style, detail.contains(column) ? line : group);
    };
    for (int g = 0; g < groups; ++g)
        for (int i = 0; i < lines; ++i) {
            QVariantList row;
            for (const QString &c : std::as_const(rs.columns))
                row << value(c, g, i);
            rs.rows.push_back(row);
        }
    rs.groups = groupRows(rs, cmd.groupBy);
    return rs;
}

PageList print(const Layout &l, const ResultSet &rs, const CommandDef &cmd)
{
    RenderContext ctx;
    ctx.title = QStringLiteral("Periode: 1 September 2004 - 30 September 2004");
    ctx.printedAt = QDateTime(QDate(2004, 10, 1), QTime(9, 15, 7));
    return layOut(l, &rs, &cmd, ctx);
}

// The faults of every text field's text in every row.
QStringList faults(const PageList &pl, const Layout &l, const ResultSet &rs)
{
    QStringList out;
    for (const Section &s : l.sections)
        for (const Control &c : s.controls) {
            if (!isText(c))
                continue;
            const int column = rs.column(c.column);
            QStringList texts;
            for (const QVariantList &row : rs.rows)
                texts << Formats::value(row[column], c.format, c.money);
            texts.removeDuplicates();
            for (const QString &t : std::as_const(texts))
                for (const QString &f : drawn::textFaults(pl, l, t))
                    out << c.column + ": " + f;
        }
    return out;
}

struct Printed
{
    const Layout &layout;
    const CommandDef &command;
};

Printed printed(const QString &name)
{
    ReportEngine &engine = ReportEngine::instance();
    const Layout &l = engine.layout(name);
    return {l, *engine.registry().command(l.command)};
}

} // namespace

void TestTypedTexts::longestTexts_data()
{
    QTest::addColumn<QString>("layout");
    for (const char *kind : {"KasMasuk", "KasKeluar", "BankMasuk", "BankKeluar", "Memorial"})
        QTest::newRow(kind) << QStringLiteral("rptVoucher") + kind;
    for (const char *kind : {"KasMasuk", "KasKeluar", "BankMasuk", "BankKeluar", "Memorial", "Penyesuaian"})
        QTest::newRow(qPrintable(QStringLiteral("Jurnal") + kind)) << QStringLiteral("rptJurnal") + kind;
}

// Every character of the longest texts drawn, inside its box and the page's body.
void TestTypedTexts::longestTexts()
{
    QFETCH(QString, layout);
    const auto [l, cmd] = printed(layout);
    for (const Style style : {Style::Words, Style::Wide, Style::Unbroken, Style::Lines}) {
        const ResultSet rs = rowsFor(l, cmd, style, 2, 3);
        const PageList pl = print(l, rs, cmd);
        const QStringList found = faults(pl, l, rs);
        QVERIFY2(found.isEmpty(), qPrintable(QString("style %1:\n").arg(int(style)) + found.join('\n')));
        if (const QString dir = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS"); !dir.isEmpty())
            for (int p = 0; p < pl.pageCount(); ++p)
                renderPage(pl, p, 110).save(QString("%1/%2-%3-%4.png").arg(dir, layout).arg(int(style)).arg(p + 1));
    }
}

// Against the same print with one-line texts: each text grown by what its lines need, and
// every item below a grown text moved down by the growth of all grown above it; rules and
// boxes reaching past a grown text's bottom stretched by it.
void TestTypedTexts::belowMovesByGrowth()
{
    QFETCH(QString, layout);
    const auto [l, cmd] = printed(layout);
    const ResultSet shortRows = rowsFor(l, cmd, Style::Short, 1, 3), longRows = rowsFor(l, cmd, Style::Words, 1, 3);
    const PageList before = print(l, shortRows, cmd), after = print(l, longRows, cmd);
    QCOMPARE(after.pageCount(), 1);
    const QStringList found = faults(after, l, longRows);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    const std::vector<PageItem> &was = before.pages[0].items, &is = after.pages[0].items;
    QCOMPARE(is.size(), was.size());

    std::map<int, std::pair<int, int>> rows; // top: (bottom, growth) of the grown texts there
    for (size_t i = 0; i < is.size(); ++i)
        if (const int growth = is[i].rect.height() - was[i].rect.height(); is[i].kind == PageItem::Text && growth) {
            auto &[bottom, most] = rows[was[i].rect.y()];
            bottom = std::max(bottom, was[i].rect.bottom() + 1);
            most = std::max(most, growth);
        }
    QVERIFY(rows.size() >= 3);
    const auto down = [&](int y) {
        int d = 0;
        for (const auto &[top, row] : rows)
            d += row.first <= y ? row.second : 0;
        return d;
    };
    for (size_t i = 0; i < is.size(); ++i) {
        const QRect w = was[i].rect;
        if (w.y() >= drawn::bodyBottom(before, l))
            continue; // the page footer keeps its place
        const QString what = QString("item %1 \"%2\"").arg(i).arg(is[i].text.left(30));
        QVERIFY2(is[i].rect.y() == w.y() + down(w.y()), qPrintable(what));
        if (is[i].kind != PageItem::Text)
            QVERIFY2(is[i].rect.bottom() == w.bottom() + down(w.bottom() + 1), qPrintable(what));
    }
}

// A band that grows where the page is nearly full moves whole to the next page; one no
// page holds goes on over the next ones.
void TestTypedTexts::grownAtPageBottom()
{
    QFETCH(QString, layout);
    const auto [l, cmd] = printed(layout);
    const bool voucher = layout.startsWith("rptVoucher");
    int pages = 0;
    for (int n = 1; pages < 3; ++n) {
        const ResultSet rs = rowsFor(l, cmd, Style::Wide, voucher ? 1 : n, voucher ? n : 2);
        const PageList pl = print(l, rs, cmd);
        const QStringList found = faults(pl, l, rs);
        QVERIFY2(found.isEmpty(), qPrintable(QString("%1 rows:\n").arg(n) + found.join('\n')));
        pages = pl.pageCount();
    }
}

void TestTypedTexts::headerKeepsFirstLine_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("printedLines");
    for (const char *kind : {"KasMasuk", "KasKeluar", "BankMasuk", "BankKeluar", "Memorial", "Penyesuaian"}) {
        const QString layout = QStringLiteral("rptJurnal") + kind;
        QTest::newRow(qPrintable(layout + " name")) << layout << "namaakun" << 2;
        QTest::newRow(qPrintable(layout + " number")) << layout << "nomorakun" << 5;
    }
}

// Journals whose every line has an ordinary 80-character account name or a 50-character
// account number, the print moved down a little at a time so that each journal's header lands
// at every height near a page's bottom: no header ends a page, each prints on the page of its
// first line.
void TestTypedTexts::headerKeepsFirstLine()
{
    QFETCH(QString, layout);
    QFETCH(QString, column);
    QFETCH(int, printedLines);
    const auto [printedLayout, cmd] = printed(layout);
    ResultSet rs = rowsFor(printedLayout, cmd, Style::Short, 12, 3);
    const QString name =
        QStringLiteral("Pendapatan Investasi Deposito Berjangka pada Bank Pembangunan Daerah Jawa Tengah");
    QCOMPARE(name.size(), 80);
    const int number = rs.column("nomorakun"), filledIn = rs.column(column), nomor = rs.column("nomorjurnal");
    // Each line is found by its account number, unique in the print.
    const auto numberOf = [](size_t row) {
        QString n = QString::number(row);
        while (n.size() < 50)
            n += QStringLiteral(".11.110.0001");
        return n.left(50);
    };
    for (size_t r = 0; r < rs.rows.size(); ++r) {
        rs.rows[r][number] = column == "nomorakun" ? numberOf(r) : QString::number(r);
        if (column == "namaakun")
            rs.rows[r][filledIn] = name;
    }

    for (int shift = 0; shift < 2000; shift += 15) {
        Layout l = printedLayout;
        l.top += shift;
        const PageList pl = print(l, rs, cmd);
        QVERIFY(pl.pageCount() > 1);
        // The page of an item of the text, and the item.
        const auto find = [&](const QString &text) -> std::pair<int, const PageItem *> {
            for (int p = 0; p < pl.pageCount(); ++p)
                for (const PageItem &it : pl.pages[size_t(p)].items)
                    if (it.kind == PageItem::Text && it.text == text)
                        return {p, &it};
            return {-1, nullptr};
        };
        for (const Group &g : rs.groups) {
            const size_t row = size_t(g.rows.front());
            const auto [headerPage, header] = find(rs.rows[row][nomor].toString());
            const auto [linePage, line] = find(rs.rows[row][number].toString());
            QVERIFY(header && line);
            // The line's tall text, drawn on the lines the case names.
            const PageItem *tall = line;
            if (column == "namaakun") {
                const std::vector<PageItem> &items = pl.pages[size_t(linePage)].items;
                tall = std::find_if(line, items.data() + items.size(),
                                    [&](const PageItem &it) { return it.text == name; });
            }
            QCOMPARE(drawn::textLines(pl, *tall).size(), printedLines);
            QVERIFY2(headerPage == linePage, qPrintable(QString("moved down %1: %2 on page %3, its first line on %4")
                                                            .arg(shift)
                                                            .arg(header->text)
                                                            .arg(headerPage + 1)
                                                            .arg(linePage + 1)));
        }
    }
}

void TestTypedTexts::smallBookPages_data()
{
    QTest::addColumn<QString>("layout");
    for (const char *kind : {"KasMasuk", "KasKeluar", "BankMasuk", "BankKeluar", "Memorial", "Penyesuaian"})
        QTest::newRow(kind) << QStringLiteral("rptJurnal") + kind;
}

// Books whose every line prints on one line keep the pages they print on, among them one a
// header keeping more than its first line would print on a page more.
void TestTypedTexts::smallBookPages()
{
    QFETCH(QString, layout);
    const auto [l, cmd] = printed(layout);
    struct Book
    {
        int journals, lines, pages;
    };
    for (const Book b : {Book{1, 1, 1}, Book{9, 1, 2}, Book{7, 2, 2}, Book{40, 2, 6}, Book{11, 3, 2}, Book{10, 4, 3}}) {
        const PageList pl = print(l, rowsFor(l, cmd, Style::Short, b.journals, b.lines), cmd);
        QVERIFY2(
            pl.pageCount() == b.pages,
            qPrintable(QString("%1 journals of %2 lines: %3 pages").arg(b.journals).arg(b.lines).arg(pl.pageCount())));
    }
}

// Every label of a layout's own drawn whole where it prints: all its characters, in order,
// inside its box, on one line where the box holds one.
void TestTypedTexts::labelsWhole()
{
    QFETCH(QString, layout);
    const auto [l, cmd] = printed(layout);
    const PageList pl = print(l, rowsFor(l, cmd, Style::Short, 1, 1), cmd);
    QStringList found;
    for (const Section &s : l.sections)
        for (const Control &c : s.controls) {
            if (c.kind != ControlKind::Label || c.caption.startsWith(u'%'))
                continue;
            const bool oneLine = c.rect.height() < 2 * ReportFonts::textHeight(c.font, c.rect.width(), "X");
            int printedAt = 0;
            for (const PageItem &it : pl.pages[0].items) {
                if (it.kind != PageItem::Text || it.text != c.caption || it.rect.size() != c.rect.size())
                    continue;
                ++printedAt;
                found << drawn::textFaults(pl, it);
                if (const QStringList lines = drawn::textLines(pl, it); oneLine && lines.size() != 1)
                    found << QString("\"%1\" drawn on %2 lines: %3")
                                 .arg(c.caption)
                                 .arg(lines.size())
                                 .arg(lines.join('|'));
                for (const PageItem &other : pl.pages[0].items)
                    if (&other != &it && other.kind == PageItem::Text && !other.text.isEmpty() &&
                        other.rect.intersects(it.rect))
                        found << QString("\"%1\" drawn over \"%2\"").arg(other.text.left(40), c.caption);
            }
            if (printedAt == 0)
                found << QString("\"%1\" not printed").arg(c.caption);
        }
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_MAIN(TestTypedTexts)
#include "tst_typedtexts.moc"
