/*
 * Confirmation window for deleting a whole year, driven by a YearDeletion descriptor. The
 * descriptor supplies the object name, title, warning and the messages for no year, the question
 * and done. OK checks the year typed or chosen, asks Yes/No, then runs YearDeletions::run under
 * ui::runTool with the done message. m_what is a reference, so the descriptor must outlive the
 * window.
 */
#include "ledger/ui/HapusTahun.h"

#include "db/Database.h"
#include "db/EntryHolds.h"
#include "db/Years.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/ToolWindow.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HapusTahun::HapusTahun(const YearDeletion &what, QWidget *parent) : QDialog(parent), m_what(what)
{
    setObjectName(what.name);
    setWindowTitle(what.title);

    // activeYearFrame creates the year box and sets m_periode.
    QWidget *frame = modMarvesta::activeYearFrame(this, &m_periode);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto *note = new QLabel(what.warning, this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);

    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Proses"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    // OK is the default button and is also given to installEnterKeys.
    m_ok->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(note);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    setMinimumWidth(360);

    connect(m_ok, &QPushButton::clicked, this, &HapusTahun::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &HapusTahun::cmdCancel_Click);
    ui::installEnterKeys(this, m_ok);
}

void HapusTahun::cmdOK_Click()
{
    const QString text = m_periode->currentText().trimmed();
    bool ok = false;
    const int year = text.toInt(&ok);
    // Asking about a year that cannot be deleted would only mislead.
    if (!ok || !Years::isSystemYear(year) || text != QString::number(year)) {
        ui::critical(this, m_what.noYear, m_what.title);
        return;
    }
    ui::Message question{m_what.question.arg(text), m_what.title, ui::Icon::Question,
                         QMessageBox::Yes | QMessageBox::No};
    if (ui::message(this, question) != QMessageBox::Yes)
        return;
    // The closing message is completed by the run, before it is shown: it names the
    // numbers whose lines stayed as entries being typed elsewhere.
    QString done = m_what.done;
    ui::runTool(
        this, m_what.title,
        [&] {
            // Collects the numbers whose lines were kept; a note naming them is appended on a new
            // line only when there is at least one.
            QStringList kept;
            YearDeletions::run(Database::get(), m_what, year, &kept);
            if (!kept.isEmpty())
                done += QStringLiteral("\n") +
                        EntryHolds::heldNote(kept, QStringLiteral("detail transaksinya tidak dihapus"));
        },
        done);
}

void HapusTahun::cmdCancel_Click()
{
    reject();
}

void HapusTahun::keyPressEvent(QKeyEvent *event)
{
    // No button answers Esc: the window closes by Cancel.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every key other than Esc keeps the dialog's usual handling.
    QDialog::keyPressEvent(event);
}
