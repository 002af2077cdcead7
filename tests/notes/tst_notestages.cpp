/*
 * Tests the notes computation run directly on the database: fixtures write balances into the four
 * source tables and result rows into the statement tables, run the two-column or one-column
 * computation, and read note rows back as "saldolalu|saldo|mutasi". In the expected rows, "-"
 * marks a NULL field and "none" marks a missing row, the same word balanceOrNone uses to skip
 * writing a row. Whole-database checks compare snapshot() of every note row before and after a
 * run, against a model built stage by stage for generated books, and against the rules in
 * checkNoteRules. The selection cases share one database that is built on their first row and
 * released after their last row, which needs selection_data to have recorded every account and the
 * last tag first.
 */
#include "db/DbError.h"
#include "notes/NotesFixture.h"
#include "support/TestDb.h"

#include <QScopeGuard>
#include <QtTest>
#include <memory>

using namespace nfx;

namespace {

// Note table names read back by several tests.
const QString Saham = QStringLiteral("SAHAM");
const QString Selisih = QStringLiteral("SELISIHKEWAJIBANAKTUARIA");
const QString Bunga = QStringLiteral("PENJELASANBUNGA");
const QString Pph = QStringLiteral("PENJELASANPPH");

// The note tables of a family that list the account.
QStringList notesListing(Database &db, const ::Notes::NoteFamily &f, const QString &nomor)
{
    // Entries are checked in family order, so the result compares to an expected list written in
    // that order.
    QStringList out;
    for (const ::Notes::NoteEntry &e : f.entries)
        if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE nomorakun = ?").arg(e.table), {nomor}))
            out << e.table;
    return out;
}

// A balance-table value: nullptr for NULL; "none" for no row.
void balanceOrNone(Database &db, const QString &table, const QString &nomor, const char *saldo)
{
    // A null pointer is passed on and written as a NULL balance; only the literal "none" writes no
    // row at all.
    if (!saldo || qstrcmp(saldo, "none") != 0)
        balance(db, table, nomor, saldo);
}

// What every reader may rely on, checked on the tables themselves: each treated note adds
// up (movements = report - comparison), holds no zero and no row without a balance, and no
// account is in two notes of one family.
void checkNoteRules(Database &db)
{
    for (const ::Notes::NoteFamily *f : families()) {
        for (const ::Notes::NoteEntry &e : f->entries) {
            // Notes without movements are left out of the sum and zero checks, but still take part
            // in the duplicate check below.
            if (!e.movements)
                continue;
            // mutasi − saldo + saldolalu summed over the table must be 0; COALESCE makes an empty
            // table or an all-NULL column count as 0. Row 800|1300|500 gives 500 − 1300 + 800 = 0.
            // The table name is prefixed so a failure names the note.
            QCOMPARE(e.table + ": " +
                         text(db.scalar(QStringLiteral("SELECT COALESCE(SUM(mutasi), 0) - COALESCE(SUM(saldo), 0) "
                                                       "+ COALESCE(SUM(saldolalu), 0) FROM %1")
                                            .arg(e.table))),
                     e.table + ": 0");
            // A stored zero in any amount column, or a row with both balances NULL, counts as a
            // breach.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE saldo = 0 OR saldolalu = 0 OR mutasi = 0 "
                                              "OR (saldo IS NULL AND saldolalu IS NULL)")
                                   .arg(e.table))
                         .toInt(),
                     0);
        }
        // UNION ALL keeps duplicates, so an account listed in two notes of the same family shows
        // up as a group with a count above 1.
        QStringList parts;
        for (const ::Notes::NoteEntry &e : f->entries)
            parts << QStringLiteral("SELECT nomorakun FROM %1").arg(e.table);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT nomorakun FROM (%1) u GROUP BY nomorakun "
                                          "HAVING COUNT(*) > 1) d")
                               .arg(parts.join(" UNION ALL ")))
                     .toInt(),
                 0);
    }
}

} // namespace

