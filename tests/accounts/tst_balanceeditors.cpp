/*
 * Tests SaldoEditor over each of the ten BalanceEditors descriptors, driving it through its button
 * handlers. MessageRecorder catches message boxes and ReportRecorder catches prints. Cases cover
 * naming; add, duplicate refusal, edit, print and delete per member; the parsing and range of
 * typed amounts; and the keys the amount boxes accept. They also cover an empty list, a row
 * deleted under the editor, a failed insert, Batal, and a print refused over an amount not stored
 * as exact money. Each test opens its own TestDb.
 */
#include "AccountsTestKit.h"
#include "accounts/BalanceEditors.h"
#include "accounts/ui/SaldoEditor.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTableView>
#include <QtTest>

using namespace kit;

// The ten yearly balance editors, one class over a descriptor per member.
class TestBalanceEditors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void members();
    void addDuplicateEditDelete_data();
    void addDuplicateEditDelete();
    void amounts_data();
    void amounts();
    void bothAmountFieldsTakeTheSameKeys_data();
    void bothAmountFieldsTakeTheSameKeys();
    void emptyListAndVanishedRow();
    void failedInsertIsReportedAndKeepsEntry();
    void cancelRestoresTheRow();
    void printRefusesInexactAmounts_data();
    void printRefusesInexactAmounts();

private:
    static void typeRow(SaldoEditor &w, const QString &nomor, const QString &nama, const QString &debet,
                        const QString &kredit);
};

// Fills a row with setText, which skips key filtering, then picks the three list values by their
// visible text.
void TestBalanceEditors::typeRow(SaldoEditor &w, const QString &nomor, const QString &nama, const QString &debet,
                                 const QString &kredit)
{
    line(w, "txtNomorAkun")->setText(nomor);
    line(w, "txtNamaAkun")->setText(nama);
    line(w, "txtSaldoDebet")->setText(debet);
    line(w, "txtSaldoKredit")->setText(kredit);
    // If a list is empty, choose finds no match and leaves the combo with nothing chosen.
    choose(w, "cbStandar", "Debet");
    choose(w, "cbJenis", "Riil");
    choose(w, "cbTipe", "Aktif");
}

void TestBalanceEditors::members()
{
    QStringList names;
    for (const BalanceEditor &e : BalanceEditors::all())
        names << e.name;
    // The descriptors come in this fixed order, alternating SaldoAkhir and SaldoAwal from 2000 to
    // 2005.
    QCOMPARE(names, (QStringList{"SaldoAkhir2000", "SaldoAwal2001", "SaldoAkhir2001", "SaldoAwal2002",
                                 "SaldoAkhir2002", "SaldoAwal2003", "SaldoAkhir2003", "SaldoAwal2004",
                                 "SaldoAkhir2004", "SaldoAwal2005"}));
    const BalanceEditor *e = BalanceEditors::byName("SaldoAkhir2003");
    QVERIFY(e);
    QCOMPARE(e->caption, QString("Saldo Akhir Tahun 2003"));
    QCOMPARE(e->table, QString("SALDOAKHIR2003"));
    QCOMPARE(e->layout, QString("rptSaldoAkhir2003"));
    // The list ends at SaldoAwal2005, so byName returns null for SaldoAkhir2005.
    QVERIFY(!BalanceEditors::byName("SaldoAkhir2005"));
}

void TestBalanceEditors::addDuplicateEditDelete_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("first");
    // first is true only for SaldoAkhir2000 and SaldoAwal2001, the two members whose amount fields
    // are disabled.
    for (const BalanceEditor &e : BalanceEditors::all())
        QTest::newRow(qPrintable(e.name)) << e.name
                                          << (e.name == "SaldoAkhir2000" || e.name == "SaldoAwal2001");
}

