/*
 * Runs the steps from modMaintenance::langkahMaintenance in order on the program database, showing
 * progress after each one. It stops at the first step that throws DbError, then reports the
 * failure and any entries whose lines the steps kept because they were held. While a run is going,
 * m_running blocks a second start, closing and Cancel.
 */
#include "shell/ui/DatabaseMaintenance.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EntryHolds.h"
#include "shell/Maintenance.h"
#include "ui/EnterKeys.h"
#include "ui/ToolWindow.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
const QString Judul = QStringLiteral("Database Maintenance");
const QString Selesai = QStringLiteral("100% completed");
} // namespace

DatabaseMaintenance::DatabaseMaintenance(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseMaintenance"));
    setWindowTitle(Judul);

    auto *info = new QGroupBox(QStringLiteral("Database"), this);
    auto *text = new QLabel(
        QStringLiteral("Tools ini akan melakukan reorganisasi database sistem, dengan menghapus data-data yang tidak "
                       "berguna dan menatanya kembali sehingga akses ke database lebih cepat. Disarankan untuk menutup "
                       "semua aplikasi lainnya terlebih dahulu, serta membackup database dahulu atau hubungi "
                       "Administrator Anda."),
        info);
    text->setWordWrap(true);
    auto *il = new QVBoxLayout(info);
    il->addWidget(text);

    auto *progress = new QGroupBox(QStringLiteral("Progress"), this);
    m_progress = new QProgressBar(progress);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    // One progress unit per step.
    m_progress->setRange(0, int(modMaintenance::langkahMaintenance().size()));
    m_progress->reset();
    m_progress->setTextVisible(false);
    m_action = new QLabel(progress);
    m_action->setObjectName(QStringLiteral("lblAction"));
    auto *pl = new QVBoxLayout(progress);
    pl->addWidget(m_progress);
    pl->addWidget(m_action);

    const ui::ToolButtons buttons = ui::toolButtons(this);
    m_proses = buttons.proses;
    m_cancel = buttons.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(progress);
    layout->addLayout(buttons.row);
    setMinimumWidth(440);

    connect(m_proses, &QPushButton::clicked, this, &DatabaseMaintenance::cmdProses_Click);
    ui::installEnterKeys(this);
}

void DatabaseMaintenance::cmdProses_Click()
{
    if (m_running)
        return;
    // The label reads "100% completed" only after the last step has succeeded. After a failure it
    // stays lower, so Proses can run again from step 1.
    if (m_action->text() == Selesai) {
        ui::information(this, QStringLiteral("Anda tidak perlu mengorganisasi database lagi"), Judul);
        return;
    }
    const auto &steps = modMaintenance::langkahMaintenance();
    const int total = int(steps.size());
    m_running = true;
    // Both buttons stay disabled for the run. The scope guard re-enables them however the method
    // ends, even when something other than DbError is thrown.
    m_proses->setEnabled(false);
    m_cancel->setEnabled(false);
    const auto done = qScopeGuard([this] {
        m_running = false;
        m_proses->setEnabled(true);
        m_cancel->setEnabled(true);
    });
    m_progress->setRange(0, total);
    m_progress->setValue(0);
    QString failure;
    QStringList held;
    {
        const ui::WaitCursor wait;
        for (int n = 1; n <= total; ++n) {
            const modMaintenance::Langkah &step = steps[n - 1];
            try {
                // Each step returns the entries it left alone. They are collected across all steps
                // for one note at the end.
                held << step.jalankan(Database::get());
            } catch (const DbError &e) {
                // The step rolled back: its table is as it was, the steps before it stay done.
                failure = ui::databaseFailureText(
                    QStringLiteral("Database Maintenance gagal pada langkah %1 (%2)").arg(n).arg(step.tabel), e);
                break;
            }
            m_progress->setValue(n);
            // The percentage is integer division: with 7 steps, step 3 shows 42%, and only the
            // last step reaches "100% completed".
            m_action->setText(QStringLiteral("%1% completed").arg(n * 100 / total));
            // The label is painted at once rather than when the event loop next runs.
            m_action->repaint();
            // Keeps the window painted; input waits until the run ends.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // The wait cursor's scope has ended by now, so the message box does not appear under a busy
    // cursor.
    if (!failure.isEmpty())
        ui::critical(this, failure, Judul);
    // The lines of entries being typed elsewhere were kept.
    if (!held.isEmpty())
        ui::information(this, EntryHolds::heldNote(held, QStringLiteral("detail transaksinya tidak dihapus")), Judul);
}

void DatabaseMaintenance::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // Closing the window during a run is refused.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DatabaseMaintenance::reject()
{
    // Escape and Cancel both arrive here; they are ignored while steps are still running.
    if (!m_running)
        QDialog::reject();
}