// The notes computation: the three stages of both families over source tables filled here,
// with the movement, the added accounts, the result row, the selections, the invariants of
// a generated year against a model, and the run's all-or-nothing under the statements lock.
class TestNoteStages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void tableSet();
    void twoColumnThenOneColumn();
    void accountsOfTheReportDateAreListed_data();
    void accountsOfTheReportDateAreListed();
    void selection_data();
    void selection();
    void actuarialDifference_data();
    void actuarialDifference();
    void incomeTax();
    void equalSourcesShowNoMovement();
    void movementAtRangeEnds_data();
    void movementAtRangeEnds();
    void generatedYearMatchesModel_data();
    void generatedYearMatchesModel();
    void failureLeavesEveryNoteAsItWas_data();
    void failureLeavesEveryNoteAsItWas();
    void secondDesktopWaitsForTheRun();

private:
    // The selection cases share one database holding every account of the table.
    QStringList m_selectionAccounts;
    // Tag of the last selection row, compared with the running tag to know when the shared
    // database can go.
    QString m_lastSelectionTag;
    // Created by the first selection row that runs and reset after the last one.
    std::unique_ptr<TestDb> m_selectionDb;
};

void TestNoteStages::tableSet()
{
    TestDb t;
    // The entry counts match the rows of the two print windows' lists.
    QCOMPARE(::Notes::neraca().entries.size(), 40);
    QCOMPARE(::Notes::hasilUsaha().entries.size(), 22);
    // Position 26 selects no accounts, and the selection test checks that its table stays empty.
    QCOMPARE(::Notes::neraca().entries[26].table, QStringLiteral("PENJELASANAKTIVAOPERASIONALTANAHDANBANGUNAN"));
    QVERIFY(::Notes::neraca().entries[26].accounts.isEmpty());
    QCOMPARE(::Notes::neraca().entries[34].table, Selisih);
    for (const ::Notes::NoteFamily *f : families())
        for (const ::Notes::NoteEntry &e : f->entries) {
            // Each note table is queried with all five columns and must hold no rows in a fresh
            // database.
            QSqlQuery q = t.db().exec(
                QStringLiteral("SELECT nomorakun, namaakun, saldo, saldolalu, mutasi FROM %1").arg(e.table));
            QVERIFY2(!q.next(), qPrintable(e.table));
        }
}

// SAHAM through a two-column run and a one-column run after it: comparison balance, report
// balance, the later report balance, and the row after each run ("saldolalu|saldo|mutasi").
void TestNoteStages::twoColumnThenOneColumn()
{
    struct Case
    {
        const char *nomor, *lalu, *kini, *afterTwo, *later, *afterOne;
    };
    // Traced: 001 goes 800→1300 for 500, then report 0 gives a NULL saldo and −800; zeros at one
    // date are stored as NULL (003, 004); equal balances leave mutasi NULL (007); 002 keeps four
    // decimals, 1300 − 800.0001 = 499.9999; zero or NULL at both dates writes no row (008, 010);
    // 009 has no source rows until the later 250 adds it.
    const Case cases[] = {
        {"1.1.17.001", "800", "1300", "800|1300|500", "0", "800|-|-800"},
        {"1.1.17.002", "800.0001", "1300", "800.0001|1300|499.9999", "1300", "800.0001|1300|499.9999"},
        {"1.1.17.003", "0", "500", "-|500|500", "700", "-|700|700"},
        {"1.1.17.004", "500", "0", "500|-|-500", "0", "500|-|-500"},
        {"1.1.17.005", nullptr, "500", "-|500|500", "500", "-|500|500"},
        {"1.1.17.006", "300", "none", "300|-|-300", "none", "300|-|-300"},
        {"1.1.17.007", "700", "700", "700|700|-", "none", "700|-|-700"},
        {"1.1.17.008", "0", "0", "none", "40", "-|40|40"},
        {"1.1.17.010", nullptr, nullptr, "none", nullptr, "none"},
        {"1.1.17.009", "none", "none", "none", "250", "-|250|250"},
        {"1.1.17.011", "none", "-60", "-|-60|-60", "-60", "-|-60|-60"},
    };
    TestDb t;
    Database &db = t.db();
    for (const Case &c : cases) {
        balanceOrNone(db, "NERACASALDOLALU", c.nomor, c.lalu);
        balanceOrNone(db, "NERACASALDO", c.nomor, c.kini);
    }
    // The two-column run reads both source tables and fills the notes from nothing.
    twoColumnRun(db);
    for (const Case &c : cases)
        QCOMPARE(c.nomor + QStringLiteral(": ") + noteRow(db, Saham, c.nomor),
                 c.nomor + QStringLiteral(": ") + c.afterTwo);

    // Only the report-date source is replaced; in every afterOne row that has one, saldolalu
    // equals the afterTwo value from the first run.
    db.exec("DELETE FROM NERACASALDO");
    for (const Case &c : cases)
        balanceOrNone(db, "NERACASALDO", c.nomor, c.later);
    oneColumnRun(db);
    for (const Case &c : cases)
        QCOMPARE(c.nomor + QStringLiteral(": ") + noteRow(db, Saham, c.nomor),
                 c.nomor + QStringLiteral(": ") + c.afterOne);
    // An account first listed by the one-column run still gets its name, taken as accountName
    // gives it.
    QCOMPARE(db.scalar("SELECT namaakun FROM SAHAM WHERE nomorakun = '1.1.17.009'").toString(),
             accountName("1.1.17.009"));
}

