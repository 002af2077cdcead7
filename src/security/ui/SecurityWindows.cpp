/*
 * Registers each security window under a name, each with a factory that builds it under the parent
 * it is given. The names are how other windows ask for one: the user list, for instance, opens
 * maintenance through ui::createWindow with the name "ModifyUser". Each registration here is
 * independent of the others, and nothing is built until a name is asked for.
 */
#include "security/ui/SecurityWindows.h"

#include "security/ui/AccessControl.h"
#include "security/ui/AuditTrail.h"
#include "security/ui/ConfirmPassword.h"
#include "security/ui/Engine.h"
#include "security/ui/Entitlement.h"
#include "security/ui/FrmChangePassword.h"
#include "security/ui/FrmExit.h"
#include "security/ui/FrmLogin.h"
#include "security/ui/FrmSecuritySetting.h"
#include "security/ui/ListEntitlement.h"
#include "security/ui/UserList.h"
#include "security/ui/UserWindow.h"
#include "ui/WindowRegistry.h"

void registerSecurityWindows()
{
    ui::registerWindow(QStringLiteral("frmLogin"), [](QWidget *parent) { return new FrmLogin(parent); });
    ui::registerWindow(QStringLiteral("Engine"), [](QWidget *parent) { return new Engine(parent); });
    ui::registerWindow(QStringLiteral("frmExit"), [](QWidget *parent) { return new FrmExit(parent); });
    ui::registerWindow(QStringLiteral("frmChangePassword"),
                       [](QWidget *parent) { return new FrmChangePassword(parent); });
    // One class serves two names: the kind passed in decides its title, its object name, whether
    // it has a delete button and whether it loads the chosen user.
    ui::registerWindow(QStringLiteral("AddUser"),
                       [](QWidget *parent) { return new UserWindow(UserWindow::Kind::AddUser, parent); });
    ui::registerWindow(QStringLiteral("ModifyUser"),
                       [](QWidget *parent) { return new UserWindow(UserWindow::Kind::ModifyUser, parent); });
    ui::registerWindow(QStringLiteral("ConfirmPassword"), [](QWidget *parent) { return new ConfirmPassword(parent); });
    // The name matches the object name UserList gives itself.
    ui::registerWindow(QStringLiteral("User"), [](QWidget *parent) { return new UserList(parent); });
    ui::registerWindow(QStringLiteral("frmSecuritySetting"),
                       [](QWidget *parent) { return new FrmSecuritySetting(parent); });
    ui::registerWindow(QStringLiteral("AccessControl"), [](QWidget *parent) { return new AccessControl(parent); });
    ui::registerWindow(QStringLiteral("Entitlement"), [](QWidget *parent) { return new Entitlement(parent); });
    ui::registerWindow(QStringLiteral("ListEntitlement"), [](QWidget *parent) { return new ListEntitlement(parent); });
    ui::registerWindow(QStringLiteral("AuditTrail"), [](QWidget *parent) { return new AuditTrail(parent); });
}
