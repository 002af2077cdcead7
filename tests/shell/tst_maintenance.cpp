/*
 * Exercises database maintenance and its parts, each case on a fresh test database. The parts are
 * cleaning the journal and voucher line tables, renumbering the chart of accounts and the yearly
 * balance tables, scanning journal lines for unregistered accounts, and reloading the chart from a
 * chosen year's balances. Cases either call the modMaintenance functions directly or drive the
 * DatabaseMaintenance and FrmLoadDatabase windows through their process handlers. A
 * MessageRecorder catches every message box those handlers show. injectFailure makes inserts into
 * one table fail, to check that a failed step leaves that table as it was. In queryRows output,
 * cells are joined with "|" and "-" stands for NULL.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "shell/Maintenance.h"
#include "shell/MissingAccounts.h"
#include "shell/ui/DatabaseMaintenance.h"
#include "shell/ui/FrmLoadDatabase.h"
#include "shell/ui/MaintenanceWindows.h"
#include "support/InjectedFailure.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

// Database maintenance, line-table cleaning, the missing-account scan and the chart reload.
class TestMaintenance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void journalLinesCleaned();
    void voucherLinesCleaned();
    void headerlessLinesOfEveryKind_data();
    void headerlessLinesOfEveryKind();
    void chartAndBalancesRenumbered();
    void maintenanceRunsTwentySteps();
    void failedStepLeavesTableIntact();
    void scanTakesEmptyAndNullAccounts();
    void reloadChartFromYear();
    void reloadWithoutYearSaysSo();
    void failedReloadKeepsChart();
    void windowsAreRegistered();
};

namespace {

// Money parameter from a decimal string. It is stored as a count scaled by 10000, so "1500000.25"
// reads back as 15000002500.
QVariant m(const char *amount)
{
    return Sql::money(*Money::parse(QString::fromLatin1(amount)));
}

// Typed NULL parameter, used for every empty amount.
QVariant null()
{
    return Sql::nullInt();
}

// Inserts one account row into the chart or into a balance table. The name is always "Akun " plus
// the number, and both amounts default to NULL.
void account(Database &db, const QString &table, const QString &nomor, const QVariant &debet = null(),
             const QVariant &saldo = null())
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, "
                           "saldo) VALUES (?, ?, 'Debet', 'Riil', 'Aktif', ?, ?)")
                .arg(table),
            {nomor, "Akun " + nomor, debet, saldo});
}

// Makes every insert into the table fail: a fault after the table was emptied.
const QString DetailCols = "nomorakun, debet, kredit, debetUS, kreditUS, saldo, saldoUS, dolar, kurs";

} // namespace

void TestMaintenance::journalLinesCleaned()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal) VALUES ('KM/2004/01/002', '2004-01-05'), "
            "('KM/2004/01/001', '2004-01-02')");
    const QString insert = "INSERT INTO DETAILKASMASUK (nomorjurnal, " + DetailCols + ") VALUES (?,?,?,?,?,?,?,?,?,?)";
    // One fully filled line, with a negative saldo, so every amount can be seen to survive the
    // rewrite in scaled form.
    db.exec(insert, {"KM/2004/01/002", "1.1.1.001", m("1500000.25"), null(), m("10"), null(), m("-3.5"), m("1"),
                     m("100"), m("15000")});
    // No header KM/2004/01/009 exists, so this line is the orphan.
    db.exec(insert, {"KM/2004/01/009", "1.1.1.001", m("5"), null(), null(), null(), null(), null(), null(), null()});
    db.exec(insert, {"KM/2004/01/001", "1.1.1.002", null(), null(), null(), null(), null(), null(), null(), null()});
    db.exec(insert, {"KM/2004/01/001", "1.1.1.003", m("0"), null(), null(), null(), null(), null(), null(), null()});
    // A line of another kind's table is not this table's business.
    db.exec("INSERT INTO DETAILKASKELUAR (nomorjurnal, nomorakun) VALUES ('KK/2004/01/001', '1.1.1.001')");

    // Kind 0 is the kind whose line table is DETAILKASMASUK, as the checks below show; only that
    // table is cleaned.
    modMaintenance::RapikanDetailJurnal(db, JournalKinds::all().at(0));

    // The orphan and the line without amounts are gone; 0 is an amount; the rest is
    // unchanged and written back in number order.
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, " + DetailCols + " FROM DETAILKASMASUK"),
             QStringList({"KM/2004/01/001|1.1.1.003|0|-|-|-|-|-|-|-",
                          "KM/2004/01/002|1.1.1.001|15000002500|-|100000|-|-35000|10000|1000000|150000000"}));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILKASKELUAR").toInt(), 1);
}

void TestMaintenance::voucherLinesCleaned()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO VOUCHERKASMASUK (nomorvoucher) VALUES ('KM/2004/2/1'), ('KM/2004/10/1')");
    const QString insert =
        "INSERT INTO DETAILVOUCHERKASMASUK (nomorvoucher, nomorakun, debet, kredit) VALUES (?,?,?,?)";
    db.exec(insert, {"KM/2004/2/1", "1.1.1.001", null(), null()});
    // KM/2004/7/7 has no header, so this line is removed.
    db.exec(insert, {"KM/2004/7/7", "1.1.1.001", m("5"), null()});
    db.exec(insert, {"KM/2004/10/1", "1.1.1.002", null(), m("12.5")});

    // The returned list is empty for this data, even though an orphan is removed.
    QCOMPARE(modMaintenance::RapikanDetailVoucher(db, VoucherKinds::all().at(0)), QStringList());

    // Month 10 comes before month 2 in number order; a voucher line without amounts stays.
    QCOMPARE(queryRows(db, "SELECT nomorvoucher, nomorakun, debet, kredit FROM DETAILVOUCHERKASMASUK"),
             QStringList({"KM/2004/10/1|1.1.1.002|-|125000", "KM/2004/2/1|1.1.1.001|-|-"}));
}

void TestMaintenance::headerlessLinesOfEveryKind_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("number");
    // One data row per journal and voucher kind, named after its line table, so a kind missing
    // from the maintenance steps fails under its own name.
    for (const JournalTables &k : JournalKinds::all() + VoucherKinds::all())
        QTest::newRow(qPrintable(k.lines)) << k.header << k.lines << k.number;
}

void TestMaintenance::headerlessLinesOfEveryKind()
{
    QFETCH(QString, header);
    QFETCH(QString, lines);
    QFETCH(QString, number);
    TestDb t;
    Database &db = t.db();
    // Only X/2004/1 gets a header; the X/2004/2 line is the orphan the run must remove.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('X/2004/1')").arg(header, number));
    for (const char *n : {"X/2004/1", "X/2004/2"})
        db.exec(QStringLiteral("INSERT INTO %1 (%2, nomorakun, debet) VALUES (?, '1.1', 50000)").arg(lines, number),
                {QString::fromLatin1(n)});

    // The whole run, so a kind left out of its steps keeps the line of an entry never saved.
    MessageRecorder rec;
    DatabaseMaintenance w;
    w.cmdProses_Click();
    // No message at all means the run ended without an error box.
    QCOMPARE(rec.count(), 0);
    QCOMPARE(queryRows(db, QStringLiteral("SELECT %1, nomorakun, debet FROM %2").arg(number, lines)),
             QStringList{"X/2004/1|1.1|50000"});
}

void TestMaintenance::chartAndBalancesRenumbered()
{
    TestDb t;
    Database &db = t.db();
    for (const char *nomor : {"1.1.2.000", "2.1.01.001", "1.1.11.000", "9.9.99.999", "1.1.1.000"})
        account(db, "TABELAKUN", nomor, m("10"), m("20"));
    db.exec("DELETE FROM TABELAKUN WHERE nomorakun = '9.9.99.999'");
    for (const char *nomor : {"3.1.01.001", "1.2.01.001"})
        account(db, "SALDOAWAL2001", nomor, m("7"), m("8"));
    // Sets the remaining balance columns, so the expected rows below show which of them survive
    // ReorgSaldo.
    db.exec("UPDATE SALDOAWAL2001 SET tempsaldo = 1, saldoawal = 20000, saldokredit = 30000");

    // ReorgTabelAkun rewrites the chart in account-number order, numbered from 1. ReorgSaldo does
    // the same for one balance table but keeps its amounts, so m("7") reads back as 70000.
    modMaintenance::ReorgTabelAkun(db);
    modMaintenance::ReorgSaldo(db, "SALDOAWAL2001");

    // Account order is byte order; the chart's amounts come back empty.
    QCOMPARE(queryRows(db, "SELECT nomorurut, nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, saldo "
                      "FROM TABELAKUN ORDER BY nomorurut"),
             QStringList({"1|1.1.1.000|Akun 1.1.1.000|Debet|Riil|Aktif|-|-",
                          "2|1.1.11.000|Akun 1.1.11.000|Debet|Riil|Aktif|-|-",
                          "3|1.1.2.000|Akun 1.1.2.000|Debet|Riil|Aktif|-|-",
                          "4|2.1.01.001|Akun 2.1.01.001|Debet|Riil|Aktif|-|-"}));
    // The scratch balance is not copied: it falls back to its default.
    QCOMPARE(queryRows(db, "SELECT nomorurut, nomorakun, saldodebet, saldokredit, saldoawal, saldo, tempsaldo "
                      "FROM SALDOAWAL2001 ORDER BY nomorurut"),
             QStringList({"1|1.2.01.001|70000|30000|20000|80000|0", "2|3.1.01.001|70000|30000|20000|80000|0"}));
    // The numbering goes on from the last number, not from before the rewrite.
    account(db, "TABELAKUN", "5.0.00.000");
    // Five rows were inserted before the rewrite, so a numbering left alone would give 6. Getting
    // 5 shows it goes on from the four kept rows.
    QCOMPARE(db.scalar("SELECT nomorurut FROM TABELAKUN WHERE nomorakun = '5.0.00.000'").toInt(), 5);
    account(db, "SALDOAWAL2001", "5.0.00.000");
    // The balance table kept two rows, so the next number is 3.
    QCOMPARE(db.scalar("SELECT nomorurut FROM SALDOAWAL2001 WHERE nomorakun = '5.0.00.000'").toInt(), 3);
}

void TestMaintenance::maintenanceRunsTwentySteps()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    QStringList order;
    // The step list comes straight from modMaintenance. It runs the chart, then the eight balance
    // tables from SALDOAKHIR2000 to SALDOAWAL2004, then the six journal and five voucher line
    // tables: twenty steps in all.
    for (const modMaintenance::Langkah &step : modMaintenance::langkahMaintenance())
        order << step.tabel;
    QCOMPARE(order, (QStringList{"TABELAKUN",
                                 "SALDOAKHIR2000",
                                 "SALDOAWAL2001",
                                 "SALDOAKHIR2001",
                                 "SALDOAWAL2002",
                                 "SALDOAKHIR2002",
                                 "SALDOAWAL2003",
                                 "SALDOAKHIR2003",
                                 "SALDOAWAL2004",
                                 "DETAILKASMASUK",
                                 "DETAILKASKELUAR",
                                 "DETAILBANKMASUK",
                                 "DETAILBANKKELUAR",
                                 "DETAILJURNALMEMORIAL",
                                 "DETAILJURNALPENYESUAIAN",
                                 "DETAILVOUCHERKASMASUK",
                                 "DETAILVOUCHERKASKELUAR",
                                 "DETAILVOUCHERBANKMASUK",
                                 "DETAILVOUCHERBANKKELUAR",
                                 "DETAILVOUCHERMEMORIAL"}));
    account(db, "TABELAKUN", "2.0.00.000", m("1"));
    account(db, "TABELAKUN", "1.0.00.000", m("1"));
    account(db, "SALDOAKHIR2004", "1.0.00.000", m("1")); // not a maintenance table
    // Lines without any header in both tables, so each must be gone after the run.
    db.exec("INSERT INTO DETAILJURNALPENYESUAIAN (nomorjurnal) VALUES ('JP/2004/1')");
    db.exec("INSERT INTO DETAILVOUCHERMEMORIAL (nomorvoucher) VALUES ('UM/2004/1')");

    {
        DatabaseMaintenance w;
        auto *action = w.findChild<QLabel *>("lblAction");
        auto *bar = w.findChild<QProgressBar *>("ProgressBar");
        QCOMPARE(action->text(), QString());
        QTest::mouseClick(w.findChild<QPushButton *>("cmdProses"), Qt::LeftButton);
        QCOMPARE(rec.count(), 0);
        QCOMPARE(action->text(), QString("100% completed"));
        // The bar counts finished steps, so a full run ends at 20.
        QCOMPARE(bar->value(), 20);
        QVERIFY(w.findChild<QPushButton *>("cmdProses")->isEnabled());
        QCOMPARE(db.scalar("SELECT nomorurut FROM TABELAKUN WHERE nomorakun = '1.0.00.000'").toInt(), 1);
        QVERIFY(db.scalar("SELECT saldodebet FROM TABELAKUN WHERE nomorakun = '1.0.00.000'").isNull());
        QVERIFY(!db.scalar("SELECT saldodebet FROM SALDOAKHIR2004").isNull());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILJURNALPENYESUAIAN").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILVOUCHERMEMORIAL").toInt(), 0);

        // The same window refuses a second run and changes nothing.
        db.exec("INSERT INTO DETAILJURNALPENYESUAIAN (nomorjurnal) VALUES ('JP/2004/2')");
        w.cmdProses_Click();
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, QString("Anda tidak perlu mengorganisasi database lagi"));
        QCOMPARE(rec.last().title, QString("Database Maintenance"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILJURNALPENYESUAIAN").toInt(), 1);
    }
    // A window opened afresh runs again.
    DatabaseMaintenance again;
    // The completed-run flag lives in the window, not the database, so a new window removes the
    // orphan added above without showing a new message.
    again.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILJURNALPENYESUAIAN").toInt(), 0);
}

void TestMaintenance::failedStepLeavesTableIntact()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    account(db, "TABELAKUN", "2.0.00.000");
    account(db, "TABELAKUN", "1.0.00.000");
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal) VALUES ('KM/1')");
    // Three lines: a kept one, an orphan (there is no KM/9 header) and one without an amount, so
    // the retry can show both removals.
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet) VALUES ('KM/1', 'a', 5), ('KM/9', 'b', 6), "
            "('KM/1', 'c', NULL)");
    const QStringList before = queryRows(db, "SELECT nomorjurnal, nomorakun, debet FROM DETAILKASMASUK ORDER BY nomorakun");
    // Every insert into DETAILKASMASUK now fails with the given message; the table is expected
    // unchanged afterwards.
    injectFailure(db, QStringLiteral("INSERT"), QStringLiteral("DETAILKASMASUK"), {}, QStringLiteral("disk penuh"));

    DatabaseMaintenance w;
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, QString("Database Maintenance"));
    // Steps count from 1, so DETAILKASMASUK is step 10 of the list checked in the previous case.
    QVERIFY2(rec.last().text.startsWith("Database Maintenance gagal pada langkah 10 (DETAILKASMASUK)"),
             qPrintable(rec.last().text));
    QVERIFY(rec.last().text.contains("disk penuh"));
    // The steps before stay done; the failed table is as it was, orphan included.
    QCOMPARE(w.findChild<QLabel *>("lblAction")->text(), QString("45% completed"));
    QCOMPARE(db.scalar("SELECT nomorakun FROM TABELAKUN WHERE nomorurut = 1").toString(), QString("1.0.00.000"));
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, nomorakun, debet FROM DETAILKASMASUK ORDER BY nomorakun"), before);
    // The button comes back after a failure, and a failed run does not mark the window as done, so
    // this same window may run again.
    QVERIFY(w.findChild<QPushButton *>("cmdProses")->isEnabled());

    // Nothing was left behind to block the next run.
    removeInjectedFailure(db, QStringLiteral("DETAILKASMASUK"));
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(w.findChild<QLabel *>("lblAction")->text(), QString("100% completed"));
    // Only line a remains: the orphan KM/9 and the amountless line c are gone.
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, nomorakun FROM DETAILKASMASUK"), QStringList({"KM/1|a"}));
}

void TestMaintenance::scanTakesEmptyAndNullAccounts()
{
    TestDb t;
    Database &db = t.db();
    account(db, "TABELAKUN", "1.1.1.000");
    const QString insert = "INSERT INTO DETAILJURNALMEMORIAL (nomorjurnal, nomorakun, debet) VALUES (?, ?, 1)";
    db.exec(insert, {"UM/2004/1", Sql::nullText()});
    db.exec(insert, {"UM/2004/2", ""});
    db.exec(insert, {"UM/2004/3", "1.1.1.000"});
    // The journal number carries year 2003, so the 2004 scan passes this line over.
    db.exec(insert, {"UM/2003/4", Sql::nullText()});

    modMaintenance::CariAkunTidakTerdaftar(db, 2004);
    // A second scan adds no duplicates, and the NULL and the empty account stay apart in the
    // result as "-" and "".
    modMaintenance::CariAkunTidakTerdaftar(db, 2004);
    QCOMPARE(queryRows(db, "SELECT nomor_jurnal, nomor_akun FROM IMPORTAKUN ORDER BY nomor_jurnal"),
             QStringList({"UM/2004/1|-", "UM/2004/2|"}));
}

void TestMaintenance::reloadChartFromYear()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    account(db, "TABELAKUN", "9.9.99.999");
    for (const char *nomor : {"2.1.01.001", "1.1.11.000", "1.1.2.000"})
        account(db, "SALDOAWAL2003", nomor, m("10.5"), m("-4"));
    db.exec("UPDATE SALDOAWAL2003 SET saldokredit = 30000, saldoawal = 75000, tempsaldo = 1");
    // A row in another year's table, which must not reach the chart.
    account(db, "SALDOAWAL2002", "8.8.88.888");

    FrmLoadDatabase w;
    auto *year = w.findChild<QComboBox *>("cbTahun");
    // No year is preselected and five are offered. Index 2 picks SALDOAWAL2003, where the data was
    // put, just as index 0 picks SALDOAWAL2001 in failedReloadKeepsChart.
    QCOMPARE(year->currentIndex(), -1);
    QCOMPARE(year->count(), 5);
    year->setCurrentIndex(2);
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Process completed"));
    QCOMPARE(rec.last().title, QString("Load Database"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const QString cols = "nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, saldokredit, saldo, "
                         "saldoawal";
    QCOMPARE(queryRows(db, "SELECT nomorurut, " + cols + " FROM TABELAKUN ORDER BY nomorurut"),
             QStringList({"1|1.1.11.000|Akun 1.1.11.000|Debet|Riil|Aktif|105000|30000|-40000|75000",
                          "2|1.1.2.000|Akun 1.1.2.000|Debet|Riil|Aktif|105000|30000|-40000|75000",
                          "3|2.1.01.001|Akun 2.1.01.001|Debet|Riil|Aktif|105000|30000|-40000|75000"}));

    // A row added by hand afterwards follows the copied ones.
    account(db, "TABELAKUN", "1.0.00.000");
    // Numbering goes on after the three copied rows.
    QCOMPARE(db.scalar("SELECT nomorurut FROM TABELAKUN WHERE nomorakun = '1.0.00.000'").toInt(), 4);
}

void TestMaintenance::reloadWithoutYearSaysSo()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    account(db, "TABELAKUN", "9.9.99.999");
    FrmLoadDatabase w;
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    // With no year chosen, the dialog is not accepted and the chart keeps its single row.
    QCOMPARE(rec.last().text, QString("Tahun tidak boleh kosong"));
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(w.result(), 0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM TABELAKUN").toInt(), 1);
}

void TestMaintenance::failedReloadKeepsChart()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    account(db, "TABELAKUN", "9.9.99.999");
    account(db, "SALDOAWAL2001", "1.0.00.000");
    // Inserts into the chart now fail, so nothing from SALDOAWAL2001 can be copied in.
    injectFailure(db, QStringLiteral("INSERT"), QStringLiteral("TABELAKUN"), {}, QStringLiteral("disk penuh"));
    FrmLoadDatabase w;
    w.findChild<QComboBox *>("cbTahun")->setCurrentIndex(0);
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, QString("Load Database"));
    QVERIFY(rec.last().text.contains("disk penuh"));
    QCOMPARE(w.result(), 0);
    // The old chart is still there after the failed reload, and the dialog is not accepted.
    QCOMPARE(queryRows(db, "SELECT nomorakun FROM TABELAKUN"), QStringList({"9.9.99.999"}));
}

void TestMaintenance::windowsAreRegistered()
{
    // Clearing first means only what registerMaintenanceWindows adds can be found.
    ui::clearWindows();
    registerMaintenanceWindows();
    for (const char *name : {"DatabaseMaintenance", "frmLoadDatabase"}) {
        // Builds each window by its registered name; the new window's object name must match that
        // name.
        std::unique_ptr<QWidget> w(ui::createWindow(name, nullptr));
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString(name));
    }
}

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
