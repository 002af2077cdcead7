#pragma once

#include "shell/ui/MainMenu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QTabWidget;
class QAction;

// The one root window: menus, the icon dashboard and the status bar; every
// feature opens from here through the window registry.
class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // Creates, loads and shows the main window (or shows again the one a log-off
    // hid); the program ends when it cannot load.
    static FrmMain *openMainWindow();
    static FrmMain *instance();

    // Load: the connection, the status bar, the active year (the sign-in writes the LOGININFO row).
    // False (after a critical box) when the database cannot be used.
    bool load();

    QLabel *panel(int number) const; // status-bar panels 1..6
    void setStatusText(const QString &text) { setPanel(1, text); }
    void setPanel(int number, const QString &text);

    // Runs the handler of a menu item or icon by objectName.
    void runItem(const QString &itemName);
    void runIcon(const QString &iconName);
    void centreDashboard();
    // The connection window beside the main window: one at most, made at the
    // first sign-in, hidden with the main window at a log-off and shown again.
    void showConnectionPanel();
    // A log-off: every window of the user who leaves closes (nothing typed in
    // them is saved), then the connection window and the main window hide.
    void hideForLogOff();
    QWidget *connectionPanel() const { return m_connectionPanel; }
    QTabWidget *dashboard() const { return m_tabs; }
    QAction *action(const QString &name) const { return m_actions.value(name); }

    // How the program ends; tests replace it.
    static void setExitHandler(std::function<void(int)> h);
    // Ends the program through that handler; closing the main window afterwards writes no row.
    static void endProgram(int code);
    // The critical box for a data source that cannot be used: its description and the cause.
    static void reportDatabaseFailure(QWidget *parent, const QString &cause);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildDashboard();
    void buildStatusBar();
    void addItems(class QMenu *menu, const QList<MainMenu::Item> &items);
    void run(MainMenu::Action action, const QString &target, const QString &title, const QString &caption);
    void openModal(const QString &target, const QString &caption);
    void openModeless(const QString &target, const QString &caption);
    void notAvailable(const QString &caption);
    void exitProgram(int code);
    void closeUserWindows();

    QTabWidget *m_tabs = nullptr;
    QLabel *m_panels[6] = {};
    QHash<QString, QAction *> m_actions;
    QHash<QString, QPointer<QWidget>> m_modeless;
    QPointer<QWidget> m_connectionPanel;
    bool m_ending = false;
};
