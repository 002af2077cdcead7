/*
 * Runs the program's main window and its life cycle. A single instance, reachable through
 * instance(), shows its menus, a tabbed icon dashboard and a six-panel status bar. Menu items and
 * icons both go through run, which opens the target window as a modal, modeless or wait window. It
 * refuses while a wait is showing or the idle lock is on. openMainWindow creates and loads the
 * window, or shows it again after hideForLogOff. endProgram sends every exit to an installed
 * handler or to the application event loop.
 */
#include "shell/ui/FrmMain.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "shell/AuditLog.h"
#include "shell/modMarvesta.h"
#include "shell/ui/DashboardIcon.h"
#include "shell/ui/Loading.h"
#include "shell/ui/LockKeys.h"
#include "shell/ui/Startup.h"
#include "ui/Display.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor only if it still points at the window being
// destroyed.
FrmMain *g_main = nullptr;

// A function-local static, so the handler exists before any window and survives the window's
// destruction.
std::function<void(int)> &exitHandler()
{
    static std::function<void(int)> h;
    return h;
}

// The dashboard tabs cycle through these six colours: tab 7 takes the first again.
const QColor tabColours[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0x2f, 0x8f, 0x5b), QColor(0x8e, 0x5a, 0xa8),
                             QColor(0xc0, 0x7a, 0x1e), QColor(0xb2, 0x3a, 0x48), QColor(0x4a, 0x6a, 0x7c)};

} // namespace

FrmMain::FrmMain(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tirasol 2004 - Lumenta"));
    resize(900, 640);
    buildMenus();
    buildDashboard();
    buildStatusBar();
}

FrmMain::~FrmMain()
{
    if (g_main == this)
        g_main = nullptr;
}

FrmMain *FrmMain::instance()
{
    return g_main;
}

void FrmMain::setExitHandler(std::function<void(int)> h)
{
    exitHandler() = std::move(h);
}

void FrmMain::exitProgram(int code)
{
    endProgram(code);
}

// Marking the window as ending first means the close that follows skips the log-out and does not
// call exit a second time.
void FrmMain::endProgram(int code)
{
    if (g_main)
        g_main->m_ending = true;
    // An installed handler replaces the whole exit, and the event loop is not told.
    if (exitHandler()) {
        exitHandler()(code);
        return;
    }
    // A start that ends before the event loop runs: the loop would never hear of it.
    if (QThread::currentThread()->loopLevel() == 0) {
        // Before the loop runs, QCoreApplication::exit would have no loop to stop; queued, the
        // exit runs as soon as exec starts.
        QMetaObject::invokeMethod(
            qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
        return;
    }
    QCoreApplication::exit(code);
}

void FrmMain::reportDatabaseFailure(QWidget *parent, const QString &cause)
{
    // The message names the accounting data source as described by its settings, followed by the
    // cause.
    const QString name = QString::fromLatin1(DataSource::Akuntansi);
    ui::critical(parent,
                 QStringLiteral("Sumber data %1 tidak dapat dipakai, sehingga program ditutup.\n\n%2")
                     .arg(DataSource::fromSettings(name).describe(), cause),
                 QStringLiteral("Database Failed"));
}

FrmMain *FrmMain::openMainWindow()
{
    // A window that is ending is not reused; a new one is created and loaded.
    if (g_main && !g_main->m_ending) {
        // Shown again after a log-off: its load does not run again.
        g_main->setPanel(2, modMarvesta::state().gUserID.toUpper());
        g_main->show();
        g_main->centreDashboard();
        return g_main;
    }
    auto *w = new FrmMain;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // When the load fails the window is marked ending so its close does not log out or exit again.
    // It then asks to exit with code 1, and closing deletes it.
    if (!w->load()) {
        w->m_ending = true;
        w->exitProgram(1);
        w->close();
        return nullptr;
    }
    w->show();
    w->centreDashboard();
    return w;
}

void FrmMain::showConnectionPanel()
{
    // The panel has no parent and is created only once. Because it deletes itself on close, the
    // pointer goes null, and the next call creates it anew.
    if (!m_connectionPanel) {
        m_connectionPanel = ui::createWindow(QStringLiteral("Engine"), nullptr);
        if (!m_connectionPanel)
            return;
        m_connectionPanel->setAttribute(Qt::WA_DeleteOnClose);
        // With no parent, it would outlive the main window; this deletes it when the main window
        // is destroyed.
        connect(this, &QObject::destroyed, m_connectionPanel.data(), &QObject::deleteLater);
    }
    m_connectionPanel->show();
}

// Leaves the window alive but hidden; openMainWindow shows it again for the next user.
void FrmMain::hideForLogOff()
{
    closeUserWindows();
    if (m_connectionPanel)
        m_connectionPanel->hide();
    // The next user starts from the first status, not from this one's last.
    setStatusText(QStringLiteral("Ready"));
    hide();
}

void FrmMain::closeUserWindows()
{
    // Counts parent links, so a window opened from a dialog is deeper than that dialog.
    const auto depth = [](const QWidget *w) {
        int n = 0;
        for (; w->parentWidget(); w = w->parentWidget())
            ++n;
        return n;
    };
    // Guarded pointers, because closing one window can delete another that is still in the list.
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w != m_connectionPanel && w->isVisible())
            open << w;
    // A window opened from another closes before it.
    std::stable_sort(open.begin(), open.end(),
                     [&](const QPointer<QWidget> &a, const QPointer<QWidget> &b) { return depth(a) > depth(b); });
    for (const QPointer<QWidget> &w : open) {
        if (!w || !w->isVisible())
            continue;
        // Closed as its own close box would (a new journal's lines are abandoned).
        w->close();
        // A window that deleted itself on close, or hid, needs nothing more.
        if (!w || !w->isVisible())
            continue;
        // One that holds on, such as an entry being edited, goes without saving.
        if (auto *d = qobject_cast<QDialog *>(w.data()))
            d->done(QDialog::Rejected);
        else
            w->hide();
    }
}

