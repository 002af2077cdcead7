/*
 * Runs every window that touches the books against a test database broken in one way per data row,
 * then checks what the user was told and what was stored. The data function pairs each entry of
 * windows() with the failure conditions that fit the backend and whether the window writes. The
 * test builds the books, takes a snapshot, breaks the source, opens the window and replays its
 * steps through act() until the first message appears. It then releases the lock or restores the
 * server port, checks every critical message and requires the data to equal the snapshot.
 */
#include "app/Registry.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "security/SignIn.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// Every window that reads or writes the books reports a failing data source in words a user
// can act on, with the database's own text only as a detail line, and writes nothing.
class TestDbFailureWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all rows: the zero wait removes the please-wait delay from each step, and
    // the main window's exit handler is replaced by one that does nothing.
    void initTestCase()
    {
        isolateTestEnvironment();
        ui::timing().pleaseWaitMs = 0;
        registerAllWindows();
        FrmMain::setExitHandler([](int) {});
    }
    void windowsTranslateTheFailure_data();
    void windowsTranslateTheFailure();
};

namespace {

// A window, and what a user does in it to reach the database: "control=value" fills a date,
// a text box or a list; a bare name clicks that button; "show" shows the window.
struct Drive
{
    // Name handed to ui::createWindow; it also starts each data row's name.
    const char *window;
    QStringList steps;
    bool writes; // false: it only reads, so a read-only or vanished file does not stop it
};

// The five statement windows share one step list that picks optDua and fills both period dates.
// The order here is the order of the data rows.
QList<Drive> windows()
{
    QList<Drive> out;
    for (const char *s : {"CetakNeraca", "CetakAktivaBersih", "CetakPerhitunganHasilUsaha",
                          "CetakPerubahanAktivaBersih", "CetakArusKas"})
        out << Drive{s, {"optDua", "DTBerjalan=2004-12-31", "DTLalu=2003-12-31", "cmdOK"}, true};
    for (const char *s : {"CetakPenjelasanNeraca", "CetakPenjelasanHasilUsaha"})
        out << Drive{s, {"cmdOK"}, false};
    out << Drive{"CetakMutasi", {"DTDari=2004-03-01", "DTSampai=2004-03-31", "cmdOK"}, true}
        << Drive{"CetakMutasiPerAkun",
                 {"txtNomorAkun=1.1.11.001", "DTDari=2004-03-01", "DTSampai=2004-03-31", "cmdOK"}, true}
        << Drive{"CetakNeracaSaldo", {"DTTanggal=2004-03-31", "cmdOK"}, true}
        << Drive{"CetakNeracaLajur", {"DTTanggal=2004-03-31", "cmdOK"}, true}
        << Drive{"ImportTransaksi", {"DTDari=2004-03-01", "DTSampai=2004-03-31", "cmdNext"}, false}
        << Drive{"HapusTransaksi", {"cmdOK"}, true}
        << Drive{"ImporVoucher", {"ckKasMasuk", "cmdFinish"}, true}
        << Drive{"HapusVoucher", {"cmdOK"}, true}
        << Drive{"CetakVoucherKasMasuk", {"optIsi", "cmdOK"}, false}
        << Drive{"DaftarVoucherKasMasuk", {}, false}
        << Drive{"VoucherKasMasuk", {}, false}
        << Drive{"frmLogin", {"show"}, false}
        << Drive{"frmExit", {"cmdOK"}, true}
        << Drive{"frmChangePassword",
                 {"txtOldPassword=welkasur", "txtNewPassword=rahasia99", "txtVerifyPassword=rahasia99", "cmdOK"}, true}
        << Drive{"User", {}, false}
        << Drive{"AddUser", {}, false}
        << Drive{"ModifyUser", {}, false}
        << Drive{"frmSecuritySetting", {"txtTimeOut=5", "cmdOK"}, true}
        << Drive{"AuditTrail", {}, false}
        << Drive{"frmUnposting", {"cmdOK"}, true}
        << Drive{"frmNomorAkun", {"cmdTambah", "txtNomorAkun=1.1.1.000", "txtNamaAkun=Kas", "cmdSimpan"}, true}
        << Drive{"SetupSistem", {"txtGedung=Gedung", "cmdOK"}, true};
    return out;
}

// Control types are tried as date, text, list, then button, so a button given a value is still
// just clicked, and any other type fails the test. QVERIFY2 and QFAIL return only from this
// function, so the caller must check QTest::currentTestFailed.
void act(QWidget *w, const QString &step)
{
    if (step == QLatin1String("show")) {
        w->show();
        return;
    }
    const QString name = step.section(QLatin1Char('='), 0, 0);
    QObject *control = w->findChild<QObject *>(name);
    QVERIFY2(control, qPrintable("no control " + name));
    const QString value = step.section(QLatin1Char('='), 1);
    if (auto *date = qobject_cast<QDateEdit *>(control))
        date->setDate(QDate::fromString(value, Qt::ISODate));
    else if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(value);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        list->setCurrentText(value);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->click();
    else
        QFAIL(qPrintable("cannot act on " + name));
}

// The 2004 books of a first start: the period, the settings rows, the administrator, an
// account, a posted journal and a voucher.
void books(Database &db)
{
    // The period is fixed to the whole of 2004 before SetupStore::load and the first-run sign-in,
    // which follow in that order.
    SetupValues v = SystemSettings::values();
    v.tanggalAwal = "1";
    v.bulanAwal = "January";
    v.tahunAwal = "2004";
    v.tanggalAkhir = "31";
    v.bulanAkhir = "December";
    v.tahunAkhir = "2004";
    SystemSettings::setFixed(v);
    SetupStore::load(db);
    SignIn::ensureFirstRun(db, QDateTime(QDate(2004, 1, 2), QTime(8, 0)));
    modMarvesta::state().gUserID = "Administrator";
    modMarvesta::state().gUserTerpilih = "Administrator";
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1.11.001', 'Kas', 'Debet')");
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo) VALUES ('1.1.11.001', 'Kas', 'Debet')");
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, posting) VALUES ('KM/2004/01/001', '2004-01-05', 1)");
    db.exec("INSERT INTO VOUCHERKASMASUK (nomorvoucher, tanggalvoucher) VALUES ('KM/2004/01/900', '2004-01-06')");
}

} // namespace

