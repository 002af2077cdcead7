/*
 * Checks that money on screen is never cut: each data row opens a window over rows that hold a
 * given amount, then measures every money label, the last two columns of every grid and a fixed
 * set of amount boxes. Text widths come from each widget's font metrics and are compared with the
 * room the widget gives its text, as worked out by the room overloads. Each place is checked both
 * with what it shows now and with the widest possible amount, so a wide enough window passes
 * whatever the data. The fill helpers must run before the window is created, since the window
 * reads its rows when it opens.
 */
#include "app/Registry.h"
#include "db/Database.h"
#include "db/Money.h"
#include "shell/SystemSettings.h"
#include "support/MessageRecorder.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/Display.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QtTest>
#include <limits>
#include <memory>

// An amount on screen is always whole: at a window's default size the widest amount
// fits every label, grid cell and box that shows money.
class TestMoneyDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        ui::timing().pleaseWaitMs = 0;
        registerAllWindows();
    }
    void amountsShowWhole_data();
    void amountsShowWhole();
};

namespace {

// Fifteen whole digits and two decimals, a large but ordinary amount.
const QString Issue = "123456789012345.99";

// The widest text an amount can have on screen.
QString widest()
{
    // min() + 1 is the most negative raw value whose negation still fits in a qint64, so it gives
    // the longest digit string with a sign in front.
    return ui::money(Money::fromRaw(std::numeric_limits<qint64>::min() + 1));
}

// The room a label gives its text.
int room(const QLabel *l)
{
    // The margin is taken off both sides of the contents rectangle.
    return l->contentsRect().width() - 2 * l->margin();
}

// The room a line edit gives its text, as it paints it.
int room(QLineEdit *e)
{
    // The option is built as the line edit builds it for painting, so the contents rectangle
    // matches what it really draws in.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    return r.width() - 4;
}

// The room a grid cell gives its text, counting only what the viewport shows.
int room(QTableView *g, int column)
{
    // The focus frame margin plus one is kept clear on each side of the cell.
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    const int left = g->columnViewportPosition(column);
    // A column that runs past the viewport's right edge counts only up to that edge, so a column
    // scrolled partly out of view fails.
    const int right = qMin(left + g->columnWidth(column), g->viewport()->width());
    return right - left - 2 * margin;
}

void verifyFits(int textWidth, int room, const QString &what)
{
    // A failure returns only from this helper; the message names the place and both widths in
    // pixels.
    QVERIFY2(textWidth <= room, qPrintable(QString("%1: text %2 px, room %3 px").arg(what).arg(textWidth).arg(room)));
}

void fillJournal(Database &db, const QString &amount)
{
    // The fixed settings give the "KM" prefix and the 2004 year that the journal number below is
    // built from.
    SetupValues v;
    v.kasMasuk = "KM";
    v.tahunAwal = "2004";
    SystemSettings::setFixed(v);
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, diterimadari, keterangan, posting) "
            "VALUES ('KM/2004/01/001', '2004-01-05', 'PT Bentarsa Sejahtera', 'Penerimaan iuran Januari 2004', 0)");
    // The same amount is put on the debit line and on the credit line, so the journal balances.
    const auto m = Sql::money(*Money::parse(amount));
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet) VALUES ('KM/2004/01/001', '1.1.11.001', ?)", {m});
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, kredit) VALUES ('KM/2004/01/001', '4.1.10.001', ?)",
            {m});
    // Both accounts the lines use are added to the chart.
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1.11.001', 'Kas Besar', 'Debet'), "
            "('4.1.10.001', 'Iuran Normal Pemberi Kerja', 'Kredit')");
}

void fillBalances(Database &db, const QString &amount)
{
    // Six accounts, each carrying the amount on the side its standarsaldo names and null on the
    // other side.
    const QList<QStringList> rows{{"1.1.1.000", "Kas", "Debet"},
                                  {"1.1.2.000", "Bank BNI", "Debet"},
                                  {"1.3.31.001", "Deposito Berjangka pada Bank Pemerintah", "Debet"},
                                  {"1.3.34.003", "Piutang Iuran Normal", "Debet"},
                                  {"2.1.10.001", "Utang Manfaat Pensiun Jatuh Tempo", "Kredit"},
                                  {"3.1.1.000", "Aktiva Bersih Awal Tahun", "Kredit"}};
    for (const QStringList &r : rows)
        db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, "
                "saldokredit) VALUES (?, ?, ?, 'Riil', 'Aktif', ?, ?)",
                {r[0], r[1], r[2], r[2] == "Debet" ? Sql::money(*Money::parse(amount)) : Sql::nullInt(),
                 r[2] == "Kredit" ? Sql::money(*Money::parse(amount)) : Sql::nullInt()});
    // One account gets a small amount and another the most negative raw amount, so the grid mixes
    // a short value, the row's amount and the widest value at once.
    db.exec("UPDATE SALDOAWAL2004 SET saldodebet = ? WHERE nomorakun = '1.1.2.000'", {Sql::money(Money::fromUnits(1250))});
    db.exec("UPDATE SALDOAWAL2004 SET saldokredit = ? WHERE nomorakun = '3.1.1.000'",
            {Sql::money(Money::fromRaw(std::numeric_limits<qint64>::min() + 1))});
}

} // namespace