// Returns false when the connection cannot be made; the failure has already been shown to the
// user.
bool FrmMain::load()
{
    QString cause;
    if (!Startup::ensureConnection(&cause)) {
        reportDatabaseFailure(this, cause);
        return false;
    }
    setPanel(2, modMarvesta::state().gUserID.toUpper());
    // Panel 6 gets today's date once, at load; only the time panel is kept current.
    setPanel(6, Dates::longDate(Dates::today()));
    return true;
}

void FrmMain::buildMenus()
{
    // Each top-level menu's action is recorded under the menu's name alongside its items.
    for (const MainMenu::Menu &m : MainMenu::menus()) {
        QMenu *menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(m.name);
        menu->menuAction()->setObjectName(m.name);
        m_actions.insert(m.name, menu->menuAction());
        addItems(menu, m.items);
    }
}

// Recursive: a caption of "-" is a separator, and an item with children becomes a submenu filled
// the same way. Any other item becomes an action that runs by its name.
void FrmMain::addItems(QMenu *menu, const QList<MainMenu::Item> &items)
{
    for (const MainMenu::Item &item : items) {
        QAction *a = nullptr;
        if (item.caption == QLatin1String("-")) {
            a = menu->addSeparator();
        } else if (!item.children.isEmpty()) {
            QMenu *sub = menu->addMenu(item.caption);
            sub->setObjectName(item.name);
            a = sub->menuAction();
            addItems(sub, item.children);
        } else {
            a = menu->addAction(item.caption);
            const QString name = item.name;
            // The name is captured rather than the item, so runItem looks the item up again each
            // time it is triggered.
            connect(a, &QAction::triggered, this, [this, name] { runItem(name); });
        }
        a->setObjectName(item.name);
        m_actions.insert(item.name, a);
    }
}

