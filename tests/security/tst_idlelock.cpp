#include "app/Registry.h"
#include "db/Dates.h"
#include "security/SecurityFixture.h"
#include "security/SignIn.h"
#include "security/SignInKit.h"
#include "journals/JournalKind.h"
#include "journals/ui/JournalLineDialog.h"
#include "journals/ui/JournalWindow.h"
#include "security/ui/IdleLock.h"
#include "security/ui/LockedWindows.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WaitCursor.h"
#include "ui/WindowRegistry.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <QSettings>
#include <QtTest>

using namespace kit;

// The idle lock on the program's clock: what postpones it, what it covers, how it ends.
class TestIdleLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void inputPostponesTheLock();
    void answers_data();
    void answers();
    void waitsForARunningJob();
    void zeroTimeoutNeverLocks();
    void lockTakesEveryWindowsPlace();
    void expiredAtTheLock_data();
    void expiredAtTheLock();
    void longPasswordIsCutAlikeEverywhere();
    void coveredWindowsShowNothing();
    void coveredWindowsGiveNoText();
    void unlockPutsWindowsWhereTheyStood();
    void unlockGivesEachWindowItsState_data();
    void unlockGivesEachWindowItsState();
    void lineDialogOverJournalAfterUnlock();
    void boxOpenAtTheTimeOut_data();
    void boxOpenAtTheTimeOut();
    void passwordsAsStored_data();
    void passwordsAsStored();

private:
    // Signs budi in at 9:00 under a time-out of `timeout` minutes and `tries` tries.
    void signInBudi(TestDb &t, int timeout, int tries = 3);
    void at(int minutes, int seconds = 0)
    {
        m_now = QDateTime(QDate(2004, 3, 2), QTime(9, 0)).addSecs(minutes * 60 + seconds);
    }

    QDateTime m_now;
    int m_exits = 0;
};

void TestIdleLock::initTestCase()
{
    isolateTestEnvironment();
    registerAllWindows();
    FrmMain::setExitHandler([this](int) { ++m_exits; });
    Dates::setClock([this] { return m_now; });
}

void TestIdleLock::init()
{
    m_exits = 0;
    modMarvesta::resetState();
    QSettings().remove("Security");
    at(0);
}

void TestIdleLock::cleanup()
{
    closeMain();
}

void TestIdleLock::signInBudi(TestDb &t, int timeout, int tries)
{
    t.db().exec(
        "INSERT INTO MARVESTA (jenis, awalperiode, akhirperiode) VALUES ('jurnal', '2004-01-01', '2004-12-31')");
    addUser(t.db(), plainUser("budi"), "rahasia1");
    PolicyStore::save(t.db(), {0, tries, 4, 16, 0, timeout});
    signIn(openLogin(), "budi", "rahasia1");
    QVERIFY(FrmMain::instance() && FrmMain::instance()->isVisible());
}

void TestIdleLock::inputPostponesTheLock()
{
    TestDb t;
    signInBudi(t, 10);
    QLineEdit note;
    note.show();
    ModalInterceptor modal;
    at(9, 59);
    QTest::keyClick(&note, Qt::Key_A);
    at(19, 58);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList());
    at(15);
    QTest::mouseClick(&note, Qt::LeftButton);
    at(24, 59);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList());
    at(25);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
}

void TestIdleLock::answers_data()
{
    // The passwords typed over the lock in turn ("cancel": the Cancel button), and the outcome.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("tries");
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<int>("failedStamps");
    QTest::newRow("right") << QStringList{"rahasia1"} << 3 << true << 0;
    QTest::newRow("wrong, then right") << QStringList{"Rahasia1", "rahasia1"} << 3 << true << 1;
    QTest::newRow("cancel") << QStringList{"cancel"} << 3 << false << 0;
    QTest::newRow("try limit") << QStringList{"salah1", "salah2", "rahasia1"} << 2 << false << 2;
}

