/*
 * Tests the year-deletion window HapusTahun, run once with the journal descriptor and once with
 * the voucher descriptor, and the ImporVoucher window, which copies journals into vouchers. The
 * helpers in the anonymous namespace seed the database and turn whole table families into sorted
 * string lists, so each test can compare them before and after a run. Each test opens a TestDb
 * and, where a year matters, pins the active year through SystemSettings::setFixed. It records
 * every message box with MessageRecorder and clicks the handlers directly, then checks the
 * messages, whether the window is visible and the rows. init clears the pinned settings before
 * every test, so a year set by one test never reaches the next.
 */
#include "db/JournalKinds.h"
#include "ledger/HapusTransaksi.h"
#include "ledger/ui/HapusTahun.h"
#include "shell/SystemSettings.h"
#include "support/DbSnapshot.h"
#include "support/InjectedFailure.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"
#include "vouchers/HapusVoucher.h"
#include "vouchers/VoucherImport.h"
#include "vouchers/ui/ImporVoucher.h"
#include "vouchers/ui/VoucherToolWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Copies the current settings, changes only tahunAwal and pins the result, so every other setting
// stays as the test environment has it.
void setActiveYear(const QString &year)
{
    SetupValues v = SystemSettings::values();
    v.tahunAwal = year;
    SystemSettings::setFixed(v);
}

// Maps a data-row name to its deletion descriptor: only "HapusVoucher" selects the voucher
// descriptor, and any other name, such as "HapusTransaksi", selects the journals.
const YearDeletion &descriptor(const QString &name)
{
    return name == "HapusVoucher" ? HapusVoucher::descriptor() : YearDeletions::journals();
}

// Per kind of both families: documents dated at both ends of 2003, in 2002 and in 2004,
// with a line each; a line without a header and a line with neither amount.
void yearBooks(Database &db)
{
    // For each of the four dates, inserts a header numbered prefix + "/" + date and one line with
    // a debet of 10000 under the same number, for example P/2003-01-01 for a prefix P. The two
    // 2003 dates sit on the year's first and last day, and the other two sit just outside it.
    auto add = [&](const QString &header, const QString &lines, const QString &dateColumn, const QString &numberColumn,
                   const QString &prefix) {
        for (const char *date : {"2002-12-31", "2003-01-01", "2003-12-31", "2004-01-01"}) {
            const QString nomor = prefix + "/" + date;
            db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(header, numberColumn, dateColumn),
                    {nomor, QString(date)});
            db.exec(QStringLiteral("INSERT INTO %1 (%2, nomorakun, debet) VALUES (?, '1.1', 10000)")
                        .arg(lines, numberColumn),
                    {nomor});
        }
        // A line whose number has no header at all; the deletion is expected to remove it even
        // though no header dates it.
        db.exec(
            QStringLiteral("INSERT INTO %1 (%2, nomorakun, debet) VALUES (?, '1.1', 10000)").arg(lines, numberColumn),
            {prefix + "/tanpa-header"});
        // A second line under the 2004 number that has no debet value; yearDeletions expects it to
        // go while the 2004 header and its 10000 line stay.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, nomorakun) VALUES (?, '1.1')").arg(lines, numberColumn),
                {prefix + "/2004-01-01"});
    };
    // Journal kinds use their own fixedCode as the number prefix.
    for (const JournalTables &k : JournalKinds::all())
        add(k.header, k.lines, "tanggaljurnal", "nomorjurnal", k.fixedCode);
    // Voucher prefixes are "V" plus the four characters from index 7 of the header table's name;
    // for a table named VOUCHERKASMASUK that gives VKASM.
    for (const auto &k : VoucherKinds::all())
        add(k.header, k.lines, "tanggalvoucher", "nomorvoucher", "V" + k.header.mid(7, 4));
    // An opening-balance row that neither deletion may touch; yearDeletions checks it after every
    // run.
    db.exec("INSERT INTO SALDOAWAL2003 (nomorakun, saldo) VALUES ('1.1', 50000)");
}