void TestNoteStages::accountsOfTheReportDateAreListed_data()
{
    QTest::addColumn<bool>("twoColumnFirst");
    QTest::newRow("two-column run") << true;
    QTest::newRow("one-column run on empty notes") << false;
}

// An account absent from the comparison balances is in its note all the same, and each
// note adds up to its selection in the report-date source.
void TestNoteStages::accountsOfTheReportDateAreListed()
{
    QFETCH(bool, twoColumnFirst);
    TestDb t;
    Database &db = t.db();
    balance(db, "SALDOHASILUSAHALALU", "3.1.11.001", "800");
    balance(db, "SALDOHASILUSAHALALU", "3.1.12.001", "100");
    balance(db, "SALDOHASILUSAHA", "3.1.11.001", "1300");
    balance(db, "SALDOHASILUSAHA", "3.1.11.005", "250");
    balance(db, "SALDOHASILUSAHA", "3.1.17.001", "75");
    balance(db, "NERACASALDO", "1.1.17.001", "90");
    if (twoColumnFirst)
        twoColumnRun(db);
    else
        oneColumnRun(db);
    QCOMPARE(noteRow(db, Bunga, "3.1.11.005"), QString("-|250|250"));
    // A one-column run on empty notes has no comparison side, so saldolalu stays NULL and the
    // movement equals the report balance.
    QCOMPARE(noteRow(db, Bunga, "3.1.11.001"), twoColumnFirst ? QString("800|1300|500") : QString("-|1300|1300"));
    // An account with a comparison balance only is absent after a one-column run on empty notes.
    QCOMPARE(noteRow(db, Bunga, "3.1.12.001"), twoColumnFirst ? QString("100|-|-100") : QString("none"));
    QCOMPARE(text(db.scalar("SELECT SUM(saldo) FROM PENJELASANBUNGA")), QString("1550"));
    QCOMPARE(text(db.scalar("SELECT SUM(saldo) FROM PENJELASANDEVIDEN")), QString("75"));
    QCOMPARE(noteRow(db, Saham, "1.1.17.001"), QString("-|90|90"));
    // Row "6" of the actuarial note is written even with no statement rows, all three fields NULL.
    QCOMPARE(noteRow(db, Selisih, "6"), QString("-|-|-"));

    // And in a one-column run after it, a newly opened account joins too.
    balance(db, "SALDOHASILUSAHA", "3.1.13.002", "50");
    // The raw value 1000 × 10000 reads back as 1000, so the later sum is 1000 + 250 + 50 = 1300.
    db.exec("UPDATE SALDOHASILUSAHA SET saldo = 1000 * 10000 WHERE nomorakun = '3.1.11.001'");
    oneColumnRun(db);
    QCOMPARE(noteRow(db, Bunga, "3.1.13.002"), QString("-|50|50"));
    QCOMPARE(text(db.scalar("SELECT SUM(saldo) FROM PENJELASANBUNGA")), QString("1300"));
}

