/*
 * Tests for the year operations: converting opening balances with modSaldoAwal::KonversiSaldoAwal
 * and its window, closing a year with TutupPeriode and FrmTutupPeriode, and listing and saving
 * unmatched imported accounts in NomorAkunTidakAda. The helpers write amounts through Sql::money
 * and read them back through Sql::toMoney, so each data table is written in plain money text while
 * the database holds whole 1/10000 units. init clears any fixed SystemSettings before each case.
 * The local setActiveYear writes the journal period to the database and clears the fixed settings
 * again. windowsAreRegistered checks that the three windows can be created by name.
 */
#include "accounts/KonversiSaldoAwal.h"
#include "accounts/NomorAkunTidakAda.h"
#include "accounts/TutupPeriode.h"
#include "accounts/ui/KonversiSaldoAwal.h"
#include "accounts/ui/NomorAkunTidakAda.h"
#include "accounts/ui/TutupPeriode.h"
#include "accounts/ui/YearOpsWindows.h"
#include "db/Database.h"
#include "shell/SystemSettings.h"
#include "shell/ui/ModListView.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Conversion of opening balances, period closing and the missing-account list.
class TestYearOps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    // Drops any fixed SystemSettings, so each case starts without one left by an earlier case.
    void init() { SystemSettings::setFixed(std::nullopt); }
    void conversion_data();
    void conversion();
    void conversionWindow();
    void conversionAtMoneyRangeEnds_data();
    void conversionAtMoneyRangeEnds();
    void conversionRefusesInexactAmount_data();
    void conversionRefusesInexactAmount();
    void closingCopiesInAccountOrder();
    void closingWindow_data();
    void closingWindow();
    void missingAccountFile();
    void missingAccountWindow();
    void missingAccountSaveFailures();
    void windowsAreRegistered();
};