void FrmMain::buildDashboard()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("PanelTab"));
    m_tabs->setFixedSize(660, 430);
    // Counts the tabs built so far, to choose each tab's colour.
    int t = 0;
    for (const MainMenu::Tab &tab : MainMenu::tabs()) {
        auto *page = new QWidget(m_tabs);
        auto *rows = new QVBoxLayout(page);
        rows->setSpacing(14);
        QHBoxLayout *row = nullptr;
        int rowNumber = 0;
        for (const MainMenu::Icon &icon : tab.icons) {
            // A new row starts whenever an icon's row number differs from the row in use, so icons
            // with equal row numbers must be next to each other.
            if (icon.row != rowNumber) {
                rowNumber = icon.row;
                row = new QHBoxLayout;
                row->setSpacing(10);
                // This leading stretch, with the trailing one added below, centres the icons in
                // their row.
                row->addStretch();
                rows->addLayout(row);
            }
            auto *cell = new QVBoxLayout;
            auto *picture = new DashboardIcon(icon.name, icon.caption, tabColours[t % 6], page);
            picture->setToolTip(icon.toolTip);
            auto *label = new QLabel(icon.caption, page);
            // The label's name drops the first two letters of the icon's name, so "imBankKeluar"
            // gets "lblBankKeluar".
            label->setObjectName(QStringLiteral("lbl") + icon.name.mid(2));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setFixedWidth(104);
            label->setMinimumHeight(34);
            cell->addWidget(picture, 0, Qt::AlignHCenter);
            cell->addWidget(label, 0, Qt::AlignHCenter);
            row->addLayout(cell);
            const QString name = icon.name;
            // The bank-payment icon answers a single click; every other icon a double click.
            if (name == QLatin1String("imBankKeluar"))
                connect(picture, &DashboardIcon::clicked, this, [this, name] { runIcon(name); });
            else
                connect(picture, &DashboardIcon::doubleClicked, this, [this, name] { runIcon(name); });
        }
        // Trailing stretches are added only after all icons are placed, so every row ends with
        // one.
        for (int i = 0; i < rows->count(); ++i)
            if (auto *r = qobject_cast<QHBoxLayout *>(rows->itemAt(i)->layout()))
                r->addStretch();
        rows->addStretch();
        m_tabs->addTab(page, tab.caption);
        ++t;
    }
    m_tabs->setCurrentIndex(0);
}

void FrmMain::buildStatusBar()
{
    struct PanelDef
    {
        const char *text;
        const char *tip;
    };
    // Panels 1 to 6 hold status, user, Caps Lock, Num Lock, time and date. The last two start
    // empty and are filled by the clock and by load.
    const PanelDef defs[6] = {{"Ready", "Status "},           {"USER1", "Nama User"},
                              {"CAPS", "Caps Lock Status"},   {"NUM", "NUM Status"},
                              {"", "Waktu Sekarang"},         {"", "Tanggal Sekarang"}};
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(QString::fromLatin1(defs[i].text), this);
        l->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i + 1));
        l->setToolTip(QString::fromLatin1(defs[i].tip));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        if (i == 1)
            l->setMinimumWidth(90); // keeps its place while no one is signed in
        m_panels[i] = l;
        // Only the status panel stretches on the left; the other five are permanent widgets on the
        // right.
        if (i == 0)
            statusBar()->addWidget(l, 1);
        else
            statusBar()->addPermanentWidget(l);
    }
    LockKeys::follow(m_panels[2], m_panels[3]);
    auto *clock = new QTimer(this);
    const auto tickClock = [this] {
        m_panels[4]->setText(ui::displayLocale().toString(QTime::currentTime(), QStringLiteral("h:mm AP")));
    };
    connect(clock, &QTimer::timeout, this, tickClock);
    clock->start(1000);
    // Called once at once so the time shows before the first one-second tick.
    tickClock();
}

QLabel *FrmMain::panel(int number) const
{
    // Panels are numbered from 1; any number outside 1 to 6 gives null, and setPanel then does
    // nothing.
    return (number >= 1 && number <= 6) ? m_panels[number - 1] : nullptr;
}

void FrmMain::setPanel(int number, const QString &text)
{
    if (QLabel *l = panel(number))
        l->setText(text);
}

