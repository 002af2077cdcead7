/*
 * Sign-in dialog. Each time it is shown, load resets the try count, checks the connection and the
 * first-run set-up, and only then lets OK work. OK reads the try limit afresh and passes the typed
 * ID and password to SignIn::check. An admitted user with an initial or expired password must
 * change it. Otherwise the user may get an expiry warning. finish records the sign-in, sets
 * gUserID, restarts the idle lock, opens the main window, removes this dialog and runs the period
 * check. Every way out goes through endProgram, which marks the dialog as leaving so that
 * closeEvent does not end the program a second time.
 */
#include "security/ui/FrmLogin.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "security/SecurityPolicy.h"
#include "security/SignIn.h"
#include "security/ui/FrmChangePassword.h"
#include "security/ui/IdleLock.h"
#include "security/ui/PasswordBox.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/Startup.h"
#include "ui/Buttons.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

FrmLogin::FrmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Marvesta-II - Login Session"));
    setFixedSize(420, 250);
    m_userId = new QLineEdit(this);
    m_userId->setObjectName(QStringLiteral("txtUserID"));
    m_userId->setMaxLength(20);
    m_userId->setToolTip(QStringLiteral("Please type your ID here"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    PasswordBox::limit(m_password);
    m_password->setToolTip(QStringLiteral("Please type your password here"));
    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    // No button becomes the dialog's default. Enter in the two boxes is handled by eventFilter
    // instead.
    for (QPushButton *b : {m_ok, m_cancel})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout;
    auto *idLabel = new QLabel(QStringLiteral("User ID"));
    idLabel->setBuddy(m_userId);
    auto *pwLabel = new QLabel(QStringLiteral("Password"));
    pwLabel->setBuddy(m_password);
    for (QLabel *l : {idLabel, pwLabel})
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(m_userId, 0, 1);
    grid->addWidget(pwLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    auto *layout = new QVBoxLayout(this);
    // The 150 left margin keeps the fields to the right of the rounded box that paintEvent draws
    // from x 24 to 124. The fixed size keeps those drawn coordinates valid.
    layout->setContentsMargins(150, 70, 24, 18);
    layout->addStretch();
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));

    connect(m_ok, &QPushButton::clicked, this, &FrmLogin::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &FrmLogin::cmdCancel_Click);
    m_userId->installEventFilter(this);
    m_password->installEventFilter(this);
}

void FrmLogin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1d, 0x3f, 0x6e));
    g.setColorAt(1, QColor(0x0b, 0x1a, 0x30));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 12, width(), 40), Qt::AlignCenter, QStringLiteral("Marvesta-II"));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 44, width(), 20), Qt::AlignCenter, QStringLiteral("DANA PENSIUN BENTARSA"));
    p.setPen(QColor(0x8f, 0xb8, 0xe8));
    p.drawRoundedRect(QRect(24, 84, 100, 100), 12, 12);
    f.setPointSize(34);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(24, 84, 100, 100), Qt::AlignCenter, QStringLiteral("T"));
}

bool FrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the ID box moves on to the password. Enter in the password box submits.
        // Returning true keeps the key from reaching QDialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_userId) {
                m_password->setFocus();
                m_password->selectAll();
            } else {
                cmdOK_Click();
            }
            return true;
        }
    }
    // Each box's text is selected on focus, so typing replaces it.
    if (event->type() == QEvent::FocusIn)
        if (auto *e = qobject_cast<QLineEdit *>(watched))
            e->selectAll();
    return QDialog::eventFilter(watched, event);
}

void FrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, including the sign-in window shown again after a log-off.
    load();
}

void FrmLogin::load()
{
    m_tries = 0;
    m_ready = false;
    m_password->clear();
    QString cause;
    // The check never runs without a database: the program ends instead.
    if (!Startup::ensureConnection(&cause)) {
        FrmMain::reportDatabaseFailure(this, cause);
        // endProgram also clears m_ready, so OK stays inert while the program ends.
        endProgram(1);
        return;
    }
    try {
        const QString refusal = SignIn::ensureFirstRun(Database::get(), Dates::now());
        if (!refusal.isEmpty()) {
            ui::critical(this, refusal, windowTitle());
            endProgram(1);
            return;
        }
    } catch (const DbError &e) {
        FrmMain::reportDatabaseFailure(this, e.message());
        endProgram(1);
        return;
    }
    m_ready = true;
    (m_userId->text().isEmpty() ? m_userId : m_password)->setFocus();
}