void TestNoteStages::selection_data()
{
    QTest::addColumn<QString>("nomor");
    QTest::addColumn<QStringList>("neraca");
    QTest::addColumn<QStringList>("hasilUsaha");

    const QStringList none;
    // Each data row also records its account for the shared database and becomes the last tag
    // seen.
    const auto row = [this](const char *tag, const QString &nomor, const QStringList &neraca,
                            const QStringList &hasilUsaha) {
        QTest::newRow(tag) << nomor << neraca << hasilUsaha;
        m_selectionAccounts << nomor;
        m_lastSelectionTag = QString::fromLatin1(tag);
    };
    row("range start", "1.3.11.000", {"PIUTANGHASILINVESTASI"}, none);
    row("range end", "1.3.28.999", {"PIUTANGHASILINVESTASI"}, none);
    row("past the range", "1.3.29.001", {"PENJELASANPIUTANGINVESTASI"}, none);
    row("other operating assets", "1.4.14.000", {"AKTIVAOPERASIONALLAINNYA"}, none);
    row("1.3.35 other receivables", "1.3.35.001", {"PIUTANGLAINLAIN"}, none);
    row("1.3.36 late interest", "1.3.36.001", {"PENJELASANBUNGATERLAMBATIURAN"}, none);
    row("contribution by equality", "1.3.34.002", {"PENJELASANIURANNORMALPESERTA"}, none);
    row("contribution neighbour", "1.3.34.004", none, none);
    row("depreciation of assets", "4.2.13.004", none, {"PENJELASANPENYUSUTANAKTIVA"});
    row("third-party services", "4.2.13.005", none, {"PENJELASANJASAPIHAKKETIGA"});
    // An account can be in one note of each family; the duplicate rule only applies within a
    // family.
    row("dividend receivable", "1.3.17.001", {"PIUTANGHASILINVESTASI"}, {"PENJELASANDEVIDEN"});
    row("rent receivable", "1.3.24.001", {"PIUTANGHASILINVESTASI"}, {"PENJELASANSEWA"});
    row("other income", "5.1.15.001", none, {"PENJELASANPENDAPATANLAIN"});
    row("income tax", "5.3.11.001", none, {"PENJELASANPPH"});
    row("text past the range", "4.2.13.010", none, none);
    // Neither a longer group number, 3.1.110, nor the bare prefix 3.1.11 counts as group 3.1.11.
    row("wider group", "3.1.110.001", none, none);
    row("short of a group", "3.1.11", none, none);
    row("dividends of the statement only", "3.1.20.001", none, none);
    row("actuarial difference", "2.2.11.001", {"SELISIHKEWAJIBANAKTUARIA"}, none);
}

// Which notes list an account with a balance at both dates; position 26 lists none.
void TestNoteStages::selection()
{
    QFETCH(QString, nomor);
    QFETCH(QStringList, neraca);
    QFETCH(QStringList, hasilUsaha);
    // Built on the first row only: every recorded account gets 100 at both comparison sources and
    // 250 at both report sources, then one two-column run serves all rows.
    if (!m_selectionDb) {
        m_selectionDb = std::make_unique<TestDb>();
        Database &db = m_selectionDb->db();
        for (const QString &account : std::as_const(m_selectionAccounts)) {
            for (const char *table : {"NERACASALDOLALU", "SALDOHASILUSAHALALU"})
                balance(db, table, account, "100");
            for (const char *table : {"NERACASALDO", "SALDOHASILUSAHA"})
                balance(db, table, account, "250");
        }
        twoColumnRun(db);
    }
    // The last case hands the connection back before the next test opens its own.
    const auto done = qScopeGuard([this] {
        // The guard fires even when a QCOMPARE below returns early, so a failed last row still
        // releases the database.
        if (m_lastSelectionTag == QLatin1String(QTest::currentDataTag()))
            m_selectionDb.reset();
    });
    Database &db = m_selectionDb->db();
    QCOMPARE(notesListing(db, ::Notes::neraca(), nomor), neraca);
    QCOMPARE(notesListing(db, ::Notes::hasilUsaha(), nomor), hasilUsaha);
    // Even with every account present, position 26 stays empty.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM PENJELASANAKTIVAOPERASIONALTANAHDANBANGUNAN").toInt(), 0);
}

void TestNoteStages::actuarialDifference_data()
{
    QTest::addColumn<QString>("lalu"); // statement rows' current result; "" NULL, "none" no row
    QTest::addColumn<QString>("kini");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("afterTwo"); // row "6"
    QTest::addColumn<QString>("afterOne");

    // Row "6" gets no movement: 1000 to 1750 gives "1000|1750|-", and the one-column run replaces
    // only saldo, with 2000.
    QTest::newRow("results") << "1000"
                             << "1750"
                             << "2000"
                             << "1000|1750|-"
                             << "1000|2000|-";
    // An empty string writes a null amount, so both sides are NULL until the later −5.
    QTest::newRow("both NULL") << ""
                               << ""
                               << "-5"
                               << "-|-|-"
                               << "-|-5|-";
    QTest::newRow("no statement rows") << "none"
                                       << "none"
                                       << "none"
                                       << "-|-|-"
                                       << "-|-|-";
}