void TestIdleLock::answers()
{
    QFETCH(QStringList, typed);
    QFETCH(int, tries);
    QFETCH(bool, unlocked);
    QFETCH(int, failedStamps);
    TestDb t;
    signInBudi(t, 10, tries);
    // A window with half-typed work stays as it is under the lock.
    QLineEdit note;
    note.setText("Kas masuk 500.000");
    note.show();
    MessageRecorder rec;
    QString lockedUser;
    bool hidden = false, transaction = true;
    ModalInterceptor modal([&](QDialog *d) {
        lockedUser = child<QLineEdit>(d, "txtUserID")->text();
        hidden = !note.isVisible() && !FrmMain::instance()->isVisible();
        transaction = t.db().inTransaction();
        for (const QString &p : typed) {
            if (p == "cancel") {
                click(d, "cmdCancel");
                break;
            }
            type(d, "txtPassword", p);
            click(d, "cmdOK");
            if (d->result() == QDialog::Accepted || m_exits > 0)
                break;
        }
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QCOMPARE(lockedUser, QString("budi"));
    QVERIFY(hidden);
    QVERIFY(!transaction);
    QCOMPARE(m_exits, unlocked ? 0 : 1);
    QCOMPARE(rec.count(), failedStamps);
    for (const ui::Message &m : rec.messages)
        QCOMPARE(m.text, QString(SignIn::InvalidText));
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER WHERE lastfailed IS NOT NULL").toInt(),
             failedStamps ? 1 : 0);
    // An unlock is a sign-in: stamped and recorded at the moment it happens.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), unlocked ? 2 : 1);
    if (unlocked)
        QCOMPARE(UserStore::find(t.db(), "budi")->lastlogin, m_now);
    // Back as it was after an unlock; when the program ends, nothing shows again.
    QCOMPARE(note.text(), QString("Kas masuk 500.000"));
    QCOMPARE(note.isVisible(), unlocked);
    QCOMPARE(FrmMain::instance()->isVisible(), unlocked);
    QVERIFY(!IdleLock::instance().isLocked());
    // Idle time counts again from the unlock.
    at(39, 59);
    IdleLock::instance().check();
    QCOMPARE(modal.opened.size(), 1);
}

void TestIdleLock::waitsForARunningJob()
{
    TestDb t;
    signInBudi(t, 10);
    ModalInterceptor modal([](QDialog *d) {
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    {
        const ui::WaitCursor run;
        at(45);
        IdleLock::instance().check();
        QCOMPARE(modal.opened, QStringList());
        t.db().begin();
        IdleLock::instance().check();
        t.db().rollback();
        QCOMPARE(modal.opened, QStringList());
    }
    // Once the job is over the lock comes, though the job gave no input.
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QCOMPARE(m_exits, 0);
}

void TestIdleLock::zeroTimeoutNeverLocks()
{
    TestDb t;
    signInBudi(t, 0);
    ModalInterceptor modal;
    at(60 * 24);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList());
    // A time-out saved meanwhile applies without a new sign-in.
    PolicyStore::save(t.db(), {0, 3, 4, 16, 0, 5});
    at(60 * 24 + 2);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
}

namespace {

QWidget *shownWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void TestIdleLock::lockTakesEveryWindowsPlace()
{
    TestDb t;
    signInBudi(t, 10);
    FrmMain *main = FrmMain::instance();
    main->runItem("mnuCalc");
    QPointer<QWidget> calculator = shownWindow("Calculator");
    QVERIFY(calculator);
    const QRect calculatorAt = calculator->geometry();
    QStringList underLock;
    bool changeLoopEnded = false, unlockedInLoop = false, calculatorEnabled = true;
    const QString readout = child<QLabel>(calculator, "Readout")->text();
    QString oldTyped;
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword") {
            // A real modal loop, as a user has it, lying beside the main window; the lock comes while it runs.
            d->move(main->geometry().topRight() + QPoint(40, 0));
            type(d, "txtOldPassword", "rahasia1");
            QTimer::singleShot(0, d, [&, d] {
                const QRect before = d->geometry();
                at(30);
                IdleLock::instance().check();
                unlockedInLoop = !changeLoopEnded && d->isVisible() && d->isEnabled() && d->geometry() == before;
                oldTyped = child<QLineEdit>(d, "txtOldPassword")->text();
                d->reject();
            });
            const int r = d->exec();
            changeLoopEnded = true;
            return r;
        }
        if (d->objectName() != "frmLock")
            return int(QDialog::Rejected);
        // Nothing but the lock shows or takes input: what is still shown is disabled and under it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != d && w->isVisible())
                underLock << w->objectName()
                                 + (!w->isEnabled() && d->geometry().contains(w->frameGeometry()) ? " covered"
                                                                                                   : " open");
        // The calculator's keys, pressed as the accessible interface presses them, do nothing.
        calculatorEnabled = calculator->isEnabled();
        click(calculator, "Number_7");
        // No menu item runs, however it is reached.
        for (const char *item : {"mnuAudit", "mnuExit", "mnuCalc"})
            main->action(item)->trigger();
        main->runIcon("imAuditTrail");
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    main->runItem("mnuChangePassword");
    QCOMPARE(modal.opened, (QStringList{"frmChangePassword", "frmLock"}));
    QCOMPARE(underLock, QStringList{"frmChangePassword covered"});
    QVERIFY(unlockedInLoop);
    QCOMPARE(oldTyped, QString("rahasia1"));
    QCOMPARE(m_exits, 0);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 0);
    // Everything is back, and the menus run again.
    QVERIFY(main->isVisible() && calculator && calculator->isVisible());
    QCOMPARE(calculator->geometry(), calculatorAt);
    QVERIFY(!calculatorEnabled);
    QCOMPARE(child<QLabel>(calculator, "Readout")->text(), readout);
    QVERIFY(calculator->isEnabled());
    QVERIFY(main->action("mnuAudit")->isEnabled());
    modal.opened.clear();
    main->action("mnuAudit")->trigger();
    QCOMPARE(modal.opened, QStringList{"AuditTrail"});
}

void TestIdleLock::expiredAtTheLock_data()
{
    // A password that expired while the program was locked: the answer to the
    // question and the change window's outcome; whether the program goes on.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("changed");
    QTest::newRow("changed") << true << true;
    QTest::newRow("No to the question") << false << false;
    QTest::newRow("change cancelled") << true << false;
}

void TestIdleLock::expiredAtTheLock()
{
    QFETCH(bool, yes);
    QFETCH(bool, changed);
    TestDb t;
    signInBudi(t, 10);
    // Expires at 9:20, while the lock (from 9:30 on) is up.
    t.db().exec("UPDATE TABELUSER SET expired = ?", {Dates::toSqlDateTime(m_now.addSecs(20 * 60))});
    MessageRecorder rec;
    rec.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword")
            return changed ? changePassword(d, "rahasia1", "baru1234", "baru1234") : int(QDialog::Rejected);
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(rec.messages.value(0).title, QString("Password Expired"));
    QCOMPARE(modal.opened, yes ? (QStringList{"frmLock", "frmChangePassword"}) : QStringList{"frmLock"});
    QCOMPARE(m_exits, changed ? 0 : 1);
    // Only a changed password unlocks, and only then is the sign-in recorded.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), changed ? 2 : 1);
    QCOMPARE(SignIn::check(t.db(), "budi", changed ? "baru1234" : "rahasia1", m_now).outcome,
             SignIn::Outcome::Admitted);
    QCOMPARE(FrmMain::instance()->isVisible(), changed);
}

void TestIdleLock::longPasswordIsCutAlikeEverywhere()
{
    // Typed key by key: every password box keeps the same first 16 characters.
    TestDb t;
    signInBudi(t, 10);
    const QString typed = "Rahasia-Panjang-2026";
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword") {
            QTest::keyClicks(child<QLineEdit>(d, "txtOldPassword"), "rahasia1");
            QTest::keyClicks(child<QLineEdit>(d, "txtNewPassword"), typed);
            QTest::keyClicks(child<QLineEdit>(d, "txtVerifyPassword"), typed);
        } else if (d->objectName() == "frmLock") {
            QTest::keyClicks(child<QLineEdit>(d, "txtPassword"), typed);
        } else if (d->objectName() == "frmExit") {
            click(d, "cmdOK");
            return 0;
        } else {
            return 0;
        }
        click(d, "cmdOK");
        return d->result();
    });
    FrmMain::instance()->runItem("mnuChangePassword");
    QVERIFY(SignIn::check(t.db(), "budi", typed.left(16), m_now).outcome == SignIn::Outcome::Admitted);
    at(30);
    IdleLock::instance().check();
    QCOMPARE(m_exits, 0);
    QVERIFY(FrmMain::instance()->isVisible());
    FrmMain::instance()->runItem("mnuExit");
    FrmLogin *login = shownLogin();
    QVERIFY(login);
    QTest::keyClicks(child<QLineEdit>(login, "txtUserID"), "budi");
    QTest::keyClicks(child<QLineEdit>(login, "txtPassword"), typed);
    QCOMPARE(child<QLineEdit>(login, "txtPassword")->text(), typed.left(16));
    click(login, "cmdOK");
    QVERIFY(FrmMain::instance()->isVisible());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 3);
    QCOMPARE(m_exits, 0);
}