// Numbers of every header and line of one family, with the table's name.
QStringList family(Database &db, const YearDeletion &d)
{
    // Lists each header number, then each line as number|debet, all prefixed with their table's
    // name. The ORDER BY makes two snapshots of unchanged data compare equal.
    QStringList out;
    for (const YearDeletion::Tables &t : d.tables) {
        for (const QString &r :
             queryRows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(d.numberColumn, t.header)))
            out << t.header + " " + r;
        for (const QString &r :
             queryRows(db, QStringLiteral("SELECT %1, debet FROM %2 ORDER BY 1, 2").arg(d.numberColumn, t.lines)))
            out << t.lines + " " + r;
    }
    return out;
}

// Writes journal rows of a named kind. The counter-party column's name comes from the kind, and
// every header gets jumlah 150000 and keterangan "ket " plus its number.
struct JournalFx
{
    Database &db;
    void journal(const QString &kind, const QString &nomor, const QString &date, const QString &party)
    {
        const JournalTables *k = JournalKinds::byKind(kind);
        db.exec(
            QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, keterangan, %2, jumlah) VALUES (?, ?, ?, ?, ?)")
                .arg(k->header, k->counterParty),
            {nomor, date, "ket " + nomor, party, 150000});
    }
    // The kredit is always NULL and the dollar and balance columns are fixed at 1 to 6, so a
    // copied voucher line shows up as "…|-|1|2|3|4|5|6" in vouchersFromJournals.
    void line(const QString &kind, const QString &nomor, const QString &akun, qint64 debet)
    {
        const JournalTables *k = JournalKinds::byKind(kind);
        db.exec(
            QStringLiteral("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit, debetUS, kreditUS, saldo, saldoUS, "
                           "dolar, kurs) VALUES (?, ?, ?, NULL, 1, 2, 3, 4, 5, 6)")
                .arg(k->lines),
            {nomor, akun, debet});
    }
};

// Takes every column of every voucher header and line table. A test can use it to show that a run
// wrote nothing (an empty list) or changed nothing (an equal list).
QStringList voucherState(Database &db)
{
    QStringList out;
    for (const auto &k : VoucherKinds::all()) {
        for (const QString &r : queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY nomorvoucher").arg(k.header)))
            out << k.header + " " + r;
        for (const QString &r :
             queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY nomorvoucher, nomorakun, debet").arg(k.lines)))
            out << k.lines + " " + r;
    }
    return out;
}

} // namespace

// The voucher tools: vouchers from journals, and both year deletions.
class TestVoucherTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Drops the pinned settings before each test, so the year set by one test never leaks into the
    // next.
    void init() { SystemSettings::setFixed(std::nullopt); }
    void windowsAtRest_data();
    void windowsAtRest();
    void yearDeletions_data();
    void yearDeletions();
    void vouchersFromJournals();
    void vouchersKeepTheirOwn();
    void nothingTickedWritesNothing();
    void voucherFailureWritesNothing();
    void inexactAmountNotCopied_data();
    void inexactAmountNotCopied();
    void screenshots();
};

void TestVoucherTools::initTestCase()
{
    isolateTestEnvironment();
    // Registers the tool windows once; windowsAtRest checks that ui::hasWindow finds ImporVoucher
    // and HapusVoucher afterwards.
    registerVoucherToolWindows();
}

// One row per descriptor: the window's object name, its caption and the warning label's text.
void TestVoucherTools::windowsAtRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("warning");
    QTest::newRow("journals") << "HapusTransaksi"
                              << "Hapus Transaksi"
                              << "Tools ini akan menghapus semua transaksi dalam satu periode, pastikan back up semua "
                                 "data terlebih dahulu";
    QTest::newRow("vouchers") << "HapusVoucher"
                              << "Hapus Voucher"
                              << "Tools ini akan menghapus semua voucher dalam satu periode, pastikan back up semua "
                                 "data terlebih dahulu";
}