// The row "6" carries the current result beside the accounts, which keep their zeros.
void TestNoteStages::actuarialDifference()
{
    QFETCH(QString, lalu);
    QFETCH(QString, kini);
    QFETCH(QString, later);
    QFETCH(QString, afterTwo);
    QFETCH(QString, afterOne);
    TestDb t;
    Database &db = t.db();
    // Empties the statement table and writes a single row unless the value is "none"; an empty
    // string writes a null Amount.
    const auto setResult = [&db](const char *table, const QString &v) {
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        if (v != QLatin1String("none"))
            statementRow(db, table, v.isEmpty() ? Amount() : amt(qPrintable(v)));
    };
    balance(db, "NERACASALDOLALU", "2.2.11.001", "0");
    balance(db, "NERACASALDO", "2.2.11.001", "0");
    balance(db, "NERACASALDOLALU", "2.2.11.002", "300");
    setResult("LAPORANNERACALALU", lalu);
    setResult("LAPORANNERACA", kini);
    twoColumnRun(db);
    // In this note zero balances are kept as 0 and mutasi stays NULL, unlike SAHAM, where a zero
    // becomes NULL.
    QCOMPARE(noteRow(db, Selisih, "2.2.11.001"), QString("0|0|-"));
    // A comparison balance alone gives "300|-|-": no report balance and no movement.
    QCOMPARE(noteRow(db, Selisih, "2.2.11.002"), QString("300|-|-"));
    QCOMPARE(noteRow(db, Selisih, "6"), afterTwo);
    QCOMPARE(db.scalar("SELECT namaakun FROM SELISIHKEWAJIBANAKTUARIA WHERE nomorakun = '6'").toString(),
             QString("Hasil Usaha Berjalan"));

    setResult("LAPORANNERACA", later);
    oneColumnRun(db);
    QCOMPARE(noteRow(db, Selisih, "6"), afterOne);
    QCOMPARE(noteRow(db, Selisih, "2.2.11.001"), QString("0|0|-"));
    // Two accounts and row "6"; the one-column run updates row "6" in place rather than adding a
    // second one.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SELISIHKEWAJIBANAKTUARIA").toInt(), 3);
}

void TestNoteStages::incomeTax()
{
    TestDb t;
    Database &db = t.db();
    balance(db, "SALDOHASILUSAHALALU", "5.3.11.001", "0");
    balance(db, "SALDOHASILUSAHA", "5.3.11.001", "1200");
    balance(db, "SALDOHASILUSAHALALU", "5.3.11.002", "0");
    balance(db, "SALDOHASILUSAHA", "5.3.11.002", "0");
    twoColumnRun(db);
    // A zero comparison balance is stored as NULL, and the movement is the whole 1200.
    QCOMPARE(noteRow(db, Pph, "5.3.11.001"), QString("-|1200|1200"));
    // Zero at both dates writes no row.
    QCOMPARE(noteRow(db, Pph, "5.3.11.002"), QString("none"));
}

// The report date equal to the comparison date: no movement anywhere but in no row lost.
void TestNoteStages::equalSourcesShowNoMovement()
{
    TestDb t;
    Database &db = t.db();
    Books b = generateBooks(generateAccounts(400), 7);
    // Report balances and results are set equal to the comparison ones before loading.
    b.kini = b.lalu;
    b.resultKini = b.resultLalu;
    loadBooks(db, b);
    twoColumnRun(db);
    int rows = 0;
    for (const ::Notes::NoteFamily *f : families())
        for (const ::Notes::NoteEntry &e : f->entries) {
            if (!e.movements)
                continue;
            rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(e.table)).toInt();
            // Every row of a movement note must hold both balances, equal to each other, and a
            // NULL movement.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE mutasi IS NOT NULL OR saldo IS NULL "
                                              "OR saldolalu IS NULL OR saldo <> saldolalu")
                                   .arg(e.table))
                         .toInt(),
                     0);
        }
    // At least this many rows must have gone through the check above.
    QVERIFY(rows > 300);
}

