/*
 * Checks Sql::RowEdit, which saves one row of a table by comparing each column's loaded value with
 * the value the window gives back. Each test inserts a row in a fresh TestDb and builds an edit
 * from a table, a WHERE clause and its parameters. It then registers columns with text, value or
 * stamp, and calls save or saveShown. The rows check four things: unchanged columns are left
 * alone, a column changed meanwhile by another desktop is a conflict, a deleted row is reported
 * missing, and any result but Written leaves the stored row as the other desktop left it.
 */
#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/RowEdit.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

// A save writes only what the user changed, and never over another desktop's change.
class TestRowEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void save_data();
    void save();
    void savedTextIsTrimmedAndStampWritten();
    void refusalSaysHowToSeeTheChange_data();
    void refusalSaysHowToSeeTheChange();
    void datesAndNumbersCheckedAsStored();
};

namespace {

// The key clause every edit here uses, bound to the single parameter '20'.
const QString Where = QStringLiteral("kelompokakun = ?");

// Reads every column the edits touch, one string per row, so that a save writing nothing can be
// checked by comparing the rows before and after.
QStringList row(Database &db)
{
    return queryRows(db, QStringLiteral("SELECT kelompokakun, keterangan, akundari, akunsampai, standarsaldo, "
                                        "jenisakun FROM KELOMPOKAKUN"));
}

} // namespace

void TestRowEdit::save_data()
{
    QTest::addColumn<QString>("typed");     // keterangan as the window gives it back
    QTest::addColumn<QString>("meanwhile"); // an UPDATE from another desktop, or nothing
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("keterangan"); // stored afterwards
    QTest::addColumn<QString>("akundari");   // stored afterwards ("<null>" for NULL)

    using R = Sql::RowEdit::Result;
    // The typed text equals the loaded text, trailing blanks included, so no column counts as
    // changed.
    QTest::newRow("untouched") << "GRUP  "
                               << "" << int(R::Unchanged) << "GRUP  "
                               << "<null>";
    // Nothing is written, so the other desktop's 'GRUP B' survives the save.
    QTest::newRow("untouched keeps the other desktop's change")
        << "GRUP  "
        << "keterangan = 'GRUP B'" << int(R::Unchanged) << "GRUP B"
        << "<null>";
    // akundari was changed elsewhere but left as loaded here. Only keterangan is written, and the
    // other desktop's 1 is kept.
    QTest::newRow("other column changed meanwhile") << "BARU"
                                                    << "akundari = '1'" << int(R::Written) << "BARU"
                                                    << "1";
    // Both sides changed keterangan, so the save is refused and the other desktop's value stays.
    QTest::newRow("same column changed meanwhile") << "BARU"
                                                   << "keterangan = 'GRUP B'" << int(R::Conflict) << "GRUP B"
                                                   << "<null>";
    QTest::newRow("row deleted meanwhile") << "BARU"
                                           << "DELETE" << int(R::Missing) << ""
                                           << "";
    // A missing row is reported even when nothing was typed.
    QTest::newRow("untouched row deleted meanwhile") << "GRUP  "
                                                     << "DELETE" << int(R::Missing) << ""
                                                     << "";
}

void TestRowEdit::save()
{
    QFETCH(QString, typed);
    QFETCH(QString, meanwhile);
    QFETCH(int, result);
    QFETCH(QString, keterangan);
    QFETCH(QString, akundari);
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, standarsaldo) VALUES ('20', 'GRUP  ', 'Debet')");
    // These values are read before the other desktop acts, standing for what the window loaded
    // when it was opened.
    const QVariant loadedKet = db.scalar("SELECT keterangan FROM KELOMPOKAKUN");
    const QVariant loadedDari = db.scalar("SELECT akundari FROM KELOMPOKAKUN");
    {
        // The other desktop's change is made, and its scope ends, before the edit is built.
        OtherDesktop other(db);
        if (meanwhile == "DELETE")
            other.db.exec("DELETE FROM KELOMPOKAKUN");
        else if (!meanwhile.isEmpty())
            other.db.exec("UPDATE KELOMPOKAKUN SET " + meanwhile);
    }
    const QStringList before = row(db);

    Sql::RowEdit edit(QStringLiteral("KELOMPOKAKUN"), Where, {QStringLiteral("20")});
    edit.text(QStringLiteral("keterangan"), loadedKet, typed);
    edit.text(QStringLiteral("akundari"), loadedDari, QString()); // NULL shown as an empty box
    // Loaded and current values are the same, so standarsaldo is not counted as changed.
    edit.value(QStringLiteral("standarsaldo"), QStringLiteral("Debet"), QStringLiteral("Debet"));
    QCOMPARE(int(edit.save(db)), result);

    // Any result other than Written must leave the row exactly as it was after the other desktop's
    // change.
    if (result != int(Sql::RowEdit::Result::Written))
        QCOMPARE(row(db), before); // nothing written
    // A deleted row has nothing left to read back.
    if (meanwhile == "DELETE")
        return;
    QCOMPARE(db.scalar("SELECT keterangan FROM KELOMPOKAKUN").toString(), keterangan);
    const QVariant dari = db.scalar("SELECT akundari FROM KELOMPOKAKUN");
    QCOMPARE(dari.isNull() ? QStringLiteral("<null>") : dari.toString(), akundari);
}