namespace {

// A typed amount in units, or NULL.
QVariant amount(const QString &text)
{
    // Empty text means a NULL amount. Any other text must parse as money, because the parse result
    // is dereferenced.
    return text.isEmpty() ? Sql::nullInt() : Sql::money(*Money::parse(text));
}

QString shown(const QVariant &v)
{
    // Gives "NULL" or plain money text, so 1000000 units reads "100" and 607500 reads "60.75".
    return v.isNull() ? QStringLiteral("NULL") : Sql::toMoney(v)->toPlainString();
}

// Inserts a complete Riil/Aktif row named "Akun " plus the number. saldoawal is always 1, which is
// stored as 10000.
void balance(Database &db, const QString &table, const QString &nomor, const QString &side, const QString &debet,
             const QString &kredit, const QString &saldo)
{
    db.exec("INSERT INTO " + table +
                " (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, saldokredit, saldoawal, saldo) "
                "VALUES (?, ?, ?, 'Riil', 'Aktif', ?, ?, ?, ?)",
            {nomor, "Akun " + nomor, side, amount(debet), amount(kredit), amount("1"), amount(saldo)});
}

void setActiveYear(Database &db, const QString &year)
{
    SetupStore::load(db);
    // Sets the journal period to the whole calendar year, from 1 January to 31 December.
    db.exec("UPDATE MARVESTA SET awalperiode = ?, akhirperiode = ? WHERE jenis = 'jurnal'",
            {year + "-01-01", year + "-12-31"});
    // Cleared again after the update, as init does.
    SystemSettings::setFixed(std::nullopt);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns "<missing>" when the file cannot be opened, so a missing file is not mistaken for an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// saldoawal becomes debit minus credit on the Debet side, and credit minus debit on the Kredit
// side. saldo moves by the change in saldoawal. For example, on a Debet row with 40 debit and 100
// credit, saldoawal becomes -60, and saldo goes from 3 to 3 + (-60 - 0) = -57, with an empty
// earlier opening counted as 0.
void TestYearOps::conversion_data()
{
    QTest::addColumn<QVariant>("side");
    QTest::addColumn<QString>("debet");
    QTest::addColumn<QString>("kredit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("saldoawal");
    QTest::addColumn<QString>("debetAfter");
    QTest::addColumn<QString>("kreditAfter");
    QTest::addColumn<QString>("saldo");      // the running balance before
    QTest::addColumn<QString>("saldoAfter"); // moved by the change of the opening balance

    // clang-format off
    QTest::newRow("Debet, debit only") << QVariant("Debet") << "100" << "" << "5" << "100" << "100" << "NULL" << "3" << "98";
    // A typed 0 is stored back as NULL.
    QTest::newRow("Kredit, typed 0 debit") << QVariant("Kredit") << "0" << "250" << "" << "250" << "NULL" << "250" << "3" << "253";
    QTest::newRow("Debet, both sides") << QVariant("Debet") << "40" << "100" << "" << "-60" << "40" << "100" << "3" << "-57";
    QTest::newRow("Kredit, both sides") << QVariant("Kredit") << "40" << "100.75" << "" << "60.75" << "40" << "100.75" << "3" << "63.75";
    // Empty sides give an opening of 0: the old 9 is taken off, so saldo goes from 3 to -6.
    QTest::newRow("Debet, both empty") << QVariant("Debet") << "" << "" << "9" << "0" << "NULL" << "NULL" << "3" << "-6";
    QTest::newRow("Kredit, both 0") << QVariant("Kredit") << "0" << "0" << "9" << "0" << "NULL" << "NULL" << "3" << "-6";
    // Lower-case "debet" is neither side, so saldoawal and saldo stay as they are. The 0 debit
    // still becomes NULL.
    QTest::newRow("other side keeps saldoawal") << QVariant("debet") << "0" << "5" << "77" << "77" << "NULL" << "5" << "3" << "3";
    QTest::newRow("no side keeps saldoawal") << QVariant() << "" << "" << "" << "NULL" << "NULL" << "NULL" << "3" << "3";
    // A NULL saldo stays NULL rather than being started from the change.
    QTest::newRow("balance not started") << QVariant("Debet") << "100" << "" << "5" << "100" << "100" << "NULL" << "" << "NULL";
    // clang-format on
}

void TestYearOps::conversion()
{
    QFETCH(QVariant, side);
    QFETCH(QString, debet);
    QFETCH(QString, kredit);
    QFETCH(QString, before);
    QFETCH(QString, saldoawal);
    QFETCH(QString, debetAfter);
    QFETCH(QString, kreditAfter);
    QFETCH(QString, saldo);
    QFETCH(QString, saldoAfter);
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO SALDOAWAL2003 (nomorakun, standarsaldo, saldodebet, saldokredit, saldoawal, saldo, tempsaldo) "
            "VALUES ('1.1.1.001', ?, ?, ?, ?, ?, 40000)",
            {side.isNull() ? Sql::nullText() : side, amount(debet), amount(kredit), amount(before), amount(saldo)});
    // A 2004 row with a 0 debit, used to show that converting 2003 leaves other years alone.
    balance(db, "SALDOAWAL2004", "1.1.1.001", "Debet", "0", "", "");

    // A second run finds the opening already converted, so the change is 0 and every value stays
    // as after the first run.
    for (int run = 1; run <= 2; ++run) {
        modSaldoAwal::KonversiSaldoAwal(db, 2003);
        QSqlQuery q = db.exec("SELECT saldoawal, saldodebet, saldokredit, saldo, tempsaldo FROM SALDOAWAL2003");
        QVERIFY(q.next());
        QCOMPARE(shown(q.value(0)), saldoawal);
        QCOMPARE(shown(q.value(1)), debetAfter);
        QCOMPARE(shown(q.value(2)), kreditAfter);
        QCOMPARE(shown(q.value(3)), saldoAfter);
        // tempsaldo was inserted as 40000, an amount of 4, and neither run touches it.
        QCOMPARE(shown(q.value(4)), QString("4"));
    }
    // Other years stay as typed.
    QCOMPARE(shown(db.scalar("SELECT saldodebet FROM SALDOAWAL2004")), QString("0"));
}

void TestYearOps::conversionWindow()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    balance(db, "SALDOAWAL2002", "1.1.1.001", "Debet", "100", "", "");
    {
        KonversiSaldoAwal w;
        auto *year = w.findChild<QComboBox *>("cbTahun");
        // No year is preselected and none can be typed in.
        QCOMPARE(year->currentIndex(), -1);
        QVERIFY(!year->isEditable());
        w.cmdProses_Click();
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, QString("Tahun tidak boleh kosong"));
        QCOMPARE(rec.last().title, QString("Sorvanta"));
        QCOMPARE(w.result(), 0);
        // A refused run leaves saldoawal at the 1 that balance inserted.
        QCOMPARE(shown(db.scalar("SELECT saldoawal FROM SALDOAWAL2002")), QString("1"));

        year->setCurrentText("2002");
        w.cmdProses_Click();
        QCOMPARE(rec.count(), 2);
        QCOMPARE(rec.last().text, QString("Proses konversi berhasil"));
        QCOMPARE(rec.last().title, QString("Konversi Saldo Awal"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // After converting 2002, the 100 debit becomes the opening balance.
        QCOMPARE(shown(db.scalar("SELECT saldoawal FROM SALDOAWAL2002")), QString("100"));
    }
    // A failing run is reported, not called a success.
    db.exec("DROP TABLE SALDOAWAL2005");
    KonversiSaldoAwal w;
    w.findChild<QComboBox *>("cbTahun")->setCurrentText("2005");
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 3);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith("Konversi Saldo Awal gagal"));
    QCOMPARE(w.result(), 0);
}

