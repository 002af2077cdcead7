/*
 * First page of the transaction import, with the date range, the fixed source names and a progress
 * frame. Next checks the range, then stages the source rows with progress shown through
 * showProgress. It then loads a DaftarImport, hides this page and runs the list modally. Back
 * resets and shows this page again; any other result ends this dialog, Accepted only when the list
 * was accepted. restart sets both dates to today and clears the progress.
 */
#include "ledger/ui/ImportTransaksi.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "ledger/TransaksiImport.h"
#include "ledger/ui/DaftarImport.h"
#include "ui/Buttons.h"
#include "ui/Display.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both date boxes use a day-month-year display with the display locale and a calendar popup.
QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd-MMM-yy"));
    d->setLocale(ui::displayLocale());
    d->setCalendarPopup(true);
    return d;
}

// The buddy lets the & shortcut in the caption move focus to the date box.
QLabel *buddyLabel(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *l = new QLabel(caption, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

ImportTransaksi::ImportTransaksi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportTransaksi"));
    setWindowTitle(QStringLiteral("Import Transaksi"));

    auto *tanggal = new QGroupBox(QStringLiteral("Tanggal"), this);
    m_dari = datePicker(tanggal, QStringLiteral("DTDari"));
    m_sampai = datePicker(tanggal, QStringLiteral("DTSampai"));
    auto *tl = new QFormLayout(tanggal);
    tl->addRow(buddyLabel(tanggal, QStringLiteral("&Dari"), m_dari), m_dari);
    tl->addRow(buddyLabel(tanggal, QStringLiteral("&Sampai"), m_sampai), m_sampai);

    auto *source = new QGroupBox(QStringLiteral("Source Database"), this);
    auto *sl = new QFormLayout(source);
    // Shown as fixed captions; nothing here reads them back.
    for (const auto &[caption, value] :
         {std::pair{"Database Name:", "MARVESTA"}, std::pair{"Header Jurnal:", "KVVoucher"},
          std::pair{"Detail Jurnal:", "KVJurnal"}, std::pair{"Nomor Akun:", "KVNoAkun"}})
        sl->addRow(new QLabel(QString::fromLatin1(caption), source), new QLabel(QString::fromLatin1(value), source));

    // The frame is made with 10, the same maximum cmdNext_Click sets again before each run.
    const ui::ProgressFrame pf = ui::progressFrame(this, 10);
    QGroupBox *progress = pf.frame;
    m_progress = pf.bar;
    m_status = pf.status;

    m_next = ui::pushButton(this, QStringLiteral("cmdNext"), QStringLiteral("&Next >>"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    // Help is placed in the row but never connected.
    m_help = ui::pushButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tanggal);
    layout->addWidget(source);
    layout->addWidget(progress);
    layout->addLayout(ui::buttonRow({m_next, m_cancel, m_help}));
    setMinimumWidth(380);

    connect(m_next, &QPushButton::clicked, this, &ImportTransaksi::cmdNext_Click);
    connect(m_cancel, &QPushButton::clicked, this, &ImportTransaksi::cmdCancel_Click);
    ui::installEnterKeys(this);
    ui::setCancelButton(this, m_cancel);
    restart();
}

void ImportTransaksi::restart()
{
    m_dari->setDate(Dates::today());
    m_sampai->setDate(Dates::today());
    m_progress->setValue(0);
    m_status->clear();
}

// A negative value leaves the bar alone and a null status leaves the label alone, though an empty
// non-null string clears it. repaint paints at once, since staging calls this synchronously before
// control returns to the event loop.
void ImportTransaksi::showProgress(int value, const QString &status)
{
    if (value >= 0) {
        m_progress->setValue(value);
        m_progress->repaint();
    }
    if (!status.isNull()) {
        m_status->setText(status);
        m_status->repaint();
    }
}

void ImportTransaksi::cmdNext_Click()
{
    // Resets the range before each run to match the progress values staging reports.
    m_progress->setRange(0, 10);
    const QDate from = m_dari->date(), to = m_sampai->date();
    std::optional<TransaksiImport::Refusal> refusal;
    try {
        Database &db = Database::get();
        // checkRange returns a Refusal for a range it will not stage; a database error while
        // checking stops the run with its own message.
        refusal = TransaksiImport::checkRange(db, from, to);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Impor Transaksi gagal"), e, QStringLiteral("Impor Transaksi"));
        return;
    }
    if (refusal) {
        // Focus goes to the end date after a refusal.
        ui::critical(this, refusal->text, refusal->title);
        m_sampai->setFocus();
        return;
    }
    // -1 keeps the bar where it is and changes only the status.
    showProgress(-1, QStringLiteral("Verifying source database ..."));
    try {
        const ui::WaitCursor wait;
        TransaksiImport::stage(Database::get(), from, to,
                               [this](int value, const QString &status) { showProgress(value, status); });
    } catch (const TransaksiImport::InvalidSource &e) {
        ui::critical(this, e.text(), QStringLiteral("Invalid Data Source"));
        showProgress(-1, QStringLiteral("Import transaksi failed"));
        return;
    } catch (const DbError &e) {
        ui::databaseFailure(this,
                            QStringLiteral("Impor Transaksi gagal: data sumber tidak dapat disalin ke database \"%1\"")
                                .arg(Database::get().source().name),
                            e, QStringLiteral("Impor Transaksi"));
        showProgress(-1, QStringLiteral("Import transaksi failed"));
        return;
    }

    // The list is parented to this dialog's parent.
    DaftarImport list(parentWidget());
    try {
        const ui::WaitCursor wait;
        // A failure to load keeps this page, with its staged range, on screen.
        list.load();
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Impor Transaksi gagal"), e, QStringLiteral("Impor Transaksi"));
        return;
    }
    // The list page takes over; this page comes back afresh only through Back. Hidden
    // as a plain widget, since hiding a dialog would end the run of its own modal loop.
    QWidget::setVisible(false);
    const int result = ui::execModal(&list);
    // Back reruns restart, so the page reappears with today's dates and an empty progress.
    if (result == DaftarImport::Back) {
        restart();
        show();
        return;
    }
    // Only an accepted list ends this page as Accepted; Close on the list ends it as Rejected.
    done(result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void ImportTransaksi::cmdCancel_Click()
{
    reject();
}
