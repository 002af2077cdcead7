/*
 * Lets the line tests type journal lines into JournalLineDialog without a person at the keyboard.
 * FakePicker registers a "NomorAkun" window whose creation fills the calling dialog's account
 * boxes. fill types one LineInput into a line dialog. LineTyping answers each modal
 * JournalLineDialog with the next queued line and presses OK. stored and count read back what the
 * window wrote, and dollarsTimesRateRows gives QTest data rows to any test that declares them.
 */
#pragma once

#include "JournalFixture.h"
#include "journals/JournalKind.h"
#include "journals/ui/JournalLineDialog.h"
#include "shell/modMarvesta.h"
#include "support/ModalInterceptor.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <utility>

// Helpers of the line tests: a stand-in account picker and a line typed into the dialog.
namespace lines {

// Registered as "NomorAkun": writes its account into the calling dialog, as the picker's OK does.
struct FakePicker
{
    // Account number and name written into txtNomorAkun and txtNamaAkun at the next opening; fill
    // sets both before calling the dialog's cmdAkun_Click.
    QString nomor;
    QString nama;
    // When true the picker still opens and counts, but leaves the caller's boxes as they were.
    bool cancel = false;
    // How many times the registered factory has run, so a test can tell whether an account look-up
    // happened.
    int opened = 0;
    // Value of modMarvesta::state().gAsalCariAkun at the last opening; -1 until the picker has
    // opened once.
    int caller = -1;