void TestNoteStages::movementAtRangeEnds_data()
{
    QTest::addColumn<QString>("lalu");
    QTest::addColumn<QString>("kini");
    QTest::addColumn<QString>("row"); // "saldolalu|saldo|mutasi"; empty: refused
    // clang-format off
    QTest::newRow("up to the largest") << "-0.0001" << "922337203685477.5806" << "-0.0001|922337203685477.5806|922337203685477.5807";
    QTest::newRow("down to the least") << "922337203685477.5807" << "-0.0001" << "922337203685477.5807|-0.0001|-922337203685477.5808";
    // −0.0001 to …5807 would need …5808, one past the largest; the next row needs −…5809; the last
    // needs 5e14 − (−5e14) = 1e15, past either bound though both balances are in range.
    QTest::newRow("above the largest") << "-0.0001" << "922337203685477.5807" << "";
    QTest::newRow("below the least") << "0.0002" << "-922337203685477.5807" << "";
    QTest::newRow("opposite sides") << "-500000000000000" << "500000000000000" << "";
    // clang-format on
}

// Two balances in range may lie further apart than a movement can hold: the notes are
// refused by name with nothing written, never left with the database's own error.
void TestNoteStages::movementAtRangeEnds()
{
    QFETCH(QString, lalu);
    QFETCH(QString, kini);
    QFETCH(QString, row);
    TestDb t;
    Database &db = t.db();
    balance(db, "NERACASALDOLALU", "1.1.17.001", lalu.toLatin1().constData());
    balance(db, "NERACASALDO", "1.1.17.001", kini.toLatin1().constData());
    // Taken before the run, to prove a refused run wrote nothing.
    const QStringList before = snapshot(db);
    try {
        twoColumnRun(db);
        // Getting here on a case that expects a refusal means an out-of-range movement was stored.
        QVERIFY2(!row.isEmpty(), "a movement beyond the money range was stored");
        QCOMPARE(noteRow(db, Saham, "1.1.17.001"), row);
    } catch (const DbError &e) {
        QVERIFY2(row.isEmpty(), qPrintable(e.driverText()));
        // The refusal names the account and the table and says the balance-sheet notes were not
        // computed.
        QCOMPARE(e.driverText(), QString("Mutasi akun 1.1.17.001 di SAHAM melebihi batas nilai uang yang dapat "
                                         "disimpan; penjelasan neraca tidak dihitung"));
        QCOMPARE(snapshot(db), before);
    }
}

void TestNoteStages::generatedYearMatchesModel_data()
{
    QTest::addColumn<int>("accounts");
    QTest::newRow("600 accounts") << 600;
}

// A generated year through a two-column run and a one-column run after it: every note row
// equals the model's, and the notes keep their rules whatever the data.
void TestNoteStages::generatedYearMatchesModel()
{
    QFETCH(int, accounts);
    TestDb t;
    Database &db = t.db();
    const std::vector<QString> numbers = generateAccounts(accounts);
    Books b = generateBooks(numbers, 2004);
    loadBooks(db, b);
    twoColumnRun(db);
    // The model goes through the three stages of each family in order, the same path as a
    // two-column run.
    NoteSet model;
    for (const ::Notes::NoteFamily *f : families()) {
        modelStage1(model, *f, b);
        modelStage2(model, *f, b);
        modelStage3(model, *f);
    }
    QCOMPARE(snapshot(db), modelSnapshot(model));
    checkNoteRules(db);
    // The one-column half builds on the first run's notes, so it is skipped once those already
    // differ.
    if (QTest::currentTestFailed())
        return;

    // New report-date balances and a new result; the comparison side stays as loaded.
    b.kini = laterBalances(numbers, 2005);
    b.resultKini = amt("123.45");
    {
        Transaction tx(db);
        fillSource(db, "NERACASALDO", b.kini);
        fillSource(db, "SALDOHASILUSAHA", b.kini);
        statementRow(db, "LAPORANNERACA", b.resultKini);
        tx.commit();
    }
    oneColumnRun(db);
    // Only stages 2 and 3 are replayed on the model, which is what a one-column run must match.
    for (const ::Notes::NoteFamily *f : families()) {
        modelStage2(model, *f, b);
        modelStage3(model, *f);
    }
    QCOMPARE(snapshot(db), modelSnapshot(model));

    checkNoteRules(db);
}