void TestVoucherTools::windowsAtRest()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, warning);
    TestDb t;
    // The year is pinned before the window is built, so its disabled period combo shows "2003".
    setActiveYear("2003");
    HapusTahun w(descriptor(name));
    QCOMPARE(w.objectName(), name);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.findChild<QGroupBox *>("Frame2")->title(), QString("Periode Transaksi"));
    auto *periode = w.findChild<QComboBox *>("cbPeriode");
    QCOMPARE(periode->currentText(), QString("2003"));
    QVERIFY(!periode->isEnabled());
    QCOMPARE(w.findChild<QLabel *>("Label1")->text(), warning);
    QCOMPARE(w.findChild<QPushButton *>("cmdOK")->text(), QString("&Proses"));
    QVERIFY(w.findChild<QPushButton *>("cmdOK")->isDefault());
    // Only Cancel closes it: Esc, in the window or on its buttons, does nothing.
    w.show();
    // Esc is sent to the window and to both buttons. The window staying visible with result 0
    // shows that it was neither accepted nor rejected.
    for (QWidget *target : {static_cast<QWidget *>(&w), static_cast<QWidget *>(w.findChild<QPushButton *>("cmdOK")),
                            static_cast<QWidget *>(w.findChild<QPushButton *>("cmdCancel"))})
        QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.result(), 0);

    ImporVoucher v;
    QCOMPARE(v.windowTitle(), QString("Impor Voucher dari Jurnal"));
    QCOMPARE(v.findChild<QCheckBox *>("ckJurnalMemorial")->text(), QString("Jurnal Memorial"));
    // The progress bar's range is fixed at 11 steps.
    QCOMPARE(v.findChild<QProgressBar *>("ProgressBar")->maximum(), 11);
    // Select-all ticks every kind and clear-all unticks every kind; one checkbox is sampled after
    // each.
    v.lblSelectAll_Click();
    QVERIFY(v.findChild<QCheckBox *>("ckBankKeluar")->isChecked());
    v.lblClearAll_Click();
    QVERIFY(!v.findChild<QCheckBox *>("ckKasMasuk")->isChecked());
    QVERIFY(ui::hasWindow("ImporVoucher"));
    QVERIFY(ui::hasWindow("HapusVoucher"));
}

void TestVoucherTools::yearDeletions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("year");
    // "no" queues a No to the confirmation, "fail" makes a DELETE on the descriptor's last lines
    // table fail, and an empty fault runs normally. message is the expected start of the last
    // message box, and it is empty only for the No rows.
    QTest::addColumn<QString>("fault"); // "no", "fail" or empty
    QTest::addColumn<QString>("message");
    for (const QString name : {"HapusTransaksi", "HapusVoucher"}) {
        const YearDeletion &d = descriptor(name);
        const QByteArray n = name.toLatin1();
        QTest::newRow(n + " 2003") << name << "2003"
                                   << "" << d.done;
        QTest::newRow(n + " answered No") << name << "2003"
                                          << "no"
                                          << "";
        // An empty active year and the year 2006 both expect the descriptor's noYear message.
        QTest::newRow(n + " no active year") << name << ""
                                             << "" << d.noYear;
        QTest::newRow(n + " year 2006") << name << "2006"
                                        << "" << d.noYear;
        // A failure message starts with the descriptor's title followed by " gagal:", then the
        // error text; the test compares only this prefix.
        QTest::newRow(n + " failure") << name << "2003"
                                      << "fail" << d.title + " gagal:";
    }
}