void TestYearOps::conversionAtMoneyRangeEnds_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("saldo");         // the running balance before, started as after unposting
    QTest::addColumn<QStringList>("typed");     // "debet/kredit" typed before each conversion
    QTest::addColumn<QStringList>("converted"); // "opening|running balance" after it, in 1/10000; "-": refused
    // Typed (a typed amount lies within the largest either way), and stored in 1/10000.
    const QString issue = "612345678901234.5678", Largest = "922337203685477.5807", Lowest = "-922337203685477.5807";
    const QString lowIssue = "-6123456789012345678", highIssue = "6123456789012345678";
    const QString least = "-9223372036854775808", largest = "9223372036854775807", lowest = "-9223372036854775807";
    const auto both = [](const QString &v) { return v + "|" + v; };
    // clang-format off
    QTest::newRow("credit to debit and back") << "Debet" << "0"
        << QStringList{"/" + issue, issue + "/", "/" + issue}
        << QStringList{both(lowIssue), both(highIssue), both(lowIssue)};
    QTest::newRow("largest credit to largest debit and back") << "Debet" << "0"
        << QStringList{"/" + Largest, Largest + "/", "/" + Largest}
        << QStringList{both(lowest), both(largest), both(lowest)};
    // Lowest minus 0.0001 is exactly the int64 minimum. The next step spans the whole int64 range.
    QTest::newRow("least to largest and back") << "Debet" << "0"
        << QStringList{Lowest + "/0.0001", Largest + "/", Lowest + "/0.0001"}
        << QStringList{both(least), both(largest), both(least)};
    QTest::newRow("Kredit: debit to credit and back") << "Kredit" << "0"
        << QStringList{Largest + "/", "/" + Largest, Largest + "/"}
        << QStringList{both(lowest), both(largest), both(lowest)};
    QTest::newRow("Kredit: least to largest and back") << "Kredit" << "0"
        << QStringList{"0.0001/" + Lowest, "/" + Largest, "0.0001/" + Lowest}
        << QStringList{both(least), both(largest), both(least)};
    // Largest debit minus a -0.0001 credit is one unit above the int64 maximum, so it is refused.
    // The third step starts from the opening left by the first.
    QTest::newRow("opening above the largest") << "Debet" << "0"
        << QStringList{Largest + "/", Largest + "/-0.0001", "/" + Largest}
        << QStringList{both(largest), "-", both(lowest)};
    QTest::newRow("opening below the least") << "Kredit" << "0"
        << QStringList{"0.0001/" + Lowest, "0.0002/" + Lowest, Largest + "/"}
        << QStringList{both(least), "-", both(lowest)};
    // Debit 0.0001 gives an opening of 1 unit, which would push saldo past the maximum, so it is
    // refused. Then empty sides give an opening of 0 and a change of 0.
    QTest::newRow("running balance above the largest") << "Debet" << Largest
        << QStringList{"0.0001/", "/"} << QStringList{"-", "0|" + largest};
    // The change's parts cross 10^9 the other way from the running balance's.
    QTest::newRow("running balance up to the largest") << "Debet" << "922337203635477.5807"
        << QStringList{"100000/50000"} << QStringList{"500000000|" + largest};
    // The opening is -50000, which takes saldo down to exactly lowest.
    QTest::newRow("running balance down to the lowest") << "Debet" << "-922337203635477.5807"
        << QStringList{"50000/100000"} << QStringList{"-500000000|" + lowest};
    // clang-format on
}

