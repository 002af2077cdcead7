#pragma once

#include <QList>
#include <QString>

// The main window's menus, dashboard and dispatch, as data.
namespace MainMenu {

enum class Action {
    None,      // the item has no handler
    Wait,      // the please-wait road with a title, then modal
    Modal,
    StatusModal, // status-bar text, then modal
    Modeless,
    Exit,
};

struct Item
{
    QString name;      // objectName of the menu item or separator
    QString caption;   // "-" for a separator
    Action action = Action::None;
    QString target;    // window name
    QString title;     // please-wait title or status text
    QList<Item> children; // a submenu
};

struct Menu
{
    QString name;
    QString caption;
    QList<Item> items;
};

struct Icon
{
    QString name;      // objectName, "im..."
    QString caption;   // label under the icon, blanks kept
    QString toolTip;
    int row = 1;
    QString item;      // menu item whose handler the icon runs; empty when it has its own action
    Action action = Action::None;
    QString target;
    QString title;
};

struct Tab
{
    QString caption;
    QList<Icon> icons;
};

const QList<Menu> &menus();
const QList<Tab> &tabs();
// The menu item of that name, searched through submenus; nullptr when unknown.
const Item *findItem(const QString &name);

} // namespace MainMenu
