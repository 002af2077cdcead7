/*
 * Opens each registered window over a few seeded account rows and finds the button Enter would
 * press and the enabled lists holding more than one entry. For each list it opens the popup, moves
 * down one entry and presses Return. It then requires the choice to be taken, the popup to be
 * closed, the default button not clicked and the window still shown. At the end there must be no
 * message, no modal window and no change to the data. Windows lacking such a list, even after
 * cmdTambah, or lacking a default button are skipped.
 */
#include "app/Registry.h"
#include "db/Database.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Enter in an open drop-down list takes the entry and closes the list, in every
// window: it never reaches the window's default button.
class TestEnterKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Windows are registered here so the data function can list them; the zero wait removes the
    // please-wait delay.
    void initTestCase()
    {
        isolateTestEnvironment();
        ui::timing().pleaseWaitMs = 0;
        registerAllWindows();
    }
    void enterInAnOpenListOnlyChooses_data();
    void enterInAnOpenListOnlyChooses();
};

namespace {

// The button Enter presses in the window: a default push button, or the journal
// windows' Cetak.
QAbstractButton *defaultButton(QWidget &w)
{
    // Push buttons are checked first; cmdCetak is returned only when no push button is default.
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->isDefault())
            return b;
    if (auto *cetak = w.findChild<QToolButton *>(QStringLiteral("cmdCetak")))
        return cetak;
    return nullptr;
}

// Brings the tab page that holds the widget to the front.
void reveal(QWidget *w)
{
    // Each ancestor whose parent is a QStackedWidget inside a QTabWidget is a tab page and is made
    // current, so nested tabs open from the inside out.
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (stack && qobject_cast<QTabWidget *>(stack->parentWidget()))
            qobject_cast<QTabWidget *>(stack->parentWidget())->setCurrentWidget(p);
    }
}

QList<QComboBox *> usableLists(QWidget &w)
{
    QList<QComboBox *> out;
    // Lists with one entry or fewer are left out, since moving down could not change the choice.
    for (QComboBox *c : w.findChildren<QComboBox *>())
        if (c->isEnabled() && c->count() > 1)
            out << c;
    return out;
}

} // namespace

void TestEnterKeys::enterInAnOpenListOnlyChooses_data()
{
    QTest::addColumn<QString>("window");
    // Sorted so the row order does not depend on registration order.
    QStringList names = ui::registeredWindows();
    names.sort();
    for (const QString &n : names)
        QTest::newRow(qPrintable(n)) << n;
}

void TestEnterKeys::enterInAnOpenListOnlyChooses()
{
    QFETCH(QString, window);
    TestDb t;
    Database &db = t.db();
    // An account and two account groups are seeded so lists filled from these tables can hold more
    // than one entry.
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES ('1.1', 'Kas'), ('1.2', 'Bank')");
    MessageRecorder rec;
    ModalInterceptor modal;
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QAbstractButton *def = defaultButton(*w);
    QList<QComboBox *> lists = usableLists(*w);
    // Editors enable their fields in add mode.
    if (lists.isEmpty())
        if (auto *tambah = w->findChild<QAbstractButton *>(QStringLiteral("cmdTambah")); tambah && tambah->isEnabled()) {
            tambah->click();
            lists = usableLists(*w);
        }
    if (!def || lists.isEmpty())
        QSKIP("no drop-down list beside a default button");
    // Cleared after setup so only messages and modal windows caused by the keys are counted.
    rec.clear();
    modal.opened.clear();
    // Connected before any key is sent, so any click of the default button is caught.
    QSignalSpy pressed(def, &QAbstractButton::clicked);
    const QStringList before = dbSnapshot(db);

    for (QComboBox *list : lists) {
        reveal(list);
        list->setFocus();
        list->showPopup();
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        // Down moves one entry from the current one; the row the view then reports must become the
        // list's current index once Return closes the popup.
        QTest::keyClick(view, Qt::Key_Down);
        const int chosen = view->currentIndex().row();
        QVERIFY2(chosen >= 0, qPrintable(list->objectName()));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QVERIFY2(list->currentIndex() == chosen, qPrintable(list->objectName()));
        QVERIFY2(pressed.isEmpty(), qPrintable(list->objectName() + " pressed " + def->objectName()));
        QVERIFY2(w->isVisible(), qPrintable(list->objectName()));
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(modal.opened, QStringList());
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_MAIN(TestEnterKeys)
#include "tst_enterkeys.moc"
