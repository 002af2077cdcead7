#include "security/ui/IdleLock.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "security/SecurityPolicy.h"
#include "security/SignIn.h"
#include "security/ui/FrmChangePassword.h"
#include "security/ui/LockedWindows.h"
#include "security/ui/PasswordBox.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "ui/Buttons.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// How often the idle time is looked at; the lock comes at most this late.
constexpr int TickMs = 5000;
// The policy is read again at most once a minute of the program's clock.
constexpr int PolicySeconds = 60;

bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

bool busy()
{
    if (ui::WaitCursor::active())
        return true;
    return Database::isOpen() && Database::get().inTransaction();
}

} // namespace

IdleLock &IdleLock::instance()
{
    static IdleLock *lock = new IdleLock;
    return *lock;
}

IdleLock::IdleLock()
{
    qApp->installEventFilter(this);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &IdleLock::check);
    m_timer.start();
}

void IdleLock::start()
{
    m_lastInput = Dates::now();
    m_policyRead = QDateTime();
}

bool IdleLock::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_locked && isInput(event->type()))
        m_lastInput = Dates::now();
    return QObject::eventFilter(watched, event);
}

int IdleLock::timeoutMinutes(const QDateTime &now)
{
    if (m_policyRead.isValid() && qAbs(m_policyRead.secsTo(now)) < PolicySeconds)
        return m_timeout;
    try {
        m_timeout = PolicyStore::load(Database::get()).timeout;
        m_policyRead = now;
    } catch (const DbError &) {
        // A policy that cannot be read locks nothing; the next tick tries again.
        return 0;
    }
    return m_timeout;
}

void IdleLock::check()
{
    FrmMain *main = FrmMain::instance();
    if (m_locked || modMarvesta::state().gUserID.isEmpty() || !main || !main->isVisible())
        return;
    const QDateTime now = Dates::now();
    if (!m_lastInput.isValid())
        m_lastInput = now;
    const qint64 idle = m_lastInput.secsTo(now);
    if (idle < 60)
        return;
    const int minutes = timeoutMinutes(now);
    if (minutes <= 0 || idle < qint64(minutes) * 60)
        return;
    // A running job is not interrupted: the lock comes at the first tick after it.
    if (busy())
        return;
    lock();
}

void IdleLock::lock()
{
    auto &g = modMarvesta::state();
    m_locked = true;
    g.locked = true;
    FrmLock cover(g.gUserID);
    LockedWindows windows(QApplication::topLevelWidgets(), &cover);
    if (windows.area().isValid())
        cover.keepOver(windows.area());
    const bool unlocked = ui::execModal(&cover) == QDialog::Accepted;
    g.locked = false;
    m_locked = false;
    // Otherwise the program is ending: nothing is shown again.
    if (unlocked) {
        windows.restore();
        QWidget *top = QApplication::activeModalWidget();
        if (!top)
            top = FrmMain::instance();
        if (top)
            top->activateWindow();
    }
    m_lastInput = Dates::now();
}

FrmLock::FrmLock(const QString &userId, QWidget *parent) : QDialog(parent), m_user(userId)
{
    setObjectName(QStringLiteral("frmLock"));
    setWindowTitle(QStringLiteral("Marvesta-II - Login Session"));
    setWindowModality(Qt::ApplicationModal);
    // No title bar to drag it aside by.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The only window shown while locked: closing it must not count as the program's last window closing.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *note = new QLabel(
        QStringLiteral(
            "This session has been locked after a period of inactivity. Please type your password to go on."),
        this);
    note->setWordWrap(true);
    // The caption the title bar would carry, for a window that has none.
    auto *caption = new QLabel(windowTitle(), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *id = new QLineEdit(userId, this);
    id->setObjectName(QStringLiteral("txtUserID"));
    id->setReadOnly(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    PasswordBox::limit(m_password);
    m_password->setToolTip(QStringLiteral("Please type your password here"));
    QPushButton *ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton *cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    ok->setDefault(true);
    auto *grid = new QGridLayout;
    auto *idLabel = new QLabel(QStringLiteral("User ID"), this);
    idLabel->setBuddy(id);
    auto *pwLabel = new QLabel(QStringLiteral("Password"), this);
    pwLabel->setBuddy(m_password);
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(id, 0, 1);
    grid->addWidget(pwLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    auto *box = new QWidget(this);
    box->setMaximumWidth(420);
    auto *bl = new QVBoxLayout(box);
    bl->addWidget(caption);
    bl->addWidget(note);
    bl->addLayout(grid);
    bl->addLayout(ui::buttonRow({ok, cancel}));
    // The box in the middle of a window that covers the program's own.
    auto *layout = new QGridLayout(this);
    layout->addWidget(box, 1, 1);
    layout->setRowStretch(0, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    connect(ok, &QPushButton::clicked, this, &FrmLock::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmLock::reject);
    m_password->setFocus();
}

void FrmLock::keepOver(const QRect &area)
{
    // Never smaller than its box: a size it cannot take would be asked for again and again.
    m_area = QRect(area.topLeft(), area.size().expandedTo(minimumSizeHint()));
    setGeometry(m_area);
}

void FrmLock::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    holdPlace();
}

void FrmLock::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    holdPlace();
}

void FrmLock::holdPlace()
{
    // Moved or shrunk from outside (a window manager, a tool): back over the windows it covers.
    if (m_area.isValid() && geometry() != m_area)
        QMetaObject::invokeMethod(this, [this] { setGeometry(m_area); }, Qt::QueuedConnection);
}

void FrmLock::cmdOK_Click()
{
    const QString failedTitle = QString::fromLatin1(SignIn::FailedTitle);
    try {
        Database &db = Database::get();
        // The try limit of the login: the press after the last allowed try ends the program.
        if (m_tries >= PolicyStore::load(db).maximumTries) {
            reject();
            return;
        }
        ++m_tries;
        const QDateTime now = Dates::now();
        const SignIn::Result r = SignIn::check(db, m_user, m_password->text(), now);
        m_password->clear();
        m_password->setFocus();
        if (r.outcome != SignIn::Outcome::Admitted) {
            ui::critical(this, SignIn::refusalText(r), failedTitle);
            return;
        }
        // A password that expired (or was made initial) meanwhile is changed here, as at the login.
        if (r.mustChange != SignIn::MustChange::No
            && !FrmChangePassword::changeBeforeGoingOn(this, r.mustChange == SignIn::MustChange::Initial)) {
            reject();
            return;
        }
        SignIn::record(db, r.user.userid, Dates::now());
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Login gagal"), e, failedTitle);
        return;
    }
    accept();
}

void FrmLock::reject()
{
    // Cancel, Esc and the title bar end the program, as at the login.
    FrmMain::endProgram(0);
    QDialog::reject();
}