namespace {

// Whether a window shows one plain colour: nothing of what it holds.
bool blank(QWidget *w)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

} // namespace

void TestIdleLock::coveredWindowsShowNothing()
{
    TestDb t;
    signInBudi(t, 10);
    // A modal window with work in it, as a journal or a report preview is at the lock.
    QDialog entry;
    entry.setObjectName("entry");
    entry.setModal(true);
    auto *typed = new QLineEdit("Kas masuk 500.000", &entry);
    (new QVBoxLayout(&entry))->addWidget(typed);
    entry.show();
    QVERIFY(!blank(&entry));
    QStringList underLock;
    bool framed = true, heldInPlace = false;
    ModalInterceptor modal([&](QDialog *d) {
        // Raised by a window manager, or shown again by one, they show nothing.
        for (QWidget *w : {static_cast<QWidget *>(&entry), static_cast<QWidget *>(FrmMain::instance())})
            underLock << w->objectName() + (blank(w) ? " blank" : " readable");
        // No title bar to drag it by; moved aside from outside, it goes back over them.
        framed = !(d->windowFlags() & Qt::FramelessWindowHint);
        const QRect area = d->geometry();
        d->show();
        d->move(area.topLeft() + QPoint(300, 200));
        heldInPlace = QTest::qWaitFor([&] { return d->geometry() == area; });
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QCOMPARE(underLock, (QStringList{"entry blank", "frmMain blank"}));
    QVERIFY(!framed);
    QVERIFY(heldInPlace);
    // Back at the unlock, as it was.
    QVERIFY(!blank(&entry));
    QCOMPARE(typed->text(), QString("Kas masuk 500.000"));
    QVERIFY(entry.isEnabled() && entry.isVisible());
    QCOMPARE(entry.findChildren<QWidget *>("lockCover").size(), 0);
}

namespace {

// Every text an accessibility client can read, walking from the application down.
QString accessibleTexts(QAccessibleInterface *i, int depth = 0)
{
    if (!i || depth > 40)
        return QString();
    QString out;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        out += i->text(t) + '\n';
    for (int c = 0; c < i->childCount(); ++c)
        out += accessibleTexts(i->child(c), depth + 1);
    return out;
}

} // namespace

void TestIdleLock::coveredWindowsGiveNoText()
{
    TestDb t;
    signInBudi(t, 10);
    // A modal entry window with a half-typed amount, a number and a grid, as Saldo Awal is at the lock.
    QDialog entry;
    entry.setModal(true);
    auto *amount = new QLineEdit("1.250.000", &entry);
    auto *number = new QSpinBox(&entry);
    number->setRange(0, 99999);
    number->setValue(4711);
    auto *grid = new QTableWidget(1, 1, &entry);
    grid->setItem(0, 0, new QTableWidgetItem("Saldo 987.654"));
    auto *layout = new QVBoxLayout(&entry);
    for (QWidget *w : {static_cast<QWidget *>(amount), static_cast<QWidget *>(number), static_cast<QWidget *>(grid)})
        layout->addWidget(w);
    entry.show();
    const QStringList secrets{"1.250.000", "4711", "987.654"};
    auto readable = [&] {
        QStringList found;
        const QString all = accessibleTexts(QAccessible::queryAccessibleInterface(qApp));
        for (const QString &s : secrets)
            if (all.contains(s))
                found << s;
        return found;
    };
    QCOMPARE(readable(), secrets);
    // What a client fetched before the lock and holds on to.
    QAccessibleInterface *held = QAccessible::queryAccessibleInterface(amount);
    const QAccessible::Id amountId = QAccessible::uniqueId(held),
                          cellId = QAccessible::uniqueId(
                              QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(0, 0));
    QStringList underLock, heldTexts;
    bool writable = true, lockReadable = false;
    ModalInterceptor modal([&](QDialog *d) {
        underLock = readable();
        for (QAccessible::Id id : {amountId, cellId})
            if (QAccessibleInterface *i = QAccessible::accessibleInterface(id))
                heldTexts << i->text(QAccessible::Name) + i->text(QAccessible::Value);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(amount);
        QAccessibleInterface *n = QAccessible::queryAccessibleInterface(number);
        writable = a->editableTextInterface() || a->textInterface() || n->valueInterface() || n->actionInterface() ||
                   QAccessible::queryAccessibleInterface(grid)->tableInterface();
        a->setText(QAccessible::Value, "9.999.999");
        n->setText(QAccessible::Value, "1");
        // The lock itself is read and typed into as any window.
        QAccessibleInterface *password = QAccessible::queryAccessibleInterface(child<QLineEdit>(d, "txtPassword"));
        lockReadable = password && password->editableTextInterface() &&
                       accessibleTexts(QAccessible::queryAccessibleInterface(qApp)).contains("Login Session");
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QCOMPARE(underLock, QStringList());
    QVERIFY2(heldTexts.join("").isEmpty(), qPrintable(heldTexts.join(", ")));
    QVERIFY(!writable);
    QVERIFY(lockReadable);
    QCOMPARE(amount->text(), QString("1.250.000"));
    QCOMPARE(number->value(), 4711);
    // After the unlock, all of it is there again, and takes text again.
    QCOMPARE(readable(), secrets);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(amount);
    QVERIFY(a->editableTextInterface());
    a->setText(QAccessible::Value, "1.300.000");
    QCOMPARE(amount->text(), QString("1.300.000"));
    QCOMPARE(QAccessible::queryAccessibleInterface(number)->valueInterface()->currentValue().toInt(), 4711);
}

void TestIdleLock::unlockPutsWindowsWhereTheyStood()
{
    // Placed by the platform (a window manager), not by the program.
    QWidget placed;
    placed.resize(320, 200);
    placed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&placed));
    const QRect geometry = placed.geometry(), frame = placed.frameGeometry();
    for (int cycle = 0; cycle < 3; ++cycle) {
        LockedWindows locked({&placed}, nullptr);
        QVERIFY(!placed.isVisible());
        locked.restore();
        QVERIFY(QTest::qWaitForWindowExposed(&placed));
        QCOMPARE(placed.geometry(), geometry);
        QCOMPARE(placed.frameGeometry(), frame);
        QCOMPARE(placed.pos(), frame.topLeft());
        // Offscreen, nothing places a window anew, so only the geometry above is checked there;
        // the place asked of the window manager is checked on X11 (security_tst_idlelock_x11).
        if (QGuiApplication::platformName() != "xcb")
            continue;
        // Shown again, it tells the window manager where it stood, as its own place: it is not placed anew.
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(placed.winId()), "WM_NORMAL_HINTS"});
        QVERIFY2(xprop.waitForFinished(), "xprop (x11-utils) reads the hints");
        const QString hints = QString::fromLocal8Bit(xprop.readAllStandardOutput());
        QVERIFY2(hints.contains(QString("user specified location: %1, %2").arg(geometry.x()).arg(geometry.y())) &&
                     hints.contains("window gravity: Static"),
                 qPrintable(hints));
    }
}