void FrmMain::centreDashboard()
{
    QWidget *c = centralWidget();
    // Example: a central area 900 wide with 660-wide tabs puts them at x = 120. qMax keeps the
    // position at 0 when the window is smaller than the tabs.
    m_tabs->move(qMax(0, (c->width() - m_tabs->width()) / 2), qMax(0, (c->height() - m_tabs->height()) / 2));
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    centreDashboard();
}

void FrmMain::runItem(const QString &itemName)
{
    const MainMenu::Item *item = MainMenu::findItem(itemName);
    if (!item)
        return;
    // Ampersands are removed from the caption, so "&Kas" is shown as "Kas" in status and error
    // messages.
    run(item->action, item->target, item->title, QString(item->caption).remove('&'));
}

// Only the first icon with this name counts. An icon tied to a menu item runs that item, so both
// routes behave the same.
void FrmMain::runIcon(const QString &iconName)
{
    for (const MainMenu::Tab &tab : MainMenu::tabs()) {
        for (const MainMenu::Icon &icon : tab.icons) {
            if (icon.name != iconName)
                continue;
            if (!icon.item.isEmpty())
                runItem(icon.item);
            else
                run(icon.action, icon.target, icon.title, icon.toolTip);
            return;
        }
    }
}

void FrmMain::run(MainMenu::Action action, const QString &target, const QString &title, const QString &caption)
{
    using MainMenu::Action;
    // The wait lets events run; a choice made meanwhile is dropped, not nested.
    // Under the idle lock nothing runs, however the item was reached.
    if (Loading::isWaiting() || modMarvesta::state().locked)
        return;
    try {
        switch (action) {
        case Action::None:
            return;
        case Action::Exit:
            exitProgram(0);
            return;
        // The target is checked before the status text changes, so a missing window leaves the
        // status as it was.
        case Action::Wait:
            if (!ui::hasWindow(target))
                return notAvailable(caption);
            setStatusText(title);
            Loading::road(this, title, target);
            return;
        case Action::StatusModal:
            setStatusText(title);
            openModal(target, caption);
            return;
        case Action::Modal:
            openModal(target, caption);
            return;
        case Action::Modeless:
            openModeless(target, caption);
            return;
        }
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(caption), e, caption);
    }
}

void FrmMain::openModal(const QString &target, const QString &caption)
{
    // The window is parented to the main window and deleted as soon as its modal run returns.
    QWidget *w = ui::createWindow(target, this);
    if (!w)
        return notAvailable(caption);
    if (auto *dialog = qobject_cast<QDialog *>(w))
        ui::execModal(dialog);
    delete w;
}

void FrmMain::openModeless(const QString &target, const QString &caption)
{
    // The reference inserts an empty entry for a new target. The guarded pointer goes null when
    // its window deletes itself on close, so the next request creates a fresh one.
    QPointer<QWidget> &existing = m_modeless[target];
    if (existing) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        return;
    }
    QWidget *w = ui::createWindow(target, this);
    if (!w)
        return notAvailable(caption);
    w->setAttribute(Qt::WA_DeleteOnClose);
    existing = w;
    w->show();
}

void FrmMain::notAvailable(const QString &caption)
{
    // The trimmed caption names the item in the message and is also its title.
    ui::information(this, QStringLiteral("\"%1\" belum tersedia pada versi ini.").arg(caption.trimmed()),
                    caption.trimmed());
}

bool FrmMain::event(QEvent *event)
{
    // Each activation refreshes the user panel, so a change of user shows up when the window is
    // next active.
    if (event->type() == QEvent::WindowActivate)
        setPanel(2, modMarvesta::state().gUserID.toUpper());
    return QMainWindow::event(event);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // A user's close logs the user out and exits with 0; a close that comes from endProgram only
    // accepts.
    if (!m_ending) {
        try {
            AuditLog::logOut(Database::get(), modMarvesta::state().gUserID);
        } catch (const DbError &) {
            // Leaving must not fail because the audit row could not be written.
        }
        exitProgram(0);
    }
    // Always accepted: the window never refuses to close.
    event->accept();
}
