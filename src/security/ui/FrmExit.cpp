/*
 * Offers two choices, log off or exit, in a combo box whose description label follows the
 * selection. OK first records the log-out through AuditLog; if that fails, the error is shown and
 * the dialog stays open with nothing changed. Exit ends the program with code 0. Log off clears
 * the signed-in ID, hides the main window and shows a new sign-in window, which deletes itself
 * when closed.
 */
#include "security/ui/FrmExit.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "shell/AuditLog.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmExit::FrmExit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExit"));
    setWindowTitle(QStringLiteral("Keluar Marvesta-II"));
    auto *question = new QLabel(QStringLiteral("What do you want Marvesta-II to do?"), this);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("cbExit"));
    m_choice->addItem(QStringLiteral("Log off ") + modMarvesta::state().gUserID);
    m_choice->addItem(QStringLiteral("Exit to Windows"));
    question->setBuddy(m_choice);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lblDes"));
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(40);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    const ui::DialogButtons b = ui::okCancelHelp(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_choice);
    layout->addWidget(m_description);
    layout->addWidget(rule);
    layout->addLayout(b.row);
    connect(m_choice, &QComboBox::currentIndexChanged, this, &FrmExit::cbExit_Click);
    connect(b.ok, &QPushButton::clicked, this, &FrmExit::cmdOK_Click);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this, b.ok);
    m_choice->setCurrentIndex(0);
    // Called directly because the first addItem already made index 0 current before the signal was
    // connected, so setCurrentIndex(0) emits nothing and the label would stay empty.
    cbExit_Click();
    setMinimumWidth(380);
}

void FrmExit::cbExit_Click()
{
    switch (m_choice->currentIndex()) {
    case 0:
        m_description->setText(QStringLiteral(
            "Log off current session and let other user to access Sorvanta, and database connection still alive"));
        break;
    case 1:
        m_description->setText(QStringLiteral("Exit Sorvanta to keep database safe and back to Windows"));
        break;
    default:
        break;
    }
}

void FrmExit::cmdOK_Click()
{
    const int choice = m_choice->currentIndex();
    // An empty combo box gives -1, and OK then does nothing.
    if (choice < 0)
        return;
    auto &g = modMarvesta::state();
    try {
        // Written before anything else changes, so a failed write leaves the user signed in and
        // the main window as it was.
        AuditLog::logOut(Database::get(), g.gUserID);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Keluar gagal"), e, windowTitle());
        return;
    }
    accept();
    if (choice == 1) {
        FrmMain::endProgram(0);
        return;
    }
    // With no signed-in ID, IdleLock::check returns at once, so no lock can appear over the
    // sign-in window.
    g.gUserID.clear();
    if (FrmMain *main = FrmMain::instance())
        main->hideForLogOff();
    // Only a window that the registry actually created is shown.
    if (QWidget *login = ui::createWindow(QStringLiteral("frmLogin"), nullptr)) {
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    }
}
