/*
 * Shows the stored user ids in a dialog. OK or a double-click runs choose, which puts the chosen
 * id in gUserTerpilih, closes the list and then opens the maintenance window modally under the
 * list's own parent.
 */
#include "security/ui/UserList.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "security/UserStore.h"
#include "shell/modMarvesta.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

UserList::UserList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("User"));
    setWindowTitle(QStringLiteral("Modifikasi/Menghapus User"));
    auto *frame = new QGroupBox(QStringLiteral("Existing User"), this);
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("UserList"));
    m_list->setToolTip(QStringLiteral("Click salah satu user yang akan dimodifikasi/dihapus"));
    m_list->setAccessibleName(QStringLiteral("Existing User"));
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_list);
    QPushButton *ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton *cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(ui::buttonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, &UserList::choose);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &UserList::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this, ok);
    resize(300, 320);
    // When the ids cannot be read, the failure is reported and the dialog opens with an empty
    // list.
    try {
        m_list->addItems(UserStore::ids(Database::get()));
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Daftar user gagal dibaca"), e, windowTitle());
    }
}

void UserList::choose()
{
    QListWidgetItem *item = m_list->currentItem();
    // A current item can exist without being selected, so both are required before anything is
    // chosen.
    if (!item || !item->isSelected()) {
        ui::information(this, QStringLiteral("Pilih user yang akan dimodifikasi/dihapus"), windowTitle());
        m_list->setFocus();
        return;
    }
    // The maintenance window reads the choice from here in its constructor, so this must be set
    // before the window is created.
    modMarvesta::state().gUserTerpilih = item->text();
    // The list closes first, so that closing the maintenance window returns to the console.
    accept();
    // The window is made under the list's parent, not the list, and is deleted when the unique_ptr
    // leaves scope after the modal run ends.
    std::unique_ptr<QWidget> w(ui::createWindow(QStringLiteral("ModifyUser"), parentWidget()));
    // When no window comes back, or it is not a dialog, nothing is shown and the choice stays in
    // gUserTerpilih.
    if (auto *d = qobject_cast<QDialog *>(w.get()))
        ui::execModal(d);
}