// Moving an opening balance from one side to the other changes it by up to twice the money
// range: the new one is stored exactly all the same, and one beyond the range is refused in
// the program's words with nothing changed, through the window on either database.
void TestYearOps::conversionAtMoneyRangeEnds()
{
    QFETCH(QString, side);
    QFETCH(QString, saldo);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, converted);
    TestDb t;
    Database &db = t.db();
    // The row has only a side and a saldo, so the first conversion starts from a NULL saldoawal.
    db.exec("INSERT INTO SALDOAWAL2003 (nomorakun, standarsaldo, saldo) VALUES ('1.1', ?, ?)", {side, amount(saldo)});
    const QString row = "SELECT saldoawal, saldo, saldodebet, saldokredit FROM SALDOAWAL2003";
    MessageRecorder rec;
    for (int i = 0; i < typed.size(); ++i) {
        const QStringList sides = typed[i].split('/');
        // Each step replaces both sides before converting, in the way a user's retyping would.
        db.exec("UPDATE SALDOAWAL2003 SET saldodebet = ?, saldokredit = ?", {amount(sides[0]), amount(sides[1])});
        const QStringList before = queryRows(db, row);
        // Each step opens a new window and records exactly one message.
        KonversiSaldoAwal w;
        w.findChild<QComboBox *>("cbTahun")->setCurrentText("2003");
        w.cmdProses_Click();
        QCOMPARE(rec.count(), i + 1);
        if (converted[i] == "-") {
            QCOMPARE(rec.last().text, QString("Konversi saldo awal tahun 2003 tidak dapat dilakukan: saldo akun 1.1 "
                                              "melebihi batas nilai uang yang dapat disimpan. Tidak ada yang diubah."));
            QCOMPARE(rec.last().icon, ui::Icon::Critical);
            // A refused step leaves every column of the row exactly as it was.
            QCOMPARE(queryRows(db, row), before);
            continue;
        }
        QCOMPARE(rec.last().text, QString("Proses konversi berhasil"));
        QCOMPARE(queryRows(db, "SELECT saldoawal, saldo FROM SALDOAWAL2003"), QStringList{converted[i]});
    }
}

void TestYearOps::conversionRefusesInexactAmount_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // SQL literal
    QTest::addColumn<QString>("named");  // the column in the message
    // clang-format off
    QTest::newRow("real debit") << "saldodebet" << "12345.5" << "Saldo debet";
    QTest::newRow("negative real credit") << "saldokredit" << "-12345.5" << "Saldo kredit";
    QTest::newRow("text opening") << "saldoawal" << "'12.345,50'" << "Saldo awal";
    QTest::newRow("blob running balance") << "saldo" << "x'3132'" << "Saldo";
    // 1e19 is a real beyond the int64 range.
    QTest::newRow("real beyond the range") << "saldodebet" << "1e19" << "Saldo debet";
    // clang-format on
}