void TestBalanceEditors::addDuplicateEditDelete()
{
    QFETCH(QString, name);
    QFETCH(bool, first);
    const BalanceEditor &member = *BalanceEditors::byName(name);
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    ReportRecorder reports;
    SaldoEditor w(member);
    QCOMPARE(w.objectName(), name);
    QCOMPARE(w.windowTitle(), member.caption);

    w.cmdTambah_Click();
    // The first generation writes no amounts, so it offers no field for them.
    QCOMPARE(line(w, "txtSaldoDebet")->isEnabled(), !first);
    QCOMPARE(line(w, "txtSaldoKredit")->isEnabled(), !first);
    // The name is typed with spaces around it and must come back trimmed.
    typeRow(w, "1.1.1.000", " Kas ", "1500000.25", "");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(rows(db, member.table, "1.1.1.000"), 1);
    QCOMPARE(db.scalar("SELECT namaakun FROM " + member.table).toString(), QString("Kas"));
    // The saldo column stays 0 whatever amounts are typed.
    QCOMPARE(db.scalar("SELECT saldo FROM " + member.table).toLongLong(), 0);
    const auto debet = Sql::toMoney(db.scalar("SELECT saldodebet FROM " + member.table));
    const auto kredit = Sql::toMoney(db.scalar("SELECT saldokredit FROM " + member.table));
    // The two first members store null in both amount columns; the others store the typed debit.
    if (first) {
        QVERIFY(!debet && !kredit);
    } else {
        QCOMPARE(debet, Money::parse("1500000.25"));
        QCOMPARE(kredit, Money()); // an empty amount writes 0
    }

    // Read again with the list after the refusal below.
    db.exec("UPDATE " + member.table + " SET saldodebet = ?", {Sql::money(Money::fromUnits(7))});
    w.cmdTambah_Click();
    typeRow(w, "1.1.1.000", "Kas Lain", "1", "2");
    w.cmdSimpan_Click();
    // The duplicate number is refused with one critical message, whose wording differs between the
    // first two members and the rest. The table keeps its single row and the editor returns to
    // Browse.
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, first ? QString("Nomor akun '1.1.1.000: Kas' sudah ada di database, Anda tidak bisa "
                                              "menyimpannya")
                                    : QString("Nomor akun '1.1.1.000' tidak dapat disimpan, karena sudah ada di "
                                              "database"));
    QCOMPARE(rec.last().title, QString("Nomor Akun"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rows(db, member.table, "1.1.1.000"), 1);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);

    w.cmdEdit_Click();
    // The account number is the key, so it stays locked while a row is edited.
    QVERIFY(!line(w, "txtNomorAkun")->isEnabled());
    QCOMPARE(line(w, "txtSaldoDebet")->isEnabled(), !first);
    line(w, "txtNamaAkun")->setText("Kas Besar");
    // A comma is read as the decimal point, so "12,5" stores 12.5 for members that take amounts.
    line(w, "txtSaldoDebet")->setText("12,5");
    line(w, "txtSaldoKredit")->setText("3");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(db.scalar("SELECT namaakun FROM " + member.table).toString(), QString("Kas Besar"));
    QCOMPARE(Sql::toMoney(db.scalar("SELECT saldodebet FROM " + member.table)),
             first ? Money::fromUnits(7) : *Money::parse("12.5"));

    w.cmdCetak_Click();
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, member.layout);
    // Cetak prints the member's own layout with no parameters.
    QVERIFY(reports.printed[0].params.isEmpty());

    w.cmdEdit_Click();
    w.cmdHapus_Click();
    QCOMPARE(rec.last().text, QString("Anda yakin ingin menghapus nomor akun '1.1.1.000' dari database?"));
    QCOMPARE(rec.last().title, QString("Hapus Data"));
    // The row is gone after the confirmation, so the recorder's answer lets Hapus go ahead.
    QCOMPARE(rows(db, member.table, "1.1.1.000"), 0);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);
}

void TestBalanceEditors::amounts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty: refused
    QTest::addColumn<QString>("refusal"); // after the field's caption
    const QString notANumber = " harus berupa angka";
    const QString tooLarge = " melebihi batas nilai uang yang dapat disimpan";
    QTest::newRow("whole") << "txtSaldoDebet" << "1500000" << "1500000" << "";
    QTest::newRow("comma decimals") << "txtSaldoKredit" << "12,50" << "12.5" << "";
    QTest::newRow("negative") << "txtSaldoKredit" << "-30" << "-30" << "";
    QTest::newRow("exact cents") << "txtSaldoDebet" << "0.1" << "0.1" << "";
    // The largest accepted amount; the "just beyond" row, one more, is refused as too large.
    QTest::newRow("largest") << "txtSaldoKredit" << "922337203685477" << "922337203685477" << "";
    QTest::newRow("letters") << "txtSaldoDebet" << "12abc" << "" << notANumber;
    QTest::newRow("two points") << "txtSaldoKredit" << "1.2.3" << "" << notANumber;
    QTest::newRow("sign only") << "txtSaldoKredit" << "-" << "" << notANumber;
    // Fifteen nines fit the box's length but exceed the money range, in either field.
    QTest::newRow("fifteen nines debet") << "txtSaldoDebet" << "999999999999999" << "" << tooLarge;
    QTest::newRow("fifteen nines kredit") << "txtSaldoKredit" << "999999999999999" << "" << tooLarge;
    QTest::newRow("just beyond") << "txtSaldoDebet" << "922337203685478" << "" << tooLarge;
}

