/*
 * Checks that each text box of the group window reports the expected accessible name, the label a
 * screen reader reads for it; each data row pairs a box's object name with the name expected.
 */
#include "AccountsTestKit.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "support/TestDb.h"

#include <QAccessible>
#include <QtTest>

using namespace kit;

// The group window's text boxes as a screen reader announces them.
class TestGroupFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void boxesAreNamed_data();
    void boxesAreNamed();
};

void TestGroupFields::boxesAreNamed_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("code") << "txtKelompokAkun"
                          << "Kode Akun";
    QTest::newRow("description") << "txtKeterangan"
                                 << "Nama Kelompok Akun";
    QTest::newRow("range from") << "txtAkunDari"
                                << "No. Akun Dari";
    QTest::newRow("range to") << "txtAkunSampai"
                              << "No. Akun Sampai";
}

void TestGroupFields::boxesAreNamed()
{
    QFETCH(QString, box);
    QFETCH(QString, name);
    TestDb t;
    KelompokNomorAkun w;
    // A null interface fails the test at the next check, before the name is read.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(line(w, qPrintable(box)));
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), name);
}

QTEST_MAIN(TestGroupFields)
#include "tst_groupfields.moc"