    FakePicker()
    {
        // The lambda captures this, so the FakePicker must outlive every window opened through
        // this registration.
        ui::registerWindow("NomorAkun", [this](QWidget *parent) {
            auto *d = new QDialog(parent);
            d->setObjectName("NomorAkun");
            ++opened;
            caller = modMarvesta::state().gAsalCariAkun;
            if (!cancel) {
                fixture::get<QLineEdit>(*parent, "txtNomorAkun")->setText(nomor);
                fixture::get<QLineEdit>(*parent, "txtNamaAkun")->setText(nama);
            }
            return d;
        });
    }
};

// One line as typed: rupiah in jumlah and sen, or, when foreign is set, dollars in usd/senUsd and
// a rate in kurs/senKurs. fill ignores the other mode's fields. The cents default to "00", so
// LineInput{"3.1", "Kredit", "236"} is 236.00.
struct LineInput
{
    QString akun = {};
    QString side = {}; // "Debet", "Kredit" or empty
    QString jumlah = {};
    QString sen = "00";
    bool foreign = false;
    QString usd = {};
    QString senUsd = "00";
    QString kurs = {};
    QString senKurs = "00";
};

// Dollars and rate typed in the split boxes, and the rupiah boxes they give: the columns
// usd, senUsd, kurs, senKurs, whole and cents, with the rows the arithmetic and the dialog share.
inline void dollarsTimesRateRows()
{
    QTest::addColumn<QString>("usd");
    QTest::addColumn<QString>("senUsd");
    QTest::addColumn<QString>("kurs");
    QTest::addColumn<QString>("senKurs");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("cents");
    // Traced: 12.34 x 9500.50 = 114006 + 3230.17 = 117236.17, so whole "117236" and cents "17".
    QTest::newRow("12,34 x 9500,50") << "12"
                                     << "34"
                                     << "9500"
                                     << "50"
                                     << "117236"
                                     << "17";
    QTest::newRow("no fraction") << "100"
                                 << "00"
                                 << "9350"
                                 << "00"
                                 << "935000"
                                 << "00";
    // 10.01 x 15000.25 = 150152.5025; the first two decimals give cents "50".
    QTest::newRow("cut, not rounded") << "10"
                                      << "01"
                                      << "15000"
                                      << "25"
                                      << "150152"
                                      << "50";
    // 1.09 x 1.09 = 1.1881; rounding would give 19, so "18" shows that the product is cut at the
    // cents.
    QTest::newRow("1,1881 gives 18") << "1"
                                     << "09"
                                     << "1"
                                     << "09"
                                     << "1"
                                     << "18";
    // A single cents digit counts as hundredths: "5" is 0.05, and 2.05 x 9000 = 18450.00.
    QTest::newRow("single cents digit") << "2"
                                        << "5"
                                        << "9000"
                                        << "00"
                                        << "18450"
                                        << "00";
}

// Types in the order a user would: the account through the picker, then the side, then either the
// foreign boxes or the rupiah boxes. The picker runs only when akun is set, so an empty akun
// leaves the dialog's account boxes untouched.
inline void fill(JournalLineDialog &d, FakePicker &picker, const LineInput &in)
{
    if (!in.akun.isEmpty()) {
        picker.nomor = in.akun;
        picker.nama = "Akun " + in.akun;
        d.cmdAkun_Click();
    }
    auto *side = fixture::get<QComboBox>(d, "cbJenisMutasi");
    // An empty or unlisted side makes findText return -1, and setCurrentIndex(-1) clears the
    // choice, unless the combo holds an item with that exact text.
    side->setCurrentIndex(side->findText(in.side));
    if (in.foreign) {
        fixture::get<QCheckBox>(d, "ckForeign")->setChecked(true);
        fixture::get<QLineEdit>(d, "txtUSD")->setText(in.usd);
        fixture::get<QLineEdit>(d, "senUSD")->setText(in.senUsd);
        fixture::get<QLineEdit>(d, "txtKurs")->setText(in.kurs);
        fixture::get<QLineEdit>(d, "senKurs")->setText(in.senKurs);
    } else {
        fixture::get<QLineEdit>(d, "txtJumlah")->setText(in.jumlah);
        fixture::get<QLineEdit>(d, "senIDR")->setText(in.sen);
    }
}

// Amount columns of one saved line, each as Sql::toMoney makes it of the stored value.
struct StoredLine
{
    std::optional<Money> debet, kredit, dolar, kurs;
};

// Reads the first row for this journal and account; std::nullopt when there is none. If one
// account has two lines, only the first row returned is seen.
inline std::optional<StoredLine> stored(Database &db, const JournalTables &k, const QString &nomor, const QString &akun)
{
    // The table name is spliced in with arg, while the journal number and the account are bound as
    // parameters.
    QSqlQuery q = db.exec(
        QString("SELECT debet, kredit, dolar, kurs FROM %1 WHERE nomorjurnal = ? AND nomorakun = ?").arg(k.lines),
        {nomor, akun});
    if (!q.next())
        return std::nullopt;
    return StoredLine{Sql::toMoney(q.value(0)), Sql::toMoney(q.value(1)), Sql::toMoney(q.value(2)),
                      Sql::toMoney(q.value(3))};
}

// Rows of table that carry this journal number; table is spliced into the SQL, so it must name a
// table with a nomorjurnal column.
inline int count(Database &db, const QString &table, const QString &nomor)
{
    return db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE nomorjurnal = ?").arg(table), {nomor}).toInt();
}

// Answers each line dialog the window opens with the next queued line, pressing OK.
struct LineTyping
{
    // modal is declared last, so it is destroyed first, before the picker and the queue that its
    // handler reads.
    FakePicker picker;
    QList<LineInput> queue;
    // Runs once, while the next dialog is open: what another desktop does meanwhile.
    std::function<void()> meanwhile = {};
    // Any other dialog, and a line dialog that arrives after the queue is empty, is answered
    // Rejected without being touched.
    ModalInterceptor modal{[this](QDialog *d) {
        auto *line = qobject_cast<JournalLineDialog *>(d);
        if (!line || queue.isEmpty())
            return int(QDialog::Rejected);
        // takeFirst consumes the line, so each queued line answers exactly one dialog, in queue
        // order.
        fill(*line, picker, queue.takeFirst());
        if (meanwhile)
            std::exchange(meanwhile, {})();
        // The answer is the dialog's own result() after OK, not a fixed Accepted.
        line->cmdOK_Click();
        return line->result();
    }};
};

} // namespace lines
