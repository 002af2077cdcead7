#include "db/Database.h"
#include "shell/MissingAccounts.h"
#include "support/TestDb.h"

#include <QtTest>

class TestMissingAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void scanTakesTheYearsFixedCodesOnly();
};

void TestMissingAccounts::scanTakesTheYearsFixedCodesOnly()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun) VALUES ('1.1.1.000', 'Kas')");
    const auto line = [&db](const QString &table, const QString &nomor, const QString &akun) {
        db.exec("INSERT INTO " + table + " (nomorjurnal, nomorakun, debet) VALUES (?, ?, ?)",
                {nomor, akun, Sql::money(Money::fromUnits(5))});
    };
    line("DETAILKASMASUK", "KM/2004/001", "1.1.1.000");      // known account
    line("DETAILKASMASUK", "KM/2004/001", "9.9.9.999");      // missing
    line("DETAILJURNALPENYESUAIAN", "JP/2004/7", "8.8.8.888"); // missing, other kind
    line("DETAILKASKELUAR", "KK/2003/001", "9.9.9.999");     // other year
    line("DETAILBANKMASUK", "XX/2004/001", "9.9.9.999");     // code the scan does not know
    db.exec("INSERT INTO IMPORTAKUN (nomor_jurnal) VALUES ('stale')");
    modMaintenance::CariAkunTidakTerdaftar(db, 2004);
    QCOMPARE(modMaintenance::jumlahAkunTidakTerdaftar(db), 2);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM IMPORTAKUN WHERE nomor_akun = '9.9.9.999' AND debet = ?",
                       {Sql::money(Money::fromUnits(5))})
                 .toInt(),
             1);
    QVERIFY(db.scalar("SELECT kredit FROM IMPORTAKUN WHERE nomor_jurnal = 'JP/2004/7'").isNull());
}

QTEST_GUILESS_MAIN(TestMissingAccounts)
#include "tst_missingaccounts.moc"