void TestVoucherTools::yearDeletions()
{
    QFETCH(QString, name);
    QFETCH(QString, year);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    TestDb t;
    Database &db = t.db();
    yearBooks(db);
    const YearDeletion &d = descriptor(name);
    const YearDeletion &other = name == "HapusVoucher" ? YearDeletions::journals() : HapusVoucher::descriptor();
    // The failure hits the last lines table, so other tables may already have had rows deleted by
    // then. An unchanged family afterwards therefore shows that the whole deletion was undone, not
    // just the part that failed.
    if (fault == "fail")
        injectFailure(db, QStringLiteral("DELETE"), d.tables.last().lines);
    const QStringList before = family(db, d);
    const QStringList otherBefore = family(db, other);
    setActiveYear(year);
    MessageRecorder rec;
    if (fault == "no")
        rec.answers << QMessageBox::No;
    HapusTahun w(d);
    w.show();
    w.cmdOK_Click();

    // In every row, the other family and the opening balance stay exactly as they were.
    QCOMPARE(family(db, other), otherBefore);
    QCOMPARE(queryRows(db, "SELECT saldo FROM SALDOAWAL2003"), QStringList{"50000"});
    // The No path shows only the question with the year filled in; the window stays open and no
    // row is deleted.
    if (message.isEmpty()) { // answered No
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, d.question.arg(year));
        QCOMPARE(rec.last().icon, ui::Icon::Question);
        QVERIFY(w.isVisible());
        QCOMPARE(family(db, d), before);
        return;
    }
    QVERIFY2(rec.last().text.startsWith(message), qPrintable(rec.last().text));
    QCOMPARE(rec.last().title, d.title);
    // The noYear and failure paths show a critical message, leave the window open and change
    // nothing.
    if (message != d.done) {
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
        QVERIFY(w.isVisible());
        QCOMPARE(family(db, d), before);
        return;
    }
    // A success shows exactly two messages, the question for 2003 and then the information
    // message, and the window closes.
    QCOMPARE(rec.count(), 2);
    QCOMPARE(rec.messages.first().text, d.question.arg("2003"));
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QVERIFY(!w.isVisible());
    // 2002 and 2004 stay with their lines, but for the 2004 line without amounts; the
    // headerless line goes.
    QStringList want;
    for (const YearDeletion::Tables &tb : d.tables) {
        // Recovers the table's prefix from the first snapshot entry of its header: "T
        // P/2002-12-31" becomes "P/2002-12-31" and then "P".
        const QString prefix = before.filter(tb.header + " ").first().section(' ', 1).section('/', 0, 0);
        // The survivors are the 2002 and 2004 headers, each with its single 10000 line. The 2003
        // documents, the 2004 line without an amount and the headerless line must all be gone.
        for (const char *date : {"2002-12-31", "2004-01-01"})
            want << tb.header + " " + prefix + "/" + date;
        for (const char *date : {"2002-12-31", "2004-01-01"})
            want << tb.lines + " " + prefix + "/" + date + "|10000";
    }
    QStringList got = family(db, d);
    // Both lists are sorted, because family orders its rows per table while want is built in a
    // different order.
    got.sort();
    want.sort();
    QCOMPARE(got, want);

    // A second run deletes nothing more and still succeeds.
    rec.clear();
    HapusTahun again(d);
    again.show();
    again.cmdOK_Click();
    QCOMPARE(rec.last().text, d.done);
    QStringList after = family(db, d);
    after.sort();
    QCOMPARE(after, want);
}