// An older SQLite book may hold a real or text where an amount belongs: the conversion's
// whole-number arithmetic would store it multiplied, so the year is refused by name.
void TestYearOps::conversionRefusesInexactAmount()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, named);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    // Row 1.1 is valid and only 1.2 is made inexact. Because 1.1 must also stay unchanged, the
    // whole year is refused.
    balance(db, "SALDOAWAL2004", "1.1", "Debet", "100", "", "7");
    balance(db, "SALDOAWAL2004", "1.2", "Kredit", "", "5", "");
    // The literal is spliced into the SQL, so SQLite stores it with its own type: real, text or
    // blob.
    db.exec(QString("UPDATE SALDOAWAL2004 SET %1 = %2 WHERE nomorakun = '1.2'").arg(column, stored));
    // typeof of the altered column shows that its stored type also stays.
    const QString all = "SELECT nomorakun, saldodebet, saldokredit, saldoawal, saldo, typeof(" + column +
                        ") FROM SALDOAWAL2004 ORDER BY nomorakun";
    const QStringList before = queryRows(db, all);
    MessageRecorder rec;
    KonversiSaldoAwal w;
    w.findChild<QComboBox *>("cbTahun")->setCurrentText("2004");
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, named + " akun 1.2 di SALDOAWAL2004 bukan nilai uang yang tepat; konversi saldo awal "
                                      "tahun 2004 tidak dapat dilakukan. Tidak ada yang diubah.");
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(queryRows(db, all), before);
}

void TestYearOps::closingCopiesInAccountOrder()
{
    TestDb t;
    Database &db = t.db();
    balance(db, "SALDOAWAL2003", "2.1.01.001", "Kredit", "", "500", "650");
    balance(db, "SALDOAWAL2003", "1.1.2.000", "Debet", "100", "", "80.5");
    balance(db, "SALDOAWAL2003", "1.1.11.000", "Debet", "", "", "0");
    // Five older rows in the closing table that the closing replaces, since only three rows are
    // expected.
    for (const char *nomor : {"9.1", "9.2", "9.3", "9.4", "9.5"})
        balance(db, "SALDOAKHIR2003", nomor, "Debet", "1", "", "");
    db.exec("UPDATE SALDOAWAL2003 SET tempsaldo = 1");
    balance(db, "SALDOAWAL2004", "7.7", "Debet", "1", "", "");
    const QString all = "SELECT nomorurut, nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, "
                        "saldokredit, saldo, saldoawal FROM ";
    const QStringList opening2004 = queryRows(db, all + "SALDOAWAL2004");
    // Amounts appear in 1/10000 units: 100 as 1000000, 80.5 as 805000, and the opening of 1 as
    // 10000. "-" marks a NULL.
    const QStringList expected{
        "1|1.1.11.000|Akun 1.1.11.000|Debet|Riil|Aktif|-|-|0|10000",
        "2|1.1.2.000|Akun 1.1.2.000|Debet|Riil|Aktif|1000000|-|805000|10000",
        "3|2.1.01.001|Akun 2.1.01.001|Kredit|Riil|Aktif|-|5000000|6500000|10000",
    };

    TutupPeriode::TutupTahun(db, 2003);
    QCOMPARE(queryRows(db, all + "SALDOAKHIR2003 ORDER BY nomorurut"), expected);
    // Closing again gives the same three rows, neither doubled nor renumbered.
    TutupPeriode::TutupTahun(db, 2003);
    QCOMPARE(queryRows(db, all + "SALDOAKHIR2003 ORDER BY nomorurut"), expected);
    // A row added by hand afterwards follows the copied ones.
    balance(db, "SALDOAKHIR2003", "9.9", "Debet", "1", "", "");
    // The new row is numbered 4, right after the copied rows, so the five earlier rows leave no
    // gap in the numbering.
    QCOMPARE(db.scalar("SELECT nomorurut FROM SALDOAKHIR2003 WHERE nomorakun = '9.9'").toInt(), 4);
    // The next year's opening balances are not touched.
    QCOMPARE(queryRows(db, all + "SALDOAWAL2004"), opening2004);
    QVERIFY(!TutupPeriode::bisaDitutup(2000));
}

void TestYearOps::closingWindow_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("rows");
    // clang-format off
    QTest::newRow("active 2004") << "2004" << "Process completed" << int(ui::Icon::Information) << 1;
    // When refused, the two prepared rows stay. With no period set, SALDOAKHIR2004 is the table
    // checked.
    QTest::newRow("no period") << "" << "Periode aktif belum ditentukan pada Setup Sistem" << int(ui::Icon::Critical) << 2;
    // Only SALDOAWAL2004 gets rows, so 2005 has no opening balances.
    QTest::newRow("no opening balances") << "2005" << "Tahun 2005 belum mempunyai saldo awal" << int(ui::Icon::Critical) << 2;
    // clang-format on
}

