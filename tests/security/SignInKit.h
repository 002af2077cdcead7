#pragma once

#include "security/ui/FrmLogin.h"
#include "shell/ui/FrmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimeEdit>
#include <QtTest>

// Drives the sign-in and the windows it opens, as a user would.
namespace kit {

template <typename T = QWidget>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

inline void type(QWidget *w, const char *name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

// Types the text into an empty box one key a code point, as a keyboard gives it: an accent
// typed apart from its letter arrives as a key of its own.
inline void typeKeys(QWidget *w, const char *name, const QString &text)
{
    auto *box = child<QLineEdit>(w, name);
    box->clear();
    for (char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

inline void click(QWidget *w, const char *name)
{
    child<QAbstractButton>(w, name)->click();
}

// The visible sign-in window, if one is shown.
inline FrmLogin *shownLogin()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *l = qobject_cast<FrmLogin *>(w); l && l->isVisible())
            return l;
    return nullptr;
}

inline FrmLogin *openLogin()
{
    auto *w = new FrmLogin;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

inline void signIn(FrmLogin *w, const QString &id, const QString &password)
{
    type(w, "txtUserID", id);
    type(w, "txtPassword", password);
    click(w, "cmdOK");
}

// The password window's three boxes and OK; its result for the modal seam.
inline int changePassword(QDialog *d, const QString &old, const QString &fresh, const QString &verify)
{
    type(d, "txtOldPassword", old);
    type(d, "txtNewPassword", fresh);
    type(d, "txtVerifyPassword", verify);
    click(d, "cmdOK");
    return d->result();
}

// Closes the main window (and with it the connection window) between tests.
inline void closeMain()
{
    if (FrmMain *m = FrmMain::instance())
        delete m;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmLogin") || w->objectName() == QLatin1String("Engine"))
            delete w;
}

} // namespace kit
