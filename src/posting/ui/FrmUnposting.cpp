/*
 * Builds the unposting dialog: a year list from modMarvesta::activeYearFrame, a note on what the
 * tool undoes, and Proses and Cancel buttons. Proses passes the chosen year to Posting::unpostYear
 * under a wait cursor. Refusals from posting or from the year balances, and database errors, are
 * shown and leave the dialog open; success shows a message and accepts.
 */
#include "posting/ui/FrmUnposting.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/YearBalances.h"
#include "posting/Posting.h"
#include "shell/SystemSettings.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Unposting Transaksi");
} // namespace

FrmUnposting::FrmUnposting(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUnposting"));
    setWindowTitle(Title);

    // activeYearFrame stores its year list in m_periode through the pointer; cmdOK_Click reads the
    // chosen year from it.
    QWidget *frame = modMarvesta::activeYearFrame(this, &m_periode);

    auto *note = new QLabel(
        QStringLiteral("Tools ini akan membatalkan semua transaksi yang telah diposting pada periode yang dipilih"),
        this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);

    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Proses"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *buttons = ui::buttonRow({m_ok, m_cancel});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_ok, &QPushButton::clicked, this, &FrmUnposting::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &FrmUnposting::cmdCancel_Click);
    ui::installEnterKeys(this);
    ui::setCancelButton(this, m_cancel);
}

void FrmUnposting::cmdOK_Click()
{
    const QString year = m_periode->currentText().trimmed();
    // With no year chosen, unpostYear is never reached.
    if (year.isEmpty()) {
        ui::critical(this, QStringLiteral("Pilih periode yang akan diunposting"), Title);
        return;
    }
    try {
        ui::WaitCursor busy;
        // The year text goes through toInt, so a text that is not a number arrives as 0.
        Posting::unpostYear(Database::get(), year.toInt());
    } catch (const Posting::Refused &e) {
        ui::critical(this, e.text(), Title);
        return;
    } catch (const YearBalances::Refused &e) {
        ui::critical(this, e.text(), Title);
        return;
    } catch (const DbError &e) {
        // This message tells the user that nothing was changed.
        ui::databaseFailure(this, QStringLiteral("Unposting Transaksi gagal; tidak ada yang diubah"), e, Title);
        return;
    }
    // This message box has its own caption, not the dialog's Title.
    ui::information(this, QStringLiteral("Proses unposting telah selesai"), QStringLiteral("Proses unposting"));
    accept();
}

void FrmUnposting::cmdCancel_Click()
{
    reject();
}