void TestBalanceEditors::amounts()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    // SaldoAwal2003 is not one of the first two members, so both amount fields are enabled.
    SaldoEditor w(*BalanceEditors::byName("SaldoAwal2003"));
    w.cmdTambah_Click();
    // Both amounts start empty, then only the field under test gets the typed text.
    typeRow(w, "1.1.1.000", "Kas", "", "");
    line(w, qPrintable(field))->setText(typed);
    w.cmdSimpan_Click();
    const QString column = field == "txtSaldoDebet" ? "saldodebet" : "saldokredit";
    // An empty stored value marks a refused case: one message titled with the field's caption, the
    // editor still in Add with the text kept, and no row written.
    if (stored.isEmpty()) {
        const QString caption = field == "txtSaldoDebet" ? "Saldo Debet" : "Saldo Kredit";
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, caption + refusal);
        QCOMPARE(rec.last().title, caption);
        QCOMPARE(w.mode(), RecordEditor::Mode::Add);
        QCOMPARE(line(w, qPrintable(field))->text(), typed);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM SALDOAWAL2003").toInt(), 0);
    } else {
        QCOMPARE(rec.count(), 0);
        QCOMPARE(Sql::toMoney(db.scalar("SELECT " + column + " FROM SALDOAWAL2003")), Money::parse(stored));
        auto *grid = w.findChild<QTableView *>("DaftarAkun");
        // Debit is grid column 3 and credit column 4; accepted amounts are right-aligned there.
        const int col = column == "saldodebet" ? 3 : 4;
        QCOMPARE(grid->model()->index(0, col).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    }
}

void TestBalanceEditors::bothAmountFieldsTakeTheSameKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("debet") << "txtSaldoDebet";
    QTest::newRow("kredit") << "txtSaldoKredit";
}

void TestBalanceEditors::bothAmountFieldsTakeTheSameKeys()
{
    QFETCH(QString, field);
    TestDb t;
    SaldoEditor w(*BalanceEditors::byName("SaldoAwal2002"));
    w.cmdTambah_Click();
    QLineEdit *box = line(w, qPrintable(field));
    // Both amount boxes cap input at 15 characters.
    QCOMPARE(box->maxLength(), 15);
    // Digits and Backspace only, typed or pasted.
    QTest::keyClicks(box, "-1x2 ,5.a");
    QCOMPARE(box->text(), QString("125"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString("12"));
    QGuiApplication::clipboard()->setText("-3.000,75");
    box->setCursorPosition(1);
    // Pasting "-3.000,75" at position 1 of "12" inserts only the digits 300075, giving 13000752
    // with the cursor after them at position 7.
    box->paste();
    QCOMPARE(box->text(), QString("13000752"));
    QCOMPARE(box->cursorPosition(), 7);
    // A stored amount shown with its point stays editable.
    box->setText("-1234.5");
    box->setCursorPosition(7);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "7");
    QCOMPARE(box->text(), QString("-1234.7"));
}

void TestBalanceEditors::emptyListAndVanishedRow()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    SaldoEditor w(*BalanceEditors::byName("SaldoAkhir2002"));
    // Edit on an empty list only shows a plain message with no title or icon, and the editor stays
    // in Browse.
    w.cmdEdit_Click();
    QCOMPARE(rec.last().text, QString("Maaf belum ada data yang bisa diedit"));
    QCOMPARE(rec.last().title, QString());
    QCOMPARE(rec.last().icon, ui::Icon::None);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);
    // With an empty list the lists start empty, and a save without a choice writes empty texts.
    w.cmdTambah_Click();
    QCOMPARE(combo(w, "cbStandar")->currentText(), QString());
    line(w, "txtNomorAkun")->setText("2.1.1.000");
    line(w, "txtNamaAkun")->setText("Utang");
    w.cmdSimpan_Click();
    QCOMPARE(db.scalar("SELECT standarsaldo FROM SALDOAKHIR2002").toString(), QString());

    w.cmdEdit_Click();
    // Deleting the row behind the editor makes Hapus find nothing: it shows the message and the
    // editor stays in Edit.
    db.exec("DELETE FROM SALDOAKHIR2002");
    w.cmdHapus_Click();
    QCOMPARE(rec.last().text, QString("Tidak ada data yang bisa dihapus"));
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(w.mode(), RecordEditor::Mode::Edit);
}