void TestYearOps::closingWindow()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(int, rows);
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    if (!year.isEmpty())
        setActiveYear(db, year);
    const QString closing = "SALDOAKHIR" + (year.isEmpty() ? QString("2004") : year);
    balance(db, "SALDOAWAL2004", "1.1.1.001", "Debet", "1", "", "");
    balance(db, closing, "8.1", "Debet", "1", "", "");
    balance(db, closing, "8.2", "Debet", "1", "", "");

    FrmTutupPeriode w;
    // The label shows the active year, or is empty when there is none.
    QCOMPARE(w.findChild<QLabel *>("lblTahun")->text(), year);
    w.cmdProses_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, QString("Tutup Periode"));
    QCOMPARE(int(rec.last().icon), icon);
    // The window closes as Accepted only when the closing succeeds.
    QCOMPARE(w.result(), icon == int(ui::Icon::Information) ? int(QDialog::Accepted) : 0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM " + closing).toInt(), rows);
}

void TestYearOps::missingAccountFile()
{
    TestDb t;
    Database &db = t.db();
    QTemporaryDir dir;
    const QString path = dir.filePath("akun.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // An older, longer content, so the test can see that the new file replaces it rather than
    // being written over its start.
    old.write("an older and much longer content that must disappear\r\n");
    old.close();
    MessageRecorder rec;
    // Gives the path only for the expected caption and filter. Any other dialog gets an empty
    // name, as if cancelled.
    ui::setFileDialogHandler([&path](const QString &caption, const QString &filter) {
        return caption == "Save Nomor Akun" && filter == "Text files (*.txt)" ? path : QString();
    });

    // An empty list gives an empty file; the file there is replaced once the user said so.
    {
        NomorAkunTidakAda w;
        w.cmdSave_Click();
        QCOMPARE(readAll(path), QByteArray());
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.last().text.contains(path));
        // The only message is the Yes/No question naming the path. The file being emptied shows
        // that the write went ahead.
        QCOMPARE(rec.last().buttons, QMessageBox::Yes | QMessageBox::No);
    }

    const QString insert = "INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) VALUES (?, ?, ?, ?)";
    db.exec(insert, {"KM/2004/01/015", "1.3.34.003", amount("1500000"), amount("")});
    db.exec(insert, {"KK/2004/02/001", "1.2.01.001", amount(""), amount("12.50")});
    db.exec(insert, {"UM/2004/03/001", "1.10.01.001", amount("-0.0025"), amount("")});
    db.exec(insert, {"JP/2004/04/001", Sql::nullText(), amount("0"), amount("")});
    db.exec(insert, {"BM/2004/05/\"1\"", "", amount("7"), amount("")});
    // Rows are sorted by nomor_akun as text, with NULL first, then "", then 1.10 before 1.2.
    // Columns run nomor_akun, nomor_jurnal, debet, kredit. Text is quoted with inner quotes left
    // as they are, NULL is written #NULL#, amounts are plain numbers with 12.50 written 12.5, and
    // each line ends in CRLF.
    const QByteArray expected = "#NULL#,\"JP/2004/04/001\",0,#NULL#\r\n"
                                "\"\",\"BM/2004/05/\"1\"\",7,#NULL#\r\n"
                                "\"1.10.01.001\",\"UM/2004/03/001\",-0.0025,#NULL#\r\n"
                                "\"1.2.01.001\",\"KK/2004/02/001\",#NULL#,12.5\r\n"
                                "\"1.3.34.003\",\"KM/2004/01/015\",1500000,#NULL#\r\n";
    NomorAkunTidakAda w;
    w.cmdSave_Click();
    QCOMPARE(readAll(path), expected);
    // Saving again over the same file gives identical content.
    w.cmdSave_Click();
    QCOMPARE(readAll(path), expected);
    QCOMPARE(rec.count(), 3); // each save over the file asked first, nothing else was said
    // Removes the handler so later cases get no scripted answer.
    ui::setFileDialogHandler({});
}

