#include "ledger/LedgerFixture.h"
#include "ledger/ui/LedgerWindows.h"
#include "reports/ReportFonts.h"
#include "reports/WideCount.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"
#include "ui/Reports.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <limits>
#include <memory>

using namespace lx;

// The ledger reports run from their windows on books whose every amount is in range
// while their totals are not: each total is the exact sum of the rows printed above it.
class TestWideTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { ui::setReportHandler({}); }
    void balanceTotals_data();
    void balanceTotals();
    void movementFooters_data();
    void movementFooters();
    void smallestBalance();

private:
    // Runs the window as a user would; the pages its report laid out.
    static void run(const QString &window, const QDate &from, const QDate &to, const QString &account,
                    reports::PageList *pages);
    struct Printed
    {
        wide::Pattern pattern;
        QStringList texts;
    };
    // The texts each sum of the layout's footers printed, in page order.
    static QList<Printed> sums(const reports::PageList &pl);
};

namespace {

constexpr const char *Half = "500000000000000"; // 500 trillion: in range, twice over not

// Accounts 1 Kas (D), 2 Modal (K), 3 Bank (D), 4 Utang (K) without opening balances.
void chart(Database &db)
{
    named(db, "1", "Debet", "0", "Kas");
    named(db, "2", "Kredit", "0", "Modal");
    named(db, "3", "Debet", "0", "Bank");
    named(db, "4", "Kredit", "0", "Utang");
}

// The exact sum of a column; nothing when every row is NULL (the report prints an empty sum).
std::optional<__int128> columnSum(Database &db, const QString &table, const QString &column,
                                  const QString &account = {})
{
    std::optional<__int128> total;
    const QString where = account.isEmpty() ? QString() : QStringLiteral(" WHERE nomorakun = ?");
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2%3").arg(column, table, where),
                          account.isEmpty() ? QVariantList() : QVariantList{account});
    while (q.next())
        if (const auto m = Sql::toMoney(q.value(0)))
            total = total.value_or(0) + m->raw();
    return total;
}

// Whether a printed sum shows the exact one, rounded to its pattern's decimals.
bool shows(const QString &text, const wide::Pattern &p, const std::optional<__int128> &exact)
{
    if (!exact)
        return text.isEmpty();
    return wide::read(text, p) == wide::rounded(*exact, p);
}

} // namespace

void TestWideTotals::initTestCase()
{
    isolateTestEnvironment();
    registerLedgerWindows();
}

void TestWideTotals::run(const QString &window, const QDate &from, const QDate &to, const QString &account,
                         reports::PageList *pages)
{
    int prepared = 0;
    // Laid out where the application does it: inside the run, over its work table.
    ui::setReportHandler([](QWidget *, const QString &, const QVariantList &) {},
                         [&](const QString &layout, const QVariantList &params) {
                             *pages = reports::ReportEngine::instance().prepare(layout, params);
                             ++prepared;
                             return ui::PreparedReport{layout, params, [](QWidget *) {}};
                         });
    MessageRecorder messages;
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    w->show();
    if (auto *date = w->findChild<QDateEdit *>("DTTanggal")) {
        date->setDate(to);
    } else {
        w->findChild<QDateEdit *>("DTDari")->setDate(from);
        w->findChild<QDateEdit *>("DTSampai")->setDate(to);
    }
    if (auto *nomor = w->findChild<QLineEdit *>("txtNomorAkun"))
        QTest::keyClicks(nomor, account);
    QTest::mouseClick(w->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    QVERIFY2(messages.count() == 0, qPrintable(messages.lastText()));
    QCOMPARE(prepared, 1);
}

QList<TestWideTotals::Printed> TestWideTotals::sums(const reports::PageList &pl)
{
    const reports::Layout &l = reports::ReportEngine::instance().layout(pl.layout);
    QList<Printed> out;
    // A sum shares its column with the detail's field and a heading, and a sum its box does not
    // hold is drawn smaller, in the regular weight, or broken onto lines its footer grows to
    // hold: its footer is found as the run of items the section's controls put on the page.
    const auto itemKind = [](reports::ControlKind k) {
        switch (k) {
        case reports::ControlKind::Line:
            return reports::PageItem::Line;
        case reports::ControlKind::Box:
            return reports::PageItem::Box;
        case reports::ControlKind::Image:
            return reports::PageItem::Image;
        default:
            return reports::PageItem::Text;
        }
    };
    // The sum's face at any size; in the regular weight only at the smallest size.
    const auto sameFace = [](reports::FontSpec drawn, const reports::FontSpec &own) {
        if (drawn.size == reports::ReportFonts::FigureFloor)
            drawn.bold = own.bold;
        drawn.size = own.size;
        return drawn == own;
    };
    for (auto s : {reports::SectionKind::GroupFooter, reports::SectionKind::ReportFooter}) {
        const QList<reports::Control> &controls = l.section(s).controls;
        const qsizetype first = out.size();
        QList<qsizetype> sumsAt;
        for (qsizetype j = 0; j < controls.size(); ++j)
            if (controls[j].kind == reports::ControlKind::Sum) {
                const reports::Control &c = controls[j];
                const QList<wide::Pattern> all = wide::layoutPatterns();
                const auto p = std::find_if(all.begin(), all.end(), [&](const wide::Pattern &p) {
                    return p.text == c.format.pattern && p.locale == c.format.locale;
                });
                if (p == all.end())
                    qFatal("a pattern the test does not read: %s", qPrintable(c.format.pattern));
                out << Printed{*p, {}};
                sumsAt << j;
            }
        if (sumsAt.isEmpty())
            continue;
        for (const reports::Page &page : pl.pages) {
            const std::vector<reports::PageItem> &items = page.items;
            for (size_t k = 0; k + size_t(controls.size()) <= items.size(); ++k) {
                bool footer = true;
                for (qsizetype j = 0; footer && j < controls.size(); ++j) {
                    const reports::PageItem &it = items[k + size_t(j)];
                    footer = it.kind == itemKind(controls[j].kind) && it.rect.x() == l.left + controls[j].rect.x() &&
                             it.rect.width() == controls[j].rect.width() &&
                             (controls[j].kind != reports::ControlKind::Sum ||
                              sameFace(pl.fonts.value(it.font), controls[j].font));
                }
                if (!footer)
                    continue;
                for (qsizetype i = 0; i < sumsAt.size(); ++i)
                    out[first + i].texts << items[k + size_t(sumsAt[i])].text;
                k += size_t(controls.size()) - 1;
            }
        }
    }
    return out;
}

void TestWideTotals::balanceTotals_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns"); // in the order the footer sums them
    QTest::newRow("trial balance") << "CetakNeracaSaldo"
                                   << "NERACASALDO" << QStringList{"saldodebet", "saldokredit"};
    QTest::newRow("worksheet") << "CetakNeracaLajur"
                               << "NERACALAJUR" << QStringList{"awaldebet",    "awalkredit", "mutasidebet",
                                                               "mutasikredit", "saldodebet", "saldokredit"};
}