// Three Kas Masuk journals are set up to be copied, while a headerless line and an adjusting
// journal, which has no voucher kind, must not be.
void TestVoucherTools::vouchersFromJournals()
{
    TestDb t;
    Database &db = t.db();
    JournalFx j{db};
    for (int i = 1; i <= 3; ++i) {
        const QString nomor = QString("KM/2003/%1").arg(i);
        j.journal("Kas Masuk", nomor, "2003-02-0" + QString::number(i), "Penyetor");
        j.line("Kas Masuk", nomor, "1.1", 150000);
    }
    j.line("Kas Masuk", "KM/2003/tanpa", "1.1", 10000);       // no header: never copied
    j.journal("Penyesuaian", "JP/2003/1", "2003-02-01", "x"); // adjusting: no voucher kind
    j.line("Penyesuaian", "JP/2003/1", "1.1", 10000);
    MessageRecorder rec;
    ImporVoucher w;
    w.show();
    w.lblSelectAll_Click();
    w.cmdFinish_Click();

    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Impor Voucher"));
    // The summary is split on CRLF into seven lines: a heading, the per-kind counts and the grand
    // total last.
    const QStringList lines = rec.last().text.split("\r\n");
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QString("The following transactions have beeen imported succesfully: "));
    QCOMPARE(lines[1], QString("Total Voucher Kas Masuk   : 3 voucher(s)"));
    QCOMPARE(lines[2], QString("Total Voucher Kas Keluar  : 0 voucher(s)"));
    QCOMPARE(lines[6], QString("Total Voucher imported    : 3 voucher(s)"));
    // Every count line has its colon at column 26, because the labels are padded to one width.
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(lines[i].indexOf(':'), 26);
    QCOMPARE(w.findChild<QLabel *>("lblProgress")->text(), QString("Process completed succesfully"));
    QVERIFY(!w.isVisible());
    // Each copied header takes its number, text, counter-party and amount from the journal, with
    // no terbilang, no userid and posting 0.
    QCOMPARE(
        queryRows(db, "SELECT nomorvoucher, keterangan, diterimadari, jumlah, "
                      "COALESCE(terbilang, '-'), COALESCE(userid, '-'), posting FROM VOUCHERKASMASUK "
                      "ORDER BY nomorvoucher"),
        (QStringList{"KM/2003/1|ket KM/2003/1|Penyetor|150000|-|-|0", "KM/2003/2|ket KM/2003/2|Penyetor|150000|-|-|0",
                     "KM/2003/3|ket KM/2003/3|Penyetor|150000|-|-|0"}));
    // Each copied line keeps every column of the journal line, including the NULL kredit and the
    // fixed 1 to 6.
    QCOMPARE(queryRows(db, "SELECT * FROM DETAILVOUCHERKASMASUK ORDER BY nomorvoucher"),
             (QStringList{"KM/2003/1|1.1|150000|-|1|2|3|4|5|6", "KM/2003/2|1.1|150000|-|1|2|3|4|5|6",
                          "KM/2003/3|1.1|150000|-|1|2|3|4|5|6"}));

    // Again: nothing new, nothing changed.
    const QStringList before = voucherState(db);
    rec.clear();
    ImporVoucher again;
    again.show();
    again.lblSelectAll_Click();
    again.cmdFinish_Click();
    QCOMPARE(rec.last().text.split("\r\n")[6], QString("Total Voucher imported    : 0 voucher(s)"));
    QCOMPARE(voucherState(db), before);
}