void TestYearOps::missingAccountWindow()
{
    TestDb t;
    Database &db = t.db();
    const QString insert = "INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) VALUES (?, ?, ?, ?)";
    db.exec(insert, {"KM/2004/01/015", "1.3.34.003", amount("1500000"), amount("")});
    db.exec(insert, {"KK/2004/02/001", "1.2.01.001", amount(""), amount("12.50")});
    NomorAkunTidakAda w;
    QCOMPARE(w.windowTitle(), QString("Nomor Akun Tidak Ada"));
    auto *list = w.findChild<QTreeWidget *>("ListAkun");
    QCOMPARE(list->columnCount(), 4);
    QCOMPARE(list->headerItem()->text(1), QString("nomor_akun"));
    QCOMPARE(list->topLevelItemCount(), 2);
    // The screen keeps the table's order, NULL as an empty cell, amounts to the right.
    QCOMPARE(list->topLevelItem(0)->text(0), QString("KM/2004/01/015"));
    QCOMPARE(list->topLevelItem(0)->text(2), QString("1500000"));
    QCOMPARE(list->topLevelItem(0)->text(3), QString());
    QCOMPARE(list->topLevelItem(1)->text(3), QString("12.5"));
    QVERIFY(list->topLevelItem(1)->textAlignment(3) & Qt::AlignRight);
    QVERIFY(list->topLevelItem(1)->textAlignment(0) & Qt::AlignLeft);
    QCOMPARE(w.findChild<QLabel *>("lblAkun")->text(), QString("Total= 2 item(s)"));
    // Filled by the list-view filler: each column as wide as its widest text, header included.
    const QFontMetrics fm(list->font());
    // 200 twips of padding converted to pixels on the list, which is added to each column's widest
    // text.
    const int pad = modListView::twipsToPixels(list, 200);
    QCOMPARE(list->columnWidth(0), fm.horizontalAdvance("KM/2004/01/015") + pad);
    // The header "kredit" is the widest text in column 3, so it sets the width.
    QCOMPARE(list->columnWidth(3), fm.horizontalAdvance("kredit") + pad);

    // Headers only, each column at its starting width (defined size times 200 twips).
    db.exec("DELETE FROM IMPORTAKUN");
    NomorAkunTidakAda empty;
    auto *emptyList = empty.findChild<QTreeWidget *>("ListAkun");
    QCOMPARE(emptyList->columnCount(), 4);
    QCOMPARE(emptyList->topLevelItemCount(), 0);
    QCOMPARE(emptyList->columnWidth(1), modListView::twipsToPixels(emptyList, 50 * 200));
    QCOMPARE(empty.findChild<QLabel *>("lblAkun")->text(), QString("Total= 0 item(s)"));
}

void TestYearOps::missingAccountSaveFailures()
{
    TestDb t;
    t.db().exec("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun) VALUES ('KM/2004/1', '9')");
    QTemporaryDir dir;
    MessageRecorder rec;
    NomorAkunTidakAda w;

    // Cancelled: nothing written, nothing said.
    ui::setFileDialogHandler([](const QString &, const QString &) { return QString(); });
    w.cmdSave_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

    // A folder that does not exist: reported, nothing created.
    const QString bad = dir.filePath("missing/akun.txt");
    ui::setFileDialogHandler([&bad](const QString &, const QString &) { return bad; });
    w.cmdSave_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, QString("Save Nomor Akun"));
    QVERIFY(rec.last().text.contains(bad));
    QVERIFY(!QFile::exists(bad));
    ui::setFileDialogHandler({});
}

void TestYearOps::windowsAreRegistered()
{
    TestDb t;
    // The registry is cleared first, so only what registerYearOpsWindows adds can satisfy the
    // lookups.
    ui::clearWindows();
    registerYearOpsWindows();
    for (const char *name : {"KonversiSaldoAwal", "frmTutupPeriode", "NomorAkunTidakAda"}) {
        // Created without a parent, so unique_ptr deletes each window. Its objectName must equal
        // the name it was registered under.
        std::unique_ptr<QWidget> w(ui::createWindow(name, nullptr));
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString(name));
    }
}

QTEST_MAIN(TestYearOps)
#include "tst_yearops.moc"