void TestWideTotals::balanceTotals()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestDb t;
    Database &db = t.db();
    chart(db);
    entry(db, "Memorial", "UM/1", QDate(2004, 6, 1), "1", "2", Half, "Setoran modal");
    entry(db, "Memorial", "UM/2", QDate(2004, 6, 2), "3", "4", Half, "Pinjaman");
    Posting::postUpTo(db, 2004, 12);

    reports::PageList pl;
    run(window, QDate(), QDate(2004, 12, 31), QString(), &pl);
    if (QTest::currentTestFailed())
        return;
    const QList<Printed> printed = sums(pl);
    QCOMPARE(printed.size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const std::optional<__int128> exact = columnSum(db, table, columns[i]);
        QCOMPARE(printed[i].texts.size(), 1);
        QVERIFY2(
            shows(printed[i].texts[0], printed[i].pattern, exact),
            qPrintable(QString("%1: %2 for %3").arg(columns[i], printed[i].texts[0], wide::toText(exact.value_or(0)))));
    }
    // The book's own figure, beyond what one amount holds.
    QCOMPARE(printed.last().texts, QStringList{"1,000,000,000,000,000.00"});
}

void TestWideTotals::movementFooters_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("account");
    QTest::newRow("every account") << "CetakMutasi"
                                   << "";
    QTest::newRow("one account") << "CetakMutasiPerAkun"
                                 << "1";
}

void TestWideTotals::movementFooters()
{
    QFETCH(QString, window);
    QFETCH(QString, account);
    TestDb t;
    Database &db = t.db();
    chart(db);
    entry(db, "Memorial", "UM/1", QDate(2004, 6, 1), "1", "2", Half, "Pertama");
    entry(db, "Memorial", "UM/2", QDate(2004, 6, 2), "2", "1", Half, "Kembali");
    entry(db, "Memorial", "UM/3", QDate(2004, 6, 3), "1", "2", Half, "Lagi");
    Posting::postUpTo(db, 2004, 12);

    reports::PageList pl;
    run(window, QDate(2004, 1, 1), QDate(2004, 12, 31), account, &pl);
    if (QTest::currentTestFailed())
        return;
    const QList<Printed> printed = sums(pl); // the debit footer, then the credit footer
    QCOMPARE(printed.size(), 2);
    // Each account's footers: the sums of its lines, as the work table holds them.
    const QStringList accounts = account.isEmpty() ? QStringList{"1", "2"} : QStringList{account};
    for (int side = 0; side < 2; ++side) {
        QCOMPARE(printed[side].texts.size(), accounts.size());
        for (int i = 0; i < accounts.size(); ++i) {
            const auto exact = columnSum(db, "LAPORANBUKUBESAR", side == 0 ? "debet" : "kredit", accounts[i]);
            QVERIFY2(shows(printed[side].texts[i], printed[side].pattern, exact),
                     qPrintable(QString("%1 for %2").arg(printed[side].texts[i], wide::toText(exact.value_or(0)))));
        }
    }
    QCOMPARE(printed[0].texts.first(), QString("1000000000000000,00")); // Kas: two debits
}

// A balance at the range's smallest value prints with one sign.
void TestWideTotals::smallestBalance()
{
    TestDb t;
    Database &db = t.db();
    named(db, "1", "Debet", "-500000000000000", "Kas");
    named(db, "2", "Kredit", "0", "Modal");
    entry(db, "Memorial", "UM/1", QDate(2004, 6, 1), "2", "1", "422337203685477.5808", "Penarikan");
    Posting::postUpTo(db, 2004, 12);
    QCOMPARE(Sql::toMoney(db.scalar("SELECT saldo FROM SALDOAWAL2004 WHERE nomorakun = '1'"))->raw(),
             std::numeric_limits<qint64>::min());

    reports::PageList pl;
    run("CetakMutasiPerAkun", QDate(2004, 1, 1), QDate(2004, 12, 31), "1", &pl);
    if (QTest::currentTestFailed())
        return;
    const QStringList all = texts(pl);
    QVERIFY2(all.contains("-922337203685477,58"), qPrintable(all.join(" / ")));
    for (const QString &s : all)
        QVERIFY2(!s.contains("--") && !s.contains(",-"), qPrintable(s));
}

QTEST_MAIN(TestWideTotals)
#include "tst_widetotals.moc"