void FrmLogin::cmdOK_Click()
{
    // Presses before load succeeds, or after the program has begun ending, are ignored.
    if (!m_ready)
        return;
    int limit = 0;
    try {
        limit = PolicyStore::load(Database::get()).maximumTries;
    } catch (const DbError &e) {
        FrmMain::reportDatabaseFailure(this, e.message());
        endProgram(1);
        return;
    }
    // With a limit of 3, presses one to three each check a password and raise m_tries to 3. The
    // fourth press ends the program. A limit of 0 ends it on the first press.
    if (m_tries >= limit) {
        endProgram(0);
        return;
    }
    ++m_tries;
    CheckLogin();
}

void FrmLogin::CheckLogin()
{
    auto &g = modMarvesta::state();
    const QString failedTitle = QString::fromLatin1(SignIn::FailedTitle);
    SignIn::Result r;
    try {
        r = SignIn::check(Database::get(), m_userId->text(), m_password->text(), Dates::now());
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Login gagal"), e, failedTitle);
        return;
    }
    // Cleared only once the check has returned. After a database error, the typed password stays
    // in the box.
    m_password->clear();
    if (r.outcome != SignIn::Outcome::Admitted) {
        ui::critical(this, SignIn::refusalText(r), failedTitle);
        m_password->setFocus();
        return;
    }
    if (r.mustChange != SignIn::MustChange::No) {
        // The change dialog acts on gUserID, so the ID is set for it. The ID is cleared again if
        // the change is refused, in which case changeNow has already ended the program.
        g.gUserID = r.user.userid;
        if (!changeNow(r.mustChange == SignIn::MustChange::Initial)) {
            g.gUserID.clear();
            return;
        }
    } else {
        // The expiry notice is shown only when no forced change took place.
        warnExpiry(r.user);
    }
    finish(r.user.userid);
}

bool FrmLogin::changeNow(bool initial)
{
    if (FrmChangePassword::changeBeforeGoingOn(this, initial))
        return true;
    endProgram(0);
    return false;
}

void FrmLogin::warnExpiry(const UserRecord &user)
{
    int cycleDay = 0;
    try {
        cycleDay = PolicyStore::load(Database::get()).cycleDay;
    } catch (const DbError &) {
        return; // the sign-in goes on; only the advance notice is lost
    }
    // An empty text means the password is not yet within the notice period.
    const QString text = SignIn::expiryWarning(user, Dates::now(), cycleDay);
    if (!text.isEmpty())
        ui::warning(this, text, QString::fromLatin1(SignIn::ExpiryTitle));
}

void FrmLogin::finish(const QString &userId)
{
    auto &g = modMarvesta::state();
    try {
        // If recording fails, the user is not signed in and the dialog stays up, with this attempt
        // already counted in m_tries.
        SignIn::record(Database::get(), userId, Dates::now());
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Login gagal"), e, QString::fromLatin1(SignIn::FailedTitle));
        return;
    }
    g.gUserID = userId;
    // Restarts the idle clock from now and makes the next check read the policy again.
    IdleLock::instance().start();
    FrmMain *main = FrmMain::openMainWindow();
    if (main)
        main->showConnectionPanel();
    // Marks the dialog as leaving, so a later close does not end the program.
    m_leaving = true;
    hide();
    deleteLater();
    if (main)
        CekPeriode(main);
}

void FrmLogin::CekPeriode(QWidget *parent)
{
    try {
        const SetupValues v = SetupStore::load(Database::get());
        // The check passes only when both the start year and the end year are stored. If either is
        // empty, the notice and the set-up window follow.
        if (!v.tahunAwal.isEmpty() && !v.tahunAkhir.isEmpty())
            return;
    } catch (const DbError &e) {
        ui::databaseFailure(parent, QStringLiteral("Periode Sistem gagal dibaca"), e, QStringLiteral("Periode Sistem"));
        return;
    }
    ui::critical(parent, QStringLiteral("Periode akuntansi belum diset, silahkan isikan terlebih dahulu"),
                 QStringLiteral("Periode Sistem"));
    // The unique_ptr deletes the set-up window once its modal run returns. A window that is not a
    // QDialog is deleted without being shown.
    std::unique_ptr<QWidget> w(ui::createWindow(QStringLiteral("SetupSistem"), parent));
    if (auto *d = qobject_cast<QDialog *>(w.get()))
        ui::execModal(d);
}

void FrmLogin::cmdCancel_Click()
{
    endProgram(0);
    m_leaving = true;
    // closeEvent then sees m_leaving already set and does not end the program again.
    close();
}

void FrmLogin::reject()
{
    // Esc is treated exactly like Cancel, so the dialog is never merely hidden.
    cmdCancel_Click();
}

void FrmLogin::closeEvent(QCloseEvent *event)
{
    // The title bar's close is a Cancel.
    if (!m_leaving)
        endProgram(0);
    m_leaving = true;
    event->accept();
}

void FrmLogin::endProgram(int code)
{
    // Makes any OK press that arrives after this point a no-op.
    m_ready = false;
    m_leaving = true;
    FrmMain::endProgram(code);
}
