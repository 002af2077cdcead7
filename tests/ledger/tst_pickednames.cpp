#include "accounts/ui/NomorAkun.h"
#include "ledger/ui/LedgerWindows.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Every ledger window's account box with the picked account's name beside it: a number typed
// over the picked one takes the name away.
class TestPickedNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        registerLedgerWindows();
    }
    void typedNumberDropsPickedName_data();
    void typedNumberDropsPickedName();
};

void TestPickedNames::typedNumberDropsPickedName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("prompt"); // what the label says before any pick
    const QString choose = "Pilih nomor akun yang akan ditampilkan";
    QTest::newRow("one account") << "CetakMutasiPerAkun"
                                 << "cmdAkun"
                                 << "txtNomorAkun"
                                 << "lblNamaAkun" << choose;
    for (const QString window : {"CetakNeracaSaldo", "CetakNeracaLajur"}) {
        QTest::addRow("%s from", qPrintable(window)) << window << "cmdAkunDari"
                                                     << "txtAkunDari"
                                                     << "lblAkunDari"
                                                     << "";
        QTest::addRow("%s to", qPrintable(window)) << window << "cmdAkunSampai"
                                                   << "txtAkunSampai"
                                                   << "lblAKunSampai"
                                                   << "";
    }
}

void TestPickedNames::typedNumberDropsPickedName()
{
    QFETCH(QString, window);
    QFETCH(QString, picker);
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, prompt);
    TestDb t;
    t.db().exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    w->show();
    if (auto *range = w->findChild<QRadioButton *>("optKelompok"))
        QTest::mouseClick(range, Qt::LeftButton);
    auto *number = w->findChild<QLineEdit *>(box);
    auto *name = w->findChild<QLabel *>(label);
    QCOMPARE(name->text(), prompt);

    ModalInterceptor modal([](QDialog *d) {
        static_cast<NomorAkun *>(d)->cmdOK_Click();
        return d->result();
    });
    w->findChild<QToolButton *>(picker)->click();
    QCOMPARE(modal.opened, QStringList{"NomorAkun"});
    QCOMPARE(number->text(), QString("1.1.1.000"));
    QCOMPARE(name->text(), QString("Kas"));

    number->end(false);
    QTest::keyClicks(number, "1");
    QCOMPARE(number->text(), QString("1.1.1.0001"));
    QCOMPARE(name->text(), prompt);
}

QTEST_MAIN(TestPickedNames)
#include "tst_pickednames.moc"