// A PostgreSQL run gets only the stopped-server row; on SQLite a writing window gets a read-only
// and a removed-file row, a reading one a locked-file row. For example, CetakNeraca on SQLite
// yields "CetakNeraca, read-only file" and "CetakNeraca, removed file". The last column is the
// phrase each critical message must contain.
void TestDbFailureWindows::windowsTranslateTheFailure_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("what");
    const auto row = [](const Drive &d, const char *condition, const char *what) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(d.window), QLatin1String(condition))))
            << QString::fromLatin1(d.window) << d.steps << condition << what;
    };
    for (const Drive &d : windows()) {
        if (TestDb::postgresRequested()) {
            row(d, "server stopped", "tidak dapat dihubungi");
        } else if (d.writes) {
            row(d, "read-only file", "tidak dapat ditulis");
            row(d, "removed file", "terhapus atau dipindahkan");
        } else {
            row(d, "locked file", "dikunci oleh program lain");
        }
    }
}

void TestDbFailureWindows::windowsTranslateTheFailure()
{
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QString, condition);
    QFETCH(QString, what);
    TestDb t;
    Database *db = &t.db();
    books(*db);
    // Taken before anything is broken, so the final compare shows the window wrote nothing,
    // whatever it did.
    const QStringList before = dbSnapshot(*db);
    // The location every critical message must name: the host for PostgreSQL, the file otherwise.
    const QString where = db->dialect().isPostgres() ? db->source().host : db->source().file;
    // Stays invalid unless the locked-file case opens it; the cleanup below keys on that.
    QSqlDatabase locker;
    if (condition == "read-only file") {
        // QSqlDatabase handles share one connection, so reopening h read-only makes the test's own
        // Database read-only.
        QSqlDatabase h = db->handle();
        h.close();
        h.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(h.open());
    } else if (condition == "removed file") {
        // The file disappears while the connection is still open.
        QVERIFY(QFile::remove(db->source().file));
    } else if (condition == "locked file") {
        // A copy of the source with a 200 ms busy timeout is opened as its own Database, and db
        // then points at it, so the final snapshot is read through that connection.
        DataSource quick = db->source();
        quick.busyTimeoutMs = 200;
        db = &Database::open(quick);
        // A separate connection named "locker" holds an exclusive SQLite transaction on the same
        // file, so other connections find it locked until the rollback below.
        locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
        locker.setDatabaseName(quick.file);
        QVERIFY(locker.open());
        QVERIFY(QSqlQuery(locker).exec("BEGIN EXCLUSIVE"));
    } else {
        // The server goes away under an open connection, and does not come back.
        const QString pid = db->scalar("SELECT pg_backend_pid()").toString();
        QSqlDatabase h = db->handle();
        // The shared handle's port is moved away from the server's before the backend is ended, so
        // a reconnect cannot reach it until the port is restored further down.
        h.setPort(9);
        TestDb::serverExec("SELECT pg_terminate_backend(" + pid + ")");
    }

    MessageRecorder rec;
    ModalInterceptor modal;
    std::unique_ptr<QWidget> w;
    // A DbError raised while the window is built is passed to ui::databaseFailure, so it is
    // recorded like any other message; w then stays null and no step runs.
    try {
        w.reset(ui::createWindow(window, nullptr));
    } catch (const DbError &e) {
        // A window that cannot open is reported by the one that opens it, as the main window does.
        ui::databaseFailure(nullptr, window + " gagal", e, window);
    }
    // A user stops at the first box.
    for (int i = 0; w && i < steps.size() && rec.count() == 0; ++i) {
        // Steps stop at a null window or the first recorded message. A DbError leaving act means
        // the window let the raw failure through.
        try {
            act(w.get(), steps[i]);
        } catch (const DbError &e) {
            QFAIL(qPrintable(QStringLiteral("the failure escaped the window at %1: %2").arg(steps[i], e.message())));
        }
        // A failed check inside act returns only from act, so the test must end here.
        if (QTest::currentTestFailed())
            return;
    }

    // Only the locked-file case made locker valid. Rolling back releases the lock so the snapshot
    // can read the file, and every handle is dropped before removeDatabase so no copy still refers
    // to the connection.
    if (locker.isValid()) {
        QSqlQuery(locker).exec("ROLLBACK");
        locker.close();
        locker = QSqlDatabase();
        QSqlDatabase::removeDatabase("locker");
    }
    if (condition == "server stopped") {
        // Restoring the port lets db reach the server again for the final snapshot.
        db->handle().setPort(db->source().port);
        db->scalar("SELECT 1"); // the server is back: the next action opens the connection again
    }
    // Messages that are not critical are allowed, but each critical one must carry the row's
    // phrase, the location and the database-detail prefix, and the last message must be critical.
    QVERIFY2(rec.count() >= 1, "no message");
    for (const ui::Message &m : rec.messages) {
        if (m.icon != ui::Icon::Critical)
            continue;
        QVERIFY2(m.text.contains(what), qPrintable(m.text));
        QVERIFY2(m.text.contains(where), qPrintable(m.text));
        QVERIFY2(m.text.contains("Keterangan database: "), qPrintable(m.text));
    }
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // Read through db, which in the locked-file case is the second Database.
    QCOMPARE(dbSnapshot(*db), before);
}

QTEST_MAIN(TestDbFailureWindows)
#include "tst_dbfailurewindows.moc"
