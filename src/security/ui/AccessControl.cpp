/*
 * Builds the access-control console: a menu bar and a toolbar whose actions end in buatUser,
 * ShowEntitlement, open or close. Each window is looked up by name through ui::createWindow, shown
 * modally and destroyed when it returns, so the console keeps no state but its status bar. Menus,
 * actions and toolbar buttons carry object names so that findChild can reach them.
 */
#include "security/ui/AccessControl.h"

#include "ui/Buttons.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

AccessControl::AccessControl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AccessControl"));
    setWindowTitle(QStringLiteral("Access Control"));
    resize(560, 360);
    auto *bar = new QMenuBar(this);
    // Gives the same object name to the menu and to the action that shows it in the bar, so either
    // can be found by that name.
    const auto menu = [bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Connects with this as the context, so the handler is dropped when the dialog is destroyed;
    // handler is any callable that takes no arguments.
    const auto item = [this](QMenu *m, const char *name, const QString &caption, auto handler) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *users = menu("mnuUsers", QStringLiteral("&User"));
    item(users, "mnuBuatUser", QStringLiteral("Membuat User"), [this] { buatUser(); });
    users->addSeparator();
    item(users, "mnuModify", QStringLiteral("Modifikasi/Menghapus User"), [this] { open(QStringLiteral("User")); });
    users->addSeparator();
    item(users, "mnuKeluar", QStringLiteral("Keluar"), [this] { close(); });
    QMenu *groups = menu("mnuGrup", QStringLiteral("&Grup User"));
    item(groups, "mnuBuat", QStringLiteral("Grup User"), [this] { ShowEntitlement(); });
    QMenu *security = menu("mnuSecurity", QStringLiteral("&Security"));
    item(security, "mnuSetting", QStringLiteral("Security Setting..."),
         [this] { open(QStringLiteral("frmSecuritySetting")); });
    QMenu *help = menu("mnuHelp", QStringLiteral("&Help"));
    item(help, "mnuHelpTopics", QStringLiteral("Help Topics"), [] {});
    help->addSeparator();
    item(help, "About", QStringLiteral("About"), [this] { open(QStringLiteral("frmAboutAccess")); });

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button
    {
        const char *key, *tip;
        QStyle::StandardPixmap icon;
    };
    // Each key is at once the button's text, object name, data and the argument to
    // Toolbar_ButtonClick, so a key renamed here must be renamed there as well.
    const Button buttons[] = {{"User", "Create User", QStyle::SP_FileDialogNewFolder},
                              {"Entitlement", "Create Entitlement", QStyle::SP_FileDialogDetailedView},
                              {"Exit", "Exit", QStyle::SP_DialogCloseButton},
                              {"Help", "Help", QStyle::SP_DialogHelpButton}};
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = toolbar->addAction(style()->standardIcon(b.icon), key);
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString::fromLatin1(b.tip));
        // key is captured by value because the loop's QString goes out of scope before the button
        // can be clicked.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar_ButtonClick(key); });
    }

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    // Two sunken panels share the width 1:2 through their stretch factors: StatusBar1Panel1 shows
    // "Ready" and StatusBar1Panel2 starts empty.
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(i == 0 ? QStringLiteral("Ready") : QString(), m_status);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_status->addWidget(panel, i == 0 ? 1 : 2);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // setMenuBar puts the bar above every other item, and the stretch keeps the status bar at the
    // bottom when the dialog is taller than its contents.
    layout->setMenuBar(bar);
    layout->addWidget(toolbar);
    layout->addStretch();
    layout->addWidget(m_status);
}

void AccessControl::Toolbar_ButtonClick(const QString &key)
{
    if (key == QLatin1String("User"))
        buatUser();
    else if (key == QLatin1String("Entitlement"))
        ShowEntitlement();
    else if (key == QLatin1String("Exit"))
        close();
}

void AccessControl::ShowEntitlement()
{
    open(QStringLiteral("Entitlement"));
}

void AccessControl::buatUser()
{
    open(QStringLiteral("AddUser"));
}

void AccessControl::open(const QString &window)
{
    // The window is built with this as parent and owned here, so it is deleted when open returns;
    // a name that yields no QDialog is deleted at once and nothing is shown.
    std::unique_ptr<QWidget> w(ui::createWindow(window, this));
    auto *d = qobject_cast<QDialog *>(w.get());
    if (!d)
        return;
    // Any dialog opened from here that has a cmdAdd button gets it relabelled "&Authorize".
    if (auto *add = d->findChild<QPushButton *>(QStringLiteral("cmdAdd")))
        add->setText(QStringLiteral("&Authorize"));
    ui::execModal(d);
}
