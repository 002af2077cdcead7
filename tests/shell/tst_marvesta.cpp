/*
 * Tests the shared helpers of modMarvesta: filling year, month and day combo boxes, counting the
 * days of a month, the blank-text check and its message, comma-to-point conversion, and the preset
 * date chosen from the clock and an active year. Each _data slot builds rows that the slot after
 * it reads with QFETCH, and FixedClock pins "today" where the result could depend on it.
 */
#include "shell/modMarvesta.h"
#include "shell/ui/MarvestaUi.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"

#include <QComboBox>
#include <QtTest>

class TestMarvesta : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lists();
    void jumlahHari_data();
    void jumlahHari();
    void cekKosong_data();
    void cekKosong();
    void komaJadiTitik_data();
    void komaJadiTitik();
    void presetDate_data();
    void presetDate();
};

void TestMarvesta::lists()
{
    QComboBox years, months, days;
    modMarvesta::IsiTahun(&years);
    // Filling twice still gives five years, so each call replaces the list instead of appending to
    // it.
    modMarvesta::IsiTahun(&years);
    QCOMPARE(years.count(), 5);
    QCOMPARE(years.itemText(0), QString("2001"));
    QCOMPARE(years.itemText(4), QString("2005"));
    modMarvesta::IsiBulan(&months);
    QCOMPARE(months.count(), 12);
    QCOMPARE(months.itemText(0), QString("January"));
    QCOMPARE(months.itemText(11), QString("December"));
    modMarvesta::IsiTanggal(&days);
    // The second fill again leaves 31 days, not 62.
    modMarvesta::IsiTanggal(&days);
    QCOMPARE(days.count(), 31);
    QCOMPARE(days.itemText(0), QString("1"));
    QCOMPARE(days.itemText(30), QString("31"));
}

void TestMarvesta::jumlahHari_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("January") << 1 << 2003 << 31;
    QTest::newRow("April") << 4 << 2003 << 30;
    QTest::newRow("February leap") << 2 << 2004 << 29;
    QTest::newRow("February common") << 2 << 2005 << 28;
    // 1900 is divisible by 100 but not by 400, so it is not a leap year; 2000 is divisible by 400
    // and is.
    QTest::newRow("February 1900 not leap") << 2 << 1900 << 28;
    QTest::newRow("February 2000 leap") << 2 << 2000 << 29;
    // A month outside 1 to 12 yields 0 days rather than an error.
    QTest::newRow("month 0") << 0 << 2004 << 0;
    QTest::newRow("month 13") << 13 << 2004 << 0;
}

void TestMarvesta::jumlahHari()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    // The clock's year must not matter: the caller's year decides.
    FixedClock clock(QDate(2004, 6, 1));
    QCOMPARE(modMarvesta::JumlahHari(month, year), days);
}

void TestMarvesta::cekKosong_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    QTest::newRow("empty") << "" << true;
    // Text of blanks only counts as empty, so it is trimmed before the test.
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("one character") << " x " << false;
}

void TestMarvesta::cekKosong()
{
    QFETCH(QString, text);
    QFETCH(bool, empty);
    MessageRecorder rec;
    QCOMPARE(modMarvesta::CekKosong(text, "Nomor jurnal tidak boleh kosong"), empty);
    // The message is shown only for empty text, with the given wording as its body.
    QCOMPARE(rec.count(), empty ? 1 : 0);
    if (empty) {
        QCOMPARE(rec.last().title, QString("Sorvanta"));
        QCOMPARE(rec.last().text, QString("Nomor jurnal tidak boleh kosong"));
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
    }
}

void TestMarvesta::komaJadiTitik_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("no comma") << "1500" << "1500";
    QTest::newRow("one comma") << "1,5" << "1.5";
    QTest::newRow("leading comma") << ",5" << ".5";
    // Only the first comma is replaced: "1,234,5" becomes "1.234,5".
    QTest::newRow("only the first") << "1,234,5" << "1.234,5";
    QTest::newRow("empty") << "" << "";
}

void TestMarvesta::komaJadiTitik()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(modMarvesta::KomaJadiTitik(in), out);
}

void TestMarvesta::presetDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("activeYear");
    QTest::addColumn<QDate>("expected");
    // A date whose year is one of the program's years is kept as it is.
    QTest::newRow("today is a system year") << QDate(2003, 5, 7) << "2004" << QDate(2003, 5, 7);
    // Outside those years, day and month move into the active year: 7 May 2026 with "2004" gives 7
    // May 2004.
    QTest::newRow("today outside: active year") << QDate(2026, 5, 7) << "2004" << QDate(2004, 5, 7);
    // 29 February has no match in 2003, so it falls back to 28 February.
    QTest::newRow("29 February into a common year") << QDate(2028, 2, 29) << "2003" << QDate(2003, 2, 28);
    // With no active year, today is kept whatever its year.
    QTest::newRow("no active year") << QDate(2026, 5, 7) << "" << QDate(2026, 5, 7);
}

void TestMarvesta::presetDate()
{
    QFETCH(QDate, today);
    QFETCH(QString, activeYear);
    QFETCH(QDate, expected);
    FixedClock clock(today);
    QCOMPARE(modMarvesta::tanggalAwalan(activeYear), expected);
}

QTEST_MAIN(TestMarvesta)
#include "tst_marvesta.moc"
