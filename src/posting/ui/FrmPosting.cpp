/*
 * Builds the posting dialog: a month list filled by modMarvesta::IsiBulan, a progress bar with a
 * label, and OK and Cancel buttons. OK reads the active year from the system settings and hands
 * it, with the chosen month (list index plus one), to Posting::postUpTo. While the batch runs, a
 * progress callback moves the bar and label and the buttons stay disabled. Refusals, failures and
 * database errors are shown in a message box and re-enable the buttons. Otherwise the batch's
 * outcome decides whether the dialog closes or stays open.
 */
#include "posting/ui/FrmPosting.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "posting/Posting.h"
#include "shell/SystemSettings.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Posting Transaksi");
} // namespace

FrmPosting::FrmPosting(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPosting"));
    setWindowTitle(Title);

    auto *frame = new QGroupBox(QStringLiteral("Sampai dengan"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    m_bulan = new QComboBox(frame);
    m_bulan->setObjectName(QStringLiteral("cbBulan"));
    m_bulan->setAccessibleName(QStringLiteral("Sampai dengan bulan"));
    auto *fl = new QHBoxLayout(frame);
    fl->addWidget(m_bulan);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // The starting range only matters before the first progress report; the callback then sets the
    // maximum to the batch's total.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_label = new QLabel(QStringLiteral("Ready"), this);
    m_label->setObjectName(QStringLiteral("lblProgress"));

    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *buttons = ui::buttonRow({m_ok, m_cancel});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_progress);
    layout->addWidget(m_label);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_ok, &QPushButton::clicked, this, &FrmPosting::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &FrmPosting::cmdCancel_Click);

    modMarvesta::IsiBulan(m_bulan);
    // The first entry is selected; OK turns index i into month i + 1, so the first entry stands
    // for month 1.
    m_bulan->setCurrentIndex(0);
    setTabOrder(m_bulan, m_ok);
    setTabOrder(m_ok, m_cancel);
    ui::installEnterKeys(this); // Enter in the month list moves on to OK
    ui::setCancelButton(this, m_cancel);
}

// The Posted and MissingAccounts outcomes never re-enable the buttons, because the dialog closes
// right after them.
void FrmPosting::setRunning(bool running)
{
    m_ok->setEnabled(!running);
    m_cancel->setEnabled(!running);
}

void FrmPosting::cmdOK_Click()
{
    const QString month = m_bulan->currentText();
    QString yearText;
    try {
        // Reading the settings can throw DbError; it is reported and nothing is posted.
        yearText = SystemSettings::tahunAwal().trimmed();
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Posting Transaksi gagal"), e, Title);
        return;
    }
    // An empty year would reach postUpTo as 0 through toInt, so the dialog refuses before anything
    // starts.
    if (yearText.isEmpty()) {
        ui::critical(this, QStringLiteral("Tahun aktif belum diisi di Setup Sistem; posting tidak dapat dilakukan"),
                     Title);
        return;
    }
    setRunning(true);
    Posting::BatchResult result;
    try {
        ui::WaitCursor busy;
        const auto progress = [this](const Posting::Progress &p) {
            // The maximum is kept at 1 or more, so a batch with a total of 0 gives a 0..1 range
            // rather than 0..0, which QProgressBar draws as a busy indicator.
            m_progress->setMaximum(std::max(1, p.total));
            m_progress->setValue(p.done);
            m_label->setText(QStringLiteral("Posting Jurnal: ") + p.nomorJurnal);
            // The label is repainted at once, and events are processed without user input, so the
            // bar and label update during the batch while clicks and keys wait.
            m_label->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        result = Posting::postUpTo(Database::get(), yearText.toInt(), m_bulan->currentIndex() + 1, progress);
    } catch (const Posting::Refused &e) {
        setRunning(false);
        ui::critical(this, e.text(), Title);
        return;
    } catch (const Posting::Failed &e) {
        m_progress->setValue(0);
        m_label->setText(QStringLiteral("Ready"));
        setRunning(false);
        ui::critical(this, e.text(), Title);
        return;
    } catch (const DbError &e) {
        setRunning(false);
        ui::databaseFailure(this, QStringLiteral("Posting Transaksi gagal"), e, Title);
        return;
    }

    switch (result.outcome) {
    case Posting::Outcome::MissingAccounts:
        ui::critical(this,
                     QStringLiteral("Posting Transaksi tidak dapat dilakukan selama masih ada nomor akun tidak ada"),
                     Title);
        // The missing-accounts list is created by its registered name and shown modally if it is a
        // dialog; it is deleted afterwards and the posting dialog is rejected.
        if (QWidget *list = ui::createWindow(QStringLiteral("NomorAkunTidakAda"), this)) {
            if (auto *dialog = qobject_cast<QDialog *>(list))
                ui::execModal(dialog);
            delete list;
        }
        reject();
        return;
    // The dialog stays open with its buttons enabled, so another month can be chosen.
    case Posting::Outcome::NothingToPost:
        ui::information(this, QStringLiteral("Tidak ada transaksi yang bisa diposting sampai dengan periode ") + month,
                        Title);
        setRunning(false);
        return;
    case Posting::Outcome::Posted:
        m_label->setText(QStringLiteral("Posting transaksi completed"));
        ui::information(this, QStringLiteral("Proses posting hingga akhir bulan ") + month + QStringLiteral(" selesai"),
                        Title);
        accept();
        return;
    }
}

void FrmPosting::cmdCancel_Click()
{
    reject();
}