void TestNoteStages::failureLeavesEveryNoteAsItWas_data()
{
    QTest::addColumn<QString>("dropTable");
    QTest::addColumn<QString>("secondRowIn");
    QTest::addColumn<bool>("twoColumn");

    // A failure comes either from a dropped note table or from a second row in a statement table.
    QTest::newRow("balance-sheet note missing") << "PENJELASANIURANNORMALPESERTA"
                                                << "" << true;
    QTest::newRow("results note missing") << "PENJELASANPENYUSUTANAKTIVA"
                                          << "" << true;
    QTest::newRow("results note missing, one column") << "PENJELASANBEBANLAIN"
                                                      << "" << false;
    QTest::newRow("two comparison statement rows") << ""
                                                   << "LAPORANNERACALALU" << true;
    QTest::newRow("two current statement rows") << ""
                                                << "LAPORANNERACA" << true;
    QTest::newRow("two current rows, one column") << ""
                                                  << "LAPORANNERACA" << false;
}

// A run that fails anywhere leaves every note as the last complete run left it.
void TestNoteStages::failureLeavesEveryNoteAsItWas()
{
    QFETCH(QString, dropTable);
    QFETCH(QString, secondRowIn);
    QFETCH(bool, twoColumn);
    TestDb t;
    Database &db = t.db();
    const std::vector<QString> numbers = generateAccounts(300);
    // A first full run gives the state every failed run must leave untouched.
    loadBooks(db, generateBooks(numbers, 1));
    twoColumnRun(db);
    const QStringList before = snapshot(db);
    QVERIFY(before.size() > 200);

    // New books, so a run that went through would change the notes.
    loadBooks(db, generateBooks(numbers, 2));
    if (!dropTable.isEmpty())
        db.exec(QStringLiteral("DROP TABLE %1").arg(dropTable));
    if (!secondRowIn.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (hasilusahaberjalan) VALUES (5)").arg(secondRowIn));
    QString message;
    try {
        twoColumn ? twoColumnRun(db) : oneColumnRun(db);
    } catch (const DbError &e) {
        message = e.driverText();
    }
    QVERIFY2(!message.isEmpty(), "the run did not fail");
    if (!secondRowIn.isEmpty())
        QVERIFY2(message.contains(secondRowIn + ' '), qPrintable(message));
    QStringList expected = before;
    if (!dropTable.isEmpty())
        expected.removeIf([&](const QString &row) { return row.startsWith(dropTable + '|'); });
    QCOMPARE(snapshot(db), expected);
    // The failed run leaves no transaction open on the connection.
    QVERIFY(!db.inTransaction());
}

// Two desktops on one PostgreSQL database: a second run waits for the first to commit.
void TestNoteStages::secondDesktopWaitsForTheRun()
{
    TestDb t;
    if (!t.isPostgres())
        QSKIP("SQLite serialises writers by its file lock");
    Database &db = t.db();
    balance(db, "NERACASALDOLALU", "1.1.17.001", "800");
    balance(db, "NERACASALDOLALU", "1.1.17.002", "900");
    // A copy of the connection settings under a new name opens a second connection to the same
    // database.
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    Database &second = Database::open(other);
    // Waiting for a lock ends after 300 ms with an error instead of blocking the test.
    second.exec("SET lock_timeout = '300ms'");

    // The first run stays inside an open transaction and keeps its locks until the commit below.
    db.begin();
    modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu(db);
    bool waited = false;
    try {
        modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu(second);
    } catch (const DbError &e) {
        // Only a lock-timeout error counts as waiting; any other error leaves waited false.
        waited = e.driverText().contains(QLatin1String("lock timeout"));
    }
    QVERIFY(waited);
    // The timed-out run leaves the second connection outside a transaction.
    QVERIFY(!second.inTransaction());
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM SAHAM").toInt(), 0); // the first run is not visible yet
    db.commit();

    // After the commit both accounts from the first run are visible to the second connection.
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM SAHAM").toInt(), 2);
    second.exec("DELETE FROM NERACASALDOLALU WHERE nomorakun = '1.1.17.002'");
    // A run on the second connection after the first has committed goes through and rewrites
    // SAHAM, leaving one row seen from the first.
    modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu(second);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SAHAM").toInt(), 1);
    // Closes the second connection by the name it was opened under.
    Database::close(other.name);
}

QTEST_GUILESS_MAIN(TestNoteStages)
#include "tst_notestages.moc"