void TestMoneyDisplay::amountsShowWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("amount"); // stored in the window's rows
    QTest::addColumn<QString>("shot");   // screenshot file, or empty
    QTest::newRow("journal window") << "KasMasuk" << Issue << "journal-kasmasuk-large.png";
    // The digits of this amount are those of the largest qint64, so it is the largest amount the
    // type can hold.
    QTest::newRow("journal window, largest") << "KasMasuk" << "922337203685477.5807" << "";
    QTest::newRow("line dialog") << "TransaksiKasMasuk" << Issue << "";
    QTest::newRow("balance editor") << "SaldoAwal2004" << Issue << "SaldoAwal2004.png";
    QTest::newRow("balance editor, largest") << "SaldoAwal2004" << "922337203685477.5807" << "";
}

void TestMoneyDisplay::amountsShowWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, amount);
    QFETCH(QString, shot);
    TestDb t;
    Database &db = t.db();
    fillJournal(db, amount);
    fillBalances(db, amount);
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    QVERIFY(w);
    // An empty name means no screenshot is taken for that row.
    if (!shot.isEmpty())
        saveScreenshot(*w, shot);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Opening the window over these rows must show no message.
    QCOMPARE(rec.count(), 0);

    // Every label, cell and box that shows money, with what it shows now and the widest amount.
    for (QLabel *l : w->findChildren<QLabel *>(QRegularExpression("^lblJumlah"))) {
        // An empty label would pass the width check without showing anything, so it must show the
        // amount.
        QVERIFY(!l->text().isEmpty());
        verifyFits(l->fontMetrics().horizontalAdvance(l->text()), room(l), l->objectName() + " " + l->text());
        verifyFits(l->fontMetrics().horizontalAdvance(widest()), room(l), l->objectName() + " widest");
    }
    for (QTableView *g : w->findChildren<QTableView *>()) {
        // The last two columns are taken to be Debet and Kredit; every cell there is measured, and
        // then the widest amount.
        const int first = g->model()->columnCount() - 2; // Debet, Kredit
        for (int c = first; c < first + 2; ++c) {
            for (int r = 0; r < g->model()->rowCount(); ++r) {
                const QString text = g->model()->index(r, c).data().toString();
                verifyFits(g->fontMetrics().horizontalAdvance(text), room(g, c), QString("cell %1,%2 %3").arg(r).arg(c).arg(text));
            }
            verifyFits(g->fontMetrics().horizontalAdvance(widest()), room(g, c), QString("column %1 widest").arg(c));
        }
    }
    for (const char *name : {"txtJumlah", "txtUSD", "txtKurs", "txtSaldoDebet", "txtSaldoKredit"}) {
        auto *box = w->findChild<QLineEdit *>(name);
        // Each window has only some of these boxes; absent ones are skipped.
        if (!box)
            continue;
        // The most a user can type: the box's length in nines (15 at most in every amount box).
        const QString largest(qMin(box->maxLength(), 15), QLatin1Char('9'));
        verifyFits(box->fontMetrics().horizontalAdvance(largest), room(box), QString(name) + " typed");
        if (QString(name) == "txtSaldoDebet") // the first row's amount, whole
            QCOMPARE(Money::parse(box->text()), Money::parse(amount));
        if (QString(name).startsWith("txtSaldo")) {
            // The balance boxes may also show the most negative stored value from fillBalances, so
            // its plain text must fit too.
            const QString stored = Money::fromRaw(std::numeric_limits<qint64>::min() + 1).toPlainString();
            verifyFits(box->fontMetrics().horizontalAdvance(stored), room(box), QString(name) + " stored");
        }
    }
}

QTEST_MAIN(TestMoneyDisplay)
#include "tst_moneydisplay.moc"
