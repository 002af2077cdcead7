#include "db/Database.h"
#include "shell/ui/UnpostingTransaksi.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/OutsideWriteLock.h"
#include "support/TestDb.h"

#include <QListWidget>
#include <QtTest>

// The list of older unposted journals beside another program that holds the book's write lock
// (a backup, the sqlite3 tool) or, on PostgreSQL, another desktop's posting run.
class TestUnpostedLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void listReadBesideAWriter();
};

// The list only reads: it is read at once, as any plain read is, never waiting for the
// writer (which, on SQLite, would end in "masih terkunci" once the wait ran out).
void TestUnpostedLock::listReadBesideAWriter()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, posting, keterangan) VALUES (?, ?, ?, ?)",
            {"KM/2004/03/001", "2004-03-01", 0, "Setoran iuran"});
    MessageRecorder rec;
    QStringList shown;
    ModalInterceptor modal([&shown](QDialog *d) {
        auto *list = d->findChild<QListWidget *>("List");
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        return int(QDialog::Accepted);
    });
    bool blocked = false;
    bool waited = false;
    {
        OutsideWriteLock lock(db, QStringLiteral("posting"));
        blocked = modMarvesta::CekTransaksiBelumPosting(QDate(2004, 3, 5));
        waited = lock.waited();
    }
    QVERIFY(!waited);
    QCOMPARE(rec.count(), 0);
    QVERIFY(blocked);
    QCOMPARE(shown, (QStringList{"JURNAL KAS MASUK", "KM/2004/03/001 (01 March 2004) : Setoran iuran"}));
}

QTEST_MAIN(TestUnpostedLock)
#include "tst_unpostedlock.moc"
