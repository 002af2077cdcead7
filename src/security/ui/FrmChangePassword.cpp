/*
 * Builds the password-change dialog and checks a new password for the signed-in user.
 * changeBeforeGoingOn asks the user first and then runs the dialog in forced mode. cmdOK_Click
 * reads the user from the database and runs its checks in a fixed order; the first failure stops
 * it with a message and focus on the box at fault. It accepts only after UserStore::changePassword
 * succeeds, and a database error at any step shows a failure and leaves the dialog open.
 */
#include "security/ui/FrmChangePassword.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "security/PasswordHash.h"
#include "security/PasswordText.h"
#include "security/SecurityPolicy.h"
#include "security/UserStore.h"
#include "security/ui/PasswordBox.h"
#include "shell/modMarvesta.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// forced is kept in m_forced and passed unchanged to UserStore::changePassword.
FrmChangePassword::FrmChangePassword(QWidget *parent, bool forced) : QDialog(parent), m_forced(forced)
{
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Ubah Password"));
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    m_old = box("txtOldPassword");
    m_new = box("txtNewPassword");
    m_verify = box("txtVerifyPassword");
    const QString captions[3] = {QStringLiteral("Password Lama"), QStringLiteral("Password Baru"),
                                 QStringLiteral("Periksa Password Baru")};
    QLineEdit *boxes[3] = {m_old, m_new, m_verify};
    // Labels lblLabels_0 to lblLabels_2 sit in column 0 of rows 0 to 2, each beside its box.
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(captions[i], frame);
        l->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        l->setBuddy(boxes[i]);
        grid->addWidget(l, i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    QPushButton *ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton *cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(ui::buttonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, &FrmChangePassword::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No default button: Enter moves on; Esc cancels.
    ui::installEnterKeys(this);
    ui::setCancelButton(this, cancel);
}

QLineEdit *FrmChangePassword::box(const char *name)
{
    // Parented to the dialog here; adding it to the frame's grid later moves it into the frame.
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    PasswordBox::limit(e);
    return e;
}

bool FrmChangePassword::changeBeforeGoingOn(QWidget *parent, bool initial)
{
    // initial selects the first-password wording, otherwise the expiry wording; either way, No
    // returns false without showing the form.
    const bool yes =
        initial ? ui::askYesNo(parent,
                               QStringLiteral("This is your initial password, you must change your password , Would "
                                              "you change now?"),
                               QStringLiteral("Initial Password"))
                : ui::askYesNo(parent,
                               QStringLiteral("Your password has expired, you must change your password. Would you "
                                              "change now?"),
                               QStringLiteral("Password Expired"));
    if (!yes)
        return false;
    // Forced for this opening only: Cancel, Esc or the title bar end the program.
    FrmChangePassword change(parent, true);
    // True only when cmdOK_Click accepted, that is, when the new password was stored.
    return ui::execModal(&change) == QDialog::Accepted;
}

void FrmChangePassword::cmdOK_Click()
{
    // The user comes from the shell's state, not from anything typed here.
    const QString userId = modMarvesta::state().gUserID;
    const QString title = windowTitle();
    try {
        Database &db = Database::get();
        const std::optional<UserRecord> user = UserStore::find(db, userId);
        if (!user) {
            ui::critical(this, QStringLiteral("User '%1' tidak ditemukan di database").arg(userId), title);
            return;
        }
        // The current password is checked against the stored hash, not against what was typed at sign-in.
        if (!PasswordHash::verify(user->passwordHash, m_old->text())) {
            ui::critical(this, QStringLiteral("Password lama yang Anda isikan salah"), QStringLiteral("Old Password"));
            m_old->setFocus();
            return;
        }
        // A true result from CekKosong stops here, with focus on the new-password box.
        if (modMarvesta::CekKosong(m_new->text(), QStringLiteral("Password baru tidak boleh dikosongkan"), this)) {
            m_new->setFocus();
            return;
        }
        const QString typed = m_new->text();
        const QString blanks = SecurityPolicy::blankEdgeMessage(typed);
        if (!blanks.isEmpty()) {
            ui::critical(this, blanks, QString::fromLatin1(SecurityPolicy::BlankTitle));
            m_new->setFocus();
            return;
        }
        // The two entries are compared in their PasswordText::composed form, not as raw text.
        if (PasswordText::composed(typed) != PasswordText::composed(m_verify->text())) {
            ui::critical(this, QStringLiteral("Password baru yang Anda isikan tidak sama dengan password verifikasi"),
                         QStringLiteral("New Password"));
            m_verify->setFocus();
            return;
        }
        // Keeping the old one would leave a published first password (or an expired one) in use. What
        // counts is the exact text: the one the stored hash is of, or the one typed as the old password
        // (which an earlier version's hash may hold only as its box cut it).
        if (PasswordHash::holds(user->passwordHash, typed) ||
            PasswordText::composed(typed) == PasswordText::composed(m_old->text())) {
            ui::critical(this, QStringLiteral("Password baru tidak boleh sama dengan password lama"),
                         QStringLiteral("New Password"));
            m_new->setFocus();
            return;
        }
        // The policy is loaded only after the cheaper checks pass. It supplies both the length
        // rule and policy.expired, which is passed on below.
        const SecurityPolicy policy = PolicyStore::load(db);
        const QString length = policy.lengthMessage(typed);
        if (!length.isEmpty()) {
            ui::critical(this, length, QString::fromLatin1(SecurityPolicy::LengthTitle));
            m_new->setFocus();
            return;
        }
        // A false result is treated as the user having disappeared since the lookup above.
        if (!UserStore::changePassword(db, user->userid, typed, m_forced, Dates::now(), policy.expired)) {
            ui::critical(this, QStringLiteral("User '%1' tidak ditemukan di database").arg(userId), title);
            return;
        }
    } catch (const DbError &e) {
        // Any DbError, from the lookup to the update, ends here, and the dialog stays open so the
        // user can try again.
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(title), e, title);
        return;
    }
    // Reached only when every check passed and the update returned true.
    accept();
}