void TestBalanceEditors::failedInsertIsReportedAndKeepsEntry()
{
    TestDb t;
    MessageRecorder rec;
    SaldoEditor w(*BalanceEditors::byName("SaldoAwal2004"));
    // Dropping the member's table after the editor opened makes the insert fail at Simpan.
    t.db().exec("DROP TABLE SALDOAWAL2004");
    w.cmdTambah_Click();
    typeRow(w, "1.1.1.000", "Kas", "5", "");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QVERIFY(rec.last().text.startsWith("Menyimpan saldo akun baru gagal"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // A failed insert keeps Add mode and everything typed, so the user can save again.
    QCOMPARE(w.mode(), RecordEditor::Mode::Add);
    QCOMPARE(line(w, "txtNomorAkun")->text(), QString("1.1.1.000"));
    QCOMPARE(line(w, "txtSaldoDebet")->text(), QString("5"));
}

void TestBalanceEditors::cancelRestoresTheRow()
{
    TestDb t;
    Database &db = t.db();
    yearRow(db, "SALDOAWAL2005", "1.1.1.000", "Kas");
    db.exec("UPDATE SALDOAWAL2005 SET saldokredit = ?", {Sql::money(*Money::parse("-1234.5"))});
    SaldoEditor w(*BalanceEditors::byName("SaldoAwal2005"));
    auto *grid = w.findChild<QTableView *>("DaftarAkun");
    // A credit of -1234.5 shows in the grid in parentheses with a thousands separator and two
    // decimals, and in the box as plain -1234.5.
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QString("(1,234.50)"));
    QCOMPARE(line(w, "txtSaldoKredit")->text(), QString("-1234.5"));
    w.cmdEdit_Click();
    line(w, "txtNamaAkun")->setText("typed");
    line(w, "txtSaldoKredit")->setText("99");
    // Batal drops the typed name and amount, refills the fields from the stored row and writes
    // nothing.
    w.cmdBatal_Click();
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);
    QCOMPARE(line(w, "txtNamaAkun")->text(), QString("Kas"));
    QCOMPARE(line(w, "txtSaldoKredit")->text(), QString("-1234.5"));
    QCOMPARE(db.scalar("SELECT namaakun FROM SALDOAWAL2005").toString(), QString("Kas"));
}

void TestBalanceEditors::printRefusesInexactAmounts_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // as SQL
    QTest::addColumn<QString>("label");
    // Each case stores a value as real, text or blob rather than in the money columns' own form.
    QTest::newRow("real") << "saldodebet"
                          << "12345.6789"
                          << "Saldo debet";
    QTest::newRow("real past the range") << "saldokredit"
                                         << "1e20"
                                         << "Saldo kredit";
    QTest::newRow("text") << "saldodebet"
                          << "'seratus'"
                          << "Saldo debet";
    QTest::newRow("blob") << "saldokredit"
                          << "x'3132'"
                          << "Saldo kredit";
}

// The list prints and adds every amount: one stored inexactly stops the print by name, and
// the grid alone still shows it, as such.
void TestBalanceEditors::printRefusesInexactAmounts()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, label);
    TestDb t;
    // Skipped on PostgreSQL, whose money column cannot hold these values.
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    yearRow(db, "SALDOAWAL2004", "1.1", "Kas");
    yearRow(db, "SALDOAWAL2004", "1.2", "Bank");
    // The value is pasted into the SQL as a literal, so the column keeps its type as real, text or
    // blob.
    db.exec(QString("UPDATE SALDOAWAL2004 SET %1 = %2 WHERE nomorakun = '1.2'").arg(column, value));
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    ReportRecorder reports;
    SaldoEditor w(*BalanceEditors::byName("SaldoAwal2004"));
    auto *grid = w.findChild<QTableView *>("DaftarAkun");
    // The grid marks the bad cell with "(nilai tidak tepat)" rather than failing to show the list.
    QCOMPARE(grid->model()->index(1, column == "saldodebet" ? 3 : 4).data().toString(), QString("(nilai tidak tepat)"));
    // Cetak checks every amount first and refuses the whole print with one critical message naming
    // the column, account and table.
    w.cmdCetak_Click();
    QVERIFY(reports.printed.isEmpty());
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text,
             label + " akun 1.2 di SALDOAWAL2004 bukan nilai uang yang tepat; daftar saldo tidak dapat dicetak");
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The refusal leaves the database unchanged.
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_MAIN(TestBalanceEditors)
#include "tst_balanceeditors.moc"
