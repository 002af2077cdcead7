/*
 * Builds a dialog with a framed, empty list of users and an OK and a Cancel button below it.
 * Cancel closes the dialog through reject.
 */
#include "security/ui/ListEntitlement.h"

#include "ui/Buttons.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ListEntitlement::ListEntitlement(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListEntitlement"));
    setWindowTitle(QStringLiteral("Daftar Grup User"));
    auto *frame = new QGroupBox(QStringLiteral("Existing User"), this);
    auto *list = new QListWidget(frame);
    // The list gets the same object name as the one in the user list window.
    list->setObjectName(QStringLiteral("UserList"));
    list->setAccessibleName(QStringLiteral("Existing User"));
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(list);
    QPushButton *ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton *cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(ui::buttonRow({ok, cancel}));
    // This is the only button connected here.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