// KK/2003/1 already exists as a typed voucher with different text and lines, and VK/1 has no
// journal at all. Only KK/2003/2 is imported, and both existing vouchers keep their own header and
// lines.
void TestVoucherTools::vouchersKeepTheirOwn()
{
    TestDb t;
    Database &db = t.db();
    JournalFx j{db};
    j.journal("Kas Keluar", "KK/2003/1", "2003-02-01", "Penerima");
    j.line("Kas Keluar", "KK/2003/1", "5.5", 150000);
    j.journal("Kas Keluar", "KK/2003/2", "2003-02-02", "Penerima");
    j.line("Kas Keluar", "KK/2003/2", "5.5", 150000);
    // A voucher typed under a journal's number, and one of its own number.
    db.exec("INSERT INTO VOUCHERKASKELUAR (nomorvoucher, tanggalvoucher, keterangan, terbilang) VALUES "
            "('KK/2003/1', '2003-03-03', 'diketik', 'seratus'), ('VK/1', '2003-03-04', 'sendiri', 'dua')");
    db.exec("INSERT INTO DETAILVOUCHERKASKELUAR (nomorvoucher, nomorakun, debet) VALUES "
            "('KK/2003/1', '9.9', 70000), ('VK/1', '8.8', 20000)");
    MessageRecorder rec;
    ImporVoucher w;
    w.show();
    w.findChild<QCheckBox *>("ckKasKeluar")->setChecked(true);
    w.cmdFinish_Click();
    QCOMPARE(rec.last().text.split("\r\n")[2], QString("Total Voucher Kas Keluar  : 1 voucher(s)"));
    QCOMPARE(queryRows(db, "SELECT nomorvoucher, keterangan, COALESCE(terbilang, '-') FROM VOUCHERKASKELUAR "
                           "ORDER BY nomorvoucher"),
             (QStringList{"KK/2003/1|diketik|seratus", "KK/2003/2|ket KK/2003/2|-", "VK/1|sendiri|dua"}));
    QCOMPARE(queryRows(db, "SELECT nomorvoucher, nomorakun, debet FROM DETAILVOUCHERKASKELUAR ORDER BY nomorvoucher"),
             (QStringList{"KK/2003/1|9.9|70000", "KK/2003/2|5.5|150000", "VK/1|8.8|20000"}));
}

// With no kind ticked, the import reports 0 and writes nothing, even though a journal is waiting
// to be copied.
void TestVoucherTools::nothingTickedWritesNothing()
{
    TestDb t;
    Database &db = t.db();
    JournalFx j{db};
    j.journal("Bank Masuk", "BM/2003/1", "2003-02-01", "x");
    j.line("Bank Masuk", "BM/2003/1", "1.1", 10000);
    MessageRecorder rec;
    ImporVoucher w;
    w.show();
    w.cmdFinish_Click();
    QCOMPARE(rec.last().text.split("\r\n")[6], QString("Total Voucher imported    : 0 voucher(s)"));
    QVERIFY(voucherState(db).isEmpty());
}

// The failure strikes the memorial insert, and Kas Masuk vouchers would also have been made in the
// same run. An empty voucherState afterwards shows that those Kas Masuk rows were undone too, and
// a single critical message reports the error.
void TestVoucherTools::voucherFailureWritesNothing()
{
    TestDb t;
    Database &db = t.db();
    JournalFx j{db};
    j.journal("Kas Masuk", "KM/2003/1", "2003-02-01", "x");
    j.line("Kas Masuk", "KM/2003/1", "1.1", 10000);
    j.journal("Memorial", "UM/2003/1", "2003-02-01", "x");
    injectFailure(db, QStringLiteral("INSERT"), QStringLiteral("VOUCHERMEMORIAL"));
    MessageRecorder rec;
    ImporVoucher w;
    w.show();
    w.lblSelectAll_Click();
    w.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith("Impor Voucher gagal"));
    QVERIFY(rec.last().text.contains("injected failure"));
    QVERIFY(w.isVisible());
    QVERIFY(voucherState(db).isEmpty());
}