void TestIdleLock::unlockGivesEachWindowItsState_data()
{
    // Windows by their parent (-1: none), whether each is a modal dialog and
    // whether the program had disabled it itself before the lock.
    QTest::addColumn<QList<int>>("parents");
    QTest::addColumn<QList<bool>>("modal");
    QTest::addColumn<QList<bool>>("disabled");
    QTest::newRow("line dialog over a journal") << QList<int>{-1, 0, 1} << QList<bool>{false, true, true}
                                                << QList<bool>{false, false, false};
    QTest::newRow("three modal windows deep") << QList<int>{-1, 0, 1, 2} << QList<bool>{false, true, true, true}
                                              << QList<bool>{false, false, false, false};
    QTest::newRow("modeless beside modal") << QList<int>{-1, 0, 0, 2} << QList<bool>{false, false, true, true}
                                           << QList<bool>{false, false, false, false};
    // Its child window is disabled through it, not by itself: enabling the parent later enables it.
    QTest::newRow("a window disabled during a run") << QList<int>{-1, 0, 1, 0} << QList<bool>{false, true, true, false}
                                                    << QList<bool>{false, true, false, false};
}

void TestIdleLock::unlockGivesEachWindowItsState()
{
    QFETCH(QList<int>, parents);
    QFETCH(QList<bool>, modal);
    QFETCH(QList<bool>, disabled);
    QList<int> order(parents.size());
    std::iota(order.begin(), order.end(), 0);
    // Every order of the list of windows.
    do {
        std::vector<std::unique_ptr<QWidget>> owned;
        QList<QWidget *> windows;
        for (qsizetype i = 0; i < parents.size(); ++i) {
            QWidget *parent = parents[i] < 0 ? nullptr : windows[parents[i]];
            QWidget *w = parents[i] < 0 ? new QWidget : static_cast<QWidget *>(new QDialog(parent));
            w->setObjectName(QString::number(i));
            if (modal[i])
                w->setWindowModality(Qt::ApplicationModal);
            if (!parent)
                owned.emplace_back(w);
            windows << w;
        }
        for (qsizetype i = 0; i < windows.size(); ++i) {
            windows[i]->show();
            if (disabled[i])
                windows[i]->setEnabled(false);
        }
        QList<bool> enabledBefore, ownBefore;
        for (QWidget *w : windows) {
            enabledBefore << w->isEnabled();
            ownBefore << w->testAttribute(Qt::WA_ForceDisabled);
        }
        QWidgetList list;
        for (int i : order)
            list << windows[i];
        LockedWindows locked(list, nullptr);
        for (QWidget *w : windows)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        locked.restore();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QString what = QString("window %1 in order %2").arg(i).arg(QString::number(order[0]) + "...");
            QVERIFY2(windows[i]->isVisible(), qPrintable(what));
            QVERIFY2(windows[i]->isEnabled() == enabledBefore[i], qPrintable(what));
            QVERIFY2(windows[i]->testAttribute(Qt::WA_ForceDisabled) == ownBefore[i], qPrintable(what));
        }
        for (QWidget *w : windows)
            w->setEnabled(true);
        for (QWidget *w : windows)
            QVERIFY(w->isEnabled());
    } while (std::next_permutation(order.begin(), order.end()));
}

