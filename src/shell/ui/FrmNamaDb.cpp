/*
 * Dialog for typing or picking a server name and a database name, testing a connection to them,
 * and saving them. Both Test and OK first copy the two texts into the shared program state
 * (gServerName, gDatabaseName), so that state holds the latest entry even when the test fails or
 * saving is refused. Test trims the texts before use, while OK stores them as typed. OK saves
 * through ServerSetup::save and, only on success, closes and calls Startup::BukaKoneksi. Cancel
 * ends the whole program.
 */
#include "shell/ui/FrmNamaDb.h"

#include "shell/ServerSetup.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/Startup.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmNamaDb::FrmNamaDb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNamaDb"));
    setWindowTitle(QStringLiteral("Marvesta: Server and Database Setup"));
    auto *frame = new QGroupBox(QStringLiteral("&Server and Database Name"), this);
    auto *grid = new QGridLayout(frame);
    m_server = new QComboBox(frame);
    m_server->setObjectName(QStringLiteral("cbServerName"));
    m_server->setEditable(true);
    // Typed text stays in the edit field and is never added to the list, so currentText() returns
    // exactly what was typed.
    m_server->setInsertPolicy(QComboBox::NoInsert);
    m_database = new QComboBox(frame);
    m_database->setObjectName(QStringLiteral("cbDBName"));
    m_database->setEditable(true);
    m_database->setInsertPolicy(QComboBox::NoInsert);
    m_database->setEditText(QStringLiteral("MARVESTA"));
    auto *serverLabel = new QLabel(QStringLiteral("SQL Server"));
    serverLabel->setBuddy(m_server);
    auto *dbLabel = new QLabel(QStringLiteral("Database Name"));
    dbLabel->setBuddy(m_database);
    grid->addWidget(serverLabel, 0, 0);
    grid->addWidget(m_server, 0, 1);
    grid->addWidget(dbLabel, 1, 0);
    grid->addWidget(m_database, 1, 1);
    m_test = ui::pushButton(this, QStringLiteral("cmdTest"), QStringLiteral("&Test..."));
    m_test->setToolTip(QStringLiteral("Test Database Connection"));
    const ui::DialogButtons b = ui::okCancelHelp(this);
    m_ok = b.ok;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    // The Test button goes in at position 1 of the button row that okCancelHelp built.
    b.row->insertWidget(1, m_test);
    layout->addLayout(b.row);
    connect(m_test, &QPushButton::clicked, this, &FrmNamaDb::cmdTest_Click);
    connect(b.ok, &QPushButton::clicked, this, &FrmNamaDb::cmdOK_Click);
    connect(b.cancel, &QPushButton::clicked, this, &FrmNamaDb::cmdCancel_Click);
    ui::installEnterKeys(this, b.ok);
    setMinimumWidth(380);
}

void FrmNamaDb::cmdTest_Click()
{
    auto &g = modMarvesta::state();
    // Disabled while the test runs, so a second click cannot start another one. It is enabled
    // again after the result box closes, whatever the outcome.
    m_test->setEnabled(false);
    g.gServerName = m_server->currentText().trimmed();
    g.gDatabaseName = m_database->currentText().trimmed();
    bool ok = false;
    {
        // Scoped so the wait cursor is gone before the result box appears.
        ui::WaitCursor wait;
        ok = ServerSetup::testConnection(g.gServerName, g.gDatabaseName, nullptr);
    }
    if (ok)
        ui::information(this, QStringLiteral("Test connection is succesfully done"),
                        QStringLiteral("Connection Succesfully"));
    else
        ui::critical(this, QStringLiteral("Connection Failed, please locate your server again"),
                     QStringLiteral("Connection Error"));
    m_test->setEnabled(true);
}

void FrmNamaDb::cmdOK_Click()
{
    auto &g = modMarvesta::state();
    g.gServerName = m_server->currentText();
    g.gDatabaseName = m_database->currentText();
    QString cause;
    // On failure save fills cause, which is shown in a critical box, and the dialog stays open for
    // another try.
    if (!ServerSetup::save(g.gServerName, g.gDatabaseName, &cause)) {
        ui::critical(this, cause, windowTitle());
        return;
    }
    accept();
    Startup::BukaKoneksi();
}

void FrmNamaDb::cmdCancel_Click()
{
    reject();
    FrmMain::endProgram(0);
}