void TestRowEdit::savedTextIsTrimmedAndStampWritten()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES ('20', NULL)");
    Sql::RowEdit edit(QStringLiteral("KELOMPOKAKUN"), Where, {QStringLiteral("20")});
    // The loaded value is NULL, and the typed text is trimmed before it is stored, giving BARU.
    edit.text(QStringLiteral("keterangan"), QVariant(), QStringLiteral("  BARU "));
    // A stamp column is written with the save but is not listed among the changed columns.
    edit.stamp(QStringLiteral("jenisakun"), QStringLiteral("X"));
    QCOMPARE(edit.changedColumns(), QStringList{"keterangan"});
    QCOMPARE(int(edit.saveShown(db, "Kelompok akun '20'")), int(Sql::RowEdit::Result::Written));
    // The concatenation shows that the trimmed text and the stamp were both stored.
    QCOMPARE(db.scalar("SELECT keterangan || jenisakun FROM KELOMPOKAKUN").toString(), QStringLiteral("BARUX"));

    // Another desktop's change to the column typed over: refused by name, nothing written.
    db.exec("UPDATE KELOMPOKAKUN SET keterangan = 'LAIN'");
    Sql::RowEdit stale(QStringLiteral("KELOMPOKAKUN"), Where, {QStringLiteral("20")});
    // The window loaded BARU, but the stored value is now LAIN, so saveShown throws a DbError
    // instead of returning a result.
    stale.text(QStringLiteral("keterangan"), QStringLiteral("BARU"), QStringLiteral("KETIK"));
    try {
        stale.saveShown(db, "Kelompok akun '20'");
        QFAIL("a stale save must be refused");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), Sql::RowEdit::conflictText("Kelompok akun '20'"));
    }
    QCOMPARE(db.scalar("SELECT keterangan FROM KELOMPOKAKUN").toString(), QStringLiteral("LAIN"));
}

void TestRowEdit::refusalSaysHowToSeeTheChange_data()
{
    QTest::addColumn<int>("see");
    QTest::addColumn<QString>("text");
    // The shared first part of the message; the SeeChange value picks the sentence that follows
    // it.
    const QString refused = "Kelompok akun '20' telah diubah dari desktop lain sejak dibuka di sini; tidak ada "
                            "yang disimpan. ";
    QTest::newRow("a window whose Batal reads the row again")
        << int(Sql::RowEdit::SeeChange::Batal) << refused + "Tekan Batal untuk melihat perubahan tersebut.";
    QTest::newRow("a window closed to see it")
        << int(Sql::RowEdit::SeeChange::Reopen)
        << refused + "Tutup lalu buka lagi data itu untuk melihat perubahan tersebut.";
}

// The refusal tells the way to the other desktop's change that the window offers.
void TestRowEdit::refusalSaysHowToSeeTheChange()
{
    QFETCH(int, see);
    QFETCH(QString, text);
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES ('20', 'LAIN')");
    Sql::RowEdit stale(QStringLiteral("KELOMPOKAKUN"), Where, {QStringLiteral("20")});
    stale.text(QStringLiteral("keterangan"), QStringLiteral("BARU"), QStringLiteral("KETIK"));
    try {
        stale.saveShown(db, "Kelompok akun '20'", Sql::RowEdit::SeeChange(see));
        QFAIL("a stale save must be refused");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), text);
    }
}

void TestRowEdit::datesAndNumbersCheckedAsStored()
{
    TestDb t;
    Database &db = t.db();
    // A date in its SQL form is text, and so is a NULL date; neither is checked as a text box is.
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, jumlah) VALUES ('1', NULL, NULL), "
            "('2', '2004-01-05', 70)");
    // Row 1 holds NULLs, and row 2 holds a date and a number; both must save.
    for (const char *nomor : {"1", "2"}) {
        const QVariant date = db.scalar("SELECT tanggaljurnal FROM JURNALKASMASUK WHERE nomorjurnal = ?", {nomor});
        const QVariant jumlah = db.scalar("SELECT jumlah FROM JURNALKASMASUK WHERE nomorjurnal = ?", {nomor});
        Sql::RowEdit edit(QStringLiteral("JURNALKASMASUK"), QStringLiteral("nomorjurnal = ?"), {nomor});
        // The loaded date is turned into the same SQL form as the new one, so the two are compared
        // as stored.
        edit.value(QStringLiteral("tanggaljurnal"), Sql::date(Dates::fromSql(date)), Sql::date(QDate(2004, 2, 29)));
        edit.value(QStringLiteral("jumlah"), jumlah, 80);
        QCOMPARE(int(edit.save(db)), int(Sql::RowEdit::Result::Written));
    }
    // dateText renders the date column as text in the database's own dialect, so the expected
    // strings do not depend on how dates are stored.
    QCOMPARE(queryRows(db, QString("SELECT %1, jumlah FROM JURNALKASMASUK ORDER BY nomorjurnal")
                               .arg(db.dialect().dateText("tanggaljurnal"))),
             (QStringList{"2004-02-29|80", "2004-02-29|80"}));
}

QTEST_GUILESS_MAIN(TestRowEdit)
#include "tst_rowedit.moc"