void TestIdleLock::lineDialogOverJournalAfterUnlock()
{
    TestDb t;
    signInBudi(t, 10);
    // Jurnal Kas Masuk with its modal line dialog over it, an amount typed.
    const JournalKind &kind = JournalKind::all()[0];
    JournalWindow journal(kind);
    journal.setModal(true);
    journal.show();
    JournalLineDialog line(kind, &journal);
    line.setModal(true);
    line.show();
    QLineEdit *amount = child<QLineEdit>(&line, "txtJumlah");
    amount->setText("500000");
    ModalInterceptor modal([](QDialog *d) {
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QVERIFY(journal.isEnabled() && line.isEnabled());
    QCOMPARE(QApplication::activeModalWidget(), &line);
    // It takes input again.
    const QString before = amount->text();
    amount->setFocus();
    amount->end(false);
    QTest::keyClicks(amount, "7");
    QVERIFY(amount->text() != before);
}

void TestIdleLock::boxOpenAtTheTimeOut_data()
{
    // A refusal box waiting for an answer is not a running job: the lock comes over it.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("Mutasi Buku Besar, Dari after Sampai") << "CetakMutasi" << QDate(2004, 12, 31) << QDate(2004, 1, 1);
    QTest::newRow("Neraca Saldo, year without balances") << "CetakNeracaSaldo" << QDate() << QDate(2006, 1, 2);
    QTest::newRow("any box under a running job's hourglass") << "" << QDate() << QDate();
}

void TestIdleLock::boxOpenAtTheTimeOut()
{
    QFETCH(QString, window);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestDb t;
    signInBudi(t, 1);
    ModalInterceptor modal([](QDialog *d) {
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    QStringList boxes;
    bool busyUnderBox = true;
    ui::setMessageHandler([&](const ui::Message &m) {
        boxes << m.title;
        busyUnderBox = ui::WaitCursor::active() || QGuiApplication::overrideCursor();
        // The user is away while the box stands.
        at(5);
        IdleLock::instance().check();
        return QMessageBox::Ok;
    });
    const auto handler = qScopeGuard([] { ui::setMessageHandler({}); });
    if (window.isEmpty()) {
        const ui::WaitCursor run;
        ui::critical(nullptr, "Proses gagal", "Proses");
        // The hourglass is back for the rest of the run.
        QVERIFY(ui::WaitCursor::active() && QGuiApplication::overrideCursor());
    } else {
        std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
        QVERIFY(w);
        w->show();
        if (from.isValid())
            child<QDateEdit>(w.get(), "DTDari")->setDate(from);
        if (auto *dari = w->findChild<QDateEdit *>("DTSampai"))
            dari->setDate(to);
        else
            child<QDateEdit>(w.get(), "DTTanggal")->setDate(to);
        click(w.get(), "cmdOK");
    }
    QCOMPARE(boxes.size(), 1);
    QVERIFY(!busyUnderBox);
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(m_exits, 0);
}

void TestIdleLock::passwordsAsStored_data()
{
    // A password set through the change window, typed key by key; then what is typed at the lock and at the
    // login, whether that unlocks and signs in; then a second change to `again`, whether it counts as the same.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<QString>("again");
    QTest::addColumn<bool>("same");
    const QString a15(15, QLatin1Char('a'));
    const QString grin = QString::fromUcs4(U"\U0001F600"), cool = QString::fromUcs4(U"\U0001F60E");
    const QString composed = QString::fromUtf8("kaf\u00E9-123"), decomposed = QString::fromUtf8("kafe\u0301-123");
    QTest::newRow("emoji in the 16th place") << a15 + grin << a15 + grin << true << a15 + grin << true;
    QTest::newRow("half of it read as ?") << a15 + grin << a15 + "?" << false << a15 + cool << false;
    QTest::newRow("composed, typed decomposed") << composed << decomposed << true << decomposed << true;
    QTest::newRow("decomposed, typed composed") << decomposed << composed << true << composed << true;
    // The 16th character as a user sees it is kept whole and compared whole.
    const QString flagId = QString::fromUcs4(U"\U0001F1EE\U0001F1E9");
    const QString flagIn = QString::fromUcs4(U"\U0001F1EE\U0001F1F3");
    const QString medium = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    const QString dark = QString::fromUcs4(U"\U0001F44D\U0001F3FF");
    const QString acute = QString::fromUtf8("e\u0301");
    QTest::newRow("flag in the 16th place") << a15 + flagId << a15 + flagIn << false << a15 + flagIn << false;
    QTest::newRow("a 17th after the flag") << a15 + flagId << a15 + flagId + "x" << true << a15 + flagId + "x" << true;
    QTest::newRow("skin tone in the 16th place") << a15 + medium << a15 + dark << false << a15 + dark << false;
    QTest::newRow("decomposed acute in the 16th place") << a15 + acute << a15 + QString::fromUtf8("\u00E8") << false
                                                        << a15 + QString::fromUtf8("\u00E9") << true;
    const QString creme = QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-123");
    QTest::newRow("16 characters typed decomposed") << creme << creme.normalized(QString::NormalizationForm_C) << true
                                                    << creme + "4" << true;
}

namespace {

// Types a text as keys: a character outside the basic plane in one key press, as an input method sends it.
void keys(QWidget *w, const char *name, const QString &text)
{
    auto *box = child<QLineEdit>(w, name);
    box->clear();
    for (char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

} // namespace

void TestIdleLock::passwordsAsStored()
{
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    QFETCH(QString, again);
    QFETCH(bool, same);
    TestDb t;
    signInBudi(t, 10);
    MessageRecorder rec;
    QString old = "rahasia1", fresh = set;
    QStringList boxTexts;
    bool firstTry = false;
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword") {
            keys(d, "txtOldPassword", old);
            keys(d, "txtNewPassword", fresh);
            keys(d, "txtVerifyPassword", fresh);
            boxTexts << child<QLineEdit>(d, "txtNewPassword")->text();
            click(d, "cmdOK");
            return d->result();
        }
        if (d->objectName() == "frmLock") {
            keys(d, "txtPassword", typed);
            click(d, "cmdOK");
            firstTry = d->result() == QDialog::Accepted;
            if (!firstTry) {
                keys(d, "txtPassword", set);
                click(d, "cmdOK");
            }
            return d->result();
        }
        click(d, "cmdOK"); // frmExit: log off
        return 0;
    });
    FrmMain::instance()->runItem("mnuChangePassword");
    QCOMPARE(rec.count(), 0);
    // The box keeps the whole character in the 16th place.
    QCOMPARE(boxTexts, QStringList{set});
    at(30);
    IdleLock::instance().check();
    QCOMPARE(firstTry, admitted);
    QVERIFY(FrmMain::instance()->isVisible());
    FrmMain::instance()->runItem("mnuExit");
    FrmLogin *login = shownLogin();
    QVERIFY(login);
    type(login, "txtUserID", "budi");
    keys(login, "txtPassword", typed);
    click(login, "cmdOK");
    QCOMPARE(FrmMain::instance()->isVisible(), admitted);
    if (!admitted) {
        keys(login, "txtPassword", set);
        click(login, "cmdOK");
        QVERIFY(FrmMain::instance()->isVisible());
    }
    // "Must differ" compares what would be stored.
    rec.clear();
    old = set;
    fresh = again;
    FrmMain::instance()->runItem("mnuChangePassword");
    QCOMPARE(rec.lastText(), same ? QString("Password baru tidak boleh sama dengan password lama") : QString());
}

QTEST_MAIN(TestIdleLock)
#include "tst_idlelock.moc"
