/*
 * Checks that choosing an option button without a click, through its accessible toggle action or
 * setChecked, sets up its window exactly as a click would. Each data row names a window, two
 * option buttons and, for each one, the states that some controls must take once it is chosen. The
 * test toggles whichever button starts unchecked, then the other, then the first again with
 * setChecked, and compares the controls' states after each step. The expectation strings serve
 * both moveAway, which first puts the controls in the wrong state, and stateOf, which reads their
 * states in the same form.
 */
#include "app/Registry.h"
#include "db/Database.h"
#include "journals/JournalKind.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QtTest>
#include <memory>

// An option button chosen without a click (an assistive tool's toggle action, setChecked)
// sets up its window as a click does.
class TestOptionButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        ui::timing().pleaseWaitMs = 0;
        registerAllWindows();
    }
    void chosenByToggle_data();
    void chosenByToggle();
};

namespace {

// The toggle action of the button's accessible interface, as a screen reader runs it.
void toggleAccessibly(QAbstractButton *option)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(option);
    // A failed check returns only from this helper; the caller's checks then see the failure.
    QVERIFY(a && a->actionInterface());
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // The button must offer the toggle action; the message names the button.
    QVERIFY2(a->actionInterface()->actionNames().contains(toggle), qPrintable(option->objectName()));
    a->actionInterface()->doAction(toggle);
}

// Sets up the controls whose state an expectation "control=first" checks: the list away
// from its first entry.
void moveAway(QWidget &w, const QStringList &expected)
{
    for (const QString &e : expected)
        if (e.section('=', 1) == "first") {
            auto *list = w.findChild<QComboBox *>(e.section('=', 0, 0));
            // A list needs at least two entries to be moved off its first one; this is why the
            // test seeds two account groups.
            QVERIFY(list && list->count() > 1);
            // The last entry is chosen, so a "first" check passes only if choosing the option
            // reset the list.
            list->setCurrentIndex(list->count() - 1);
        }
}

// "control=enabled|disabled|focus|first" for each expectation.
QStringList stateOf(QWidget &w, const QStringList &expected)
{
    QStringList out;
    // States are returned in the same "control=state" form and order as the expectations, so one
    // QCOMPARE shows any difference by name.
    for (const QString &e : expected) {
        const QString name = e.section('=', 0, 0);
        const QString kind = e.section('=', 1);
        auto *c = w.findChild<QWidget *>(name);
        if (!c) {
            // A missing control is reported by name instead of failing here, so the compare shows
            // which one is absent.
            out << name + "=missing";
            continue;
        }
        QString state;
        if (kind == "focus")
            state = QApplication::focusWidget() == c ? "focus" : "elsewhere";
        else if (kind == "first")
            state = qobject_cast<QComboBox *>(c)->currentIndex() == 0 ? "first" : "not first";
        else
            state = c->isEnabled() ? "enabled" : "disabled";
        out << name + "=" + state;
    }
    return out;
}

} // namespace

void TestOptionButtons::chosenByToggle_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("expected"); // after the option is chosen
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("expectedOther"); // after the other option is chosen
    // In these five report windows optDua enables DTLalu and optSatu disables it.
    for (const char *w : {"CetakNeraca", "CetakAktivaBersih", "CetakPerubahanAktivaBersih",
                          "CetakPerhitunganHasilUsaha", "CetakArusKas"})
        QTest::newRow(w) << w << "optDua" << QStringList{"DTLalu=enabled"} << "optSatu"
                         << QStringList{"DTLalu=disabled"};
    // Every journal kind's print window switches between a month and year choice and a date range.
    for (const JournalKind &k : JournalKind::all())
        QTest::newRow(qPrintable(k.printWindow))
            << k.printWindow << "optBulan"
            << QStringList{"cbBulan=enabled", "cbTahun=enabled", "DTDari=disabled", "DTSampai=disabled"} << "optTanggal"
            << QStringList{"cbBulan=disabled", "cbTahun=disabled", "DTDari=enabled", "DTSampai=enabled"};
    // The two account-range controls, each with its pick button, are enabled only for a chosen
    // range.
    const QStringList range{"txtAkunDari", "cmdAkunDari", "txtAkunSampai", "cmdAkunSampai"};
    for (const char *w : {"CetakNeracaSaldo", "CetakNeracaLajur"}) {
        QStringList on, off;
        for (const QString &c : range) {
            on << c + "=enabled";
            off << c + "=disabled";
        }
        QTest::newRow(w) << w << "optKelompok" << on << "optSemua" << off;
    }
    QTest::newRow("frmCetakNomor") << "frmCetakNomor"
                                   << "OptPerNomor"
                                   << QStringList{"CbMulai=enabled", "cbAkhir=enabled", "CbMulai=focus"} << "OptSemua"
                                   << QStringList{"CbMulai=disabled", "cbAkhir=disabled"};
    // Choosing a range must reset both lists to their first entry; choosing all sets no
    // expectation.
    QTest::newRow("CetakKelompokAkun") << "CetakKelompokAkun"
                                       << "optKelompok" << QStringList{"cbDari=first", "cbSampai=first"} << "optSemua"
                                       << QStringList{};
    // Both search options must put the focus back in the search box.
    QTest::newRow("NomorAkun") << "NomorAkun"
                               << "optNomor" << QStringList{"txtCari=focus"} << "optNama"
                               << QStringList{"txtCari=focus"};
}

void TestOptionButtons::chosenByToggle()
{
    QFETCH(QString, window);
    QFETCH(QString, option);
    QFETCH(QStringList, expected);
    QFETCH(QString, other);
    QFETCH(QStringList, expectedOther);
    TestDb t;
    Database &db = t.db();
    // Two account groups, so the group lists have more than one entry for moveAway.
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES ('1.1', 'Kas'), ('1.2', 'Bank')");
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *a = w->findChild<QAbstractButton *>(option);
    auto *b = w->findChild<QAbstractButton *>(other);
    QVERIFY(a && b);
    // Exactly one of the pair is checked when the window opens.
    QVERIFY(a->isChecked() != b->isChecked());
    // Whichever is not chosen on opening is toggled first; the window must follow each change.
    struct Step
    {
        QAbstractButton *button;
        const QStringList *expected;
    };
    const Step stepA{a, &expected}, stepB{b, &expectedOther};
    // Toggling a button that is already checked would change nothing, so the unchecked one goes
    // first.
    const Step first = a->isChecked() ? stepB : stepA;
    const Step second = a->isChecked() ? stepA : stepB;
    QSignalSpy clicks(a, &QAbstractButton::clicked), clicksOther(b, &QAbstractButton::clicked);
    const auto choose = [&](const Step &s, bool accessibly) {
        moveAway(*w, *s.expected);
        (s.button == a ? b : a)->setFocus();
        if (accessibly)
            toggleAccessibly(s.button);
        else
            s.button->setChecked(true);
        QVERIFY(s.button->isChecked());
        QCOMPARE(stateOf(*w, *s.expected), *s.expected);
    };
    choose(first, true);
    // A failed check inside the lambda returns only from the lambda, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    choose(second, true);
    if (QTest::currentTestFailed())
        return;
    // The third step goes back to the first option through setChecked instead of the accessible
    // action.
    choose(first, false);
    // None of the three changes came through a click, so the window must react to the change of
    // checked state.
    QCOMPARE(clicks.count() + clicksOther.count(), 0);
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestOptionButtons)
#include "tst_optionbuttons.moc"