void TestVoucherTools::inexactAmountNotCopied_data()
{
    // Each row stores an inexact value in one column of the memorial journal UM/2003/1. named is
    // the text the refusal must begin with, and it is empty for the row whose value is exact.
    QTest::addColumn<QString>("table"); // of the Memorial journal UM/2003/1
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // SQL literal
    QTest::addColumn<QString>("named");  // what the refusal names; empty when the vouchers are made
    const QString line = " akun 1.1 pada jurnal UM/2003/1 di DETAILJURNALMEMORIAL";
    const QString total = "Jumlah pada jurnal UM/2003/1 di JURNALMEMORIAL";
    // clang-format off
    QTest::newRow("line debit, real") << "DETAILJURNALMEMORIAL" << "debet" << "12345.6789" << "Jumlah debet" + line;
    QTest::newRow("line debit, 1e20") << "DETAILJURNALMEMORIAL" << "debet" << "1e20" << "Jumlah debet" + line;
    QTest::newRow("line credit, text") << "DETAILJURNALMEMORIAL" << "kredit" << "'seratus'" << "Jumlah kredit" + line;
    QTest::newRow("line rate, blob") << "DETAILJURNALMEMORIAL" << "kurs" << "x'3132'" << "Kurs" + line;
    QTest::newRow("line dollar credit, real") << "DETAILJURNALMEMORIAL" << "kreditUS" << "0.5" << "kreditUS" + line;
    QTest::newRow("total, text") << "JURNALMEMORIAL" << "jumlah" << "'seratus'" << total;
    QTest::newRow("total, real") << "JURNALMEMORIAL" << "jumlah" << "12345.6789" << total;
    QTest::newRow("total, blob") << "JURNALMEMORIAL" << "jumlah" << "x'3132'" << total;
    QTest::newRow("total, 1e20") << "JURNALMEMORIAL" << "jumlah" << "1e20" << total;
    QTest::newRow("exact amounts") << "DETAILJURNALMEMORIAL" << "debet" << "123456789" << "";
    // clang-format on
}

// A journal amount an older SQLite book stores as a real, a text or a blob is not copied into
// a voucher: the import names it and makes no voucher of any kind, and no table changes.
void TestVoucherTools::inexactAmountNotCopied()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, named);
    TestDb t;
    // Only the refusal rows are skipped on PostgreSQL, because those stored values cannot be
    // written there; the exact-amount row runs on both databases.
    if (t.isPostgres() && !named.isEmpty())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    JournalFx j{db};
    j.journal("Kas Masuk", "KM/2003/1", "2003-02-01", "Penyetor");
    j.line("Kas Masuk", "KM/2003/1", "1.1", 150000);
    j.journal("Memorial", "UM/2003/1", "2003-02-02", "x");
    j.line("Memorial", "UM/2003/1", "1.1", 150000);
    // The UPDATE has no WHERE clause, but UM/2003/1 is the only row in the memorial tables, so it
    // alone gets the stored value.
    db.exec(QString("UPDATE %1 SET %2 = %3").arg(table, column, stored));
    // A snapshot of the whole database, so the refusal can be shown to leave every table, and not
    // only the voucher tables, as it was.
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    ImporVoucher w;
    w.show();
    w.lblSelectAll_Click();
    w.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Impor Voucher"));
    // The exact value is copied as it is, and both the Kas Masuk and the memorial voucher are
    // made.
    if (named.isEmpty()) {
        QCOMPARE(rec.last().text.split("\r\n")[6], QString("Total Voucher imported    : 2 voucher(s)"));
        QCOMPARE(queryRows(db, "SELECT nomorvoucher, debet FROM DETAILVOUCHERMEMORIAL"),
                 QStringList{"UM/2003/1|123456789"});
        return;
    }
    // The refusal names the value's place and adds a fixed ending; the window stays open and the
    // database is unchanged.
    QCOMPARE(rec.last().text, named + " bukan nilai uang yang tepat; tidak ada voucher yang dibuat");
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(w.isVisible());
    QCOMPARE(dbSnapshot(db), before);
}

// Saves pictures of the three windows, with the active year pinned to 2003 so the period combo is
// filled.
void TestVoucherTools::screenshots()
{
    TestDb t;
    setActiveYear("2003");
    HapusTahun w(YearDeletions::journals());
    saveScreenshot(w, "HapusTransaksi.png");
    HapusTahun v(HapusVoucher::descriptor());
    saveScreenshot(v, "HapusVoucher.png");
    ImporVoucher i;
    saveScreenshot(i, "ImporVoucher.png");
}

QTEST_MAIN(TestVoucherTools)
#include "tst_vouchertools.moc"
