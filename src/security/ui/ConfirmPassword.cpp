/*
 * A one-field modal dialog. ask shows it, cmdOK_Click accepts only text with no blank at either
 * edge, and ask then reads the field back from the dialog, which is still alive.
 */
#include "security/ui/ConfirmPassword.h"

#include "security/SecurityPolicy.h"
#include "security/ui/PasswordBox.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmPassword::ConfirmPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmPassword"));
    setWindowTitle(QStringLiteral("Konfirmasi Password"));
    auto *frame = new QGroupBox(this);
    m_confirm = new QLineEdit(frame);
    m_confirm->setObjectName(QStringLiteral("txtConfirm"));
    // Limited through PasswordBox::limit, like the password-change boxes.
    PasswordBox::limit(m_confirm);
    m_confirm->setAccessibleName(QStringLiteral("Konfirmasi Password"));
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_confirm);
    QPushButton *ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(ui::buttonRow({ok}));
    connect(ok, &QPushButton::clicked, this, &ConfirmPassword::cmdOK_Click);
    ui::installEnterKeys(this, ok);
    setFixedWidth(280);
}

QString ConfirmPassword::text() const
{
    return m_confirm->text();
}

void ConfirmPassword::cmdOK_Click()
{
    const QString blanks = SecurityPolicy::blankEdgeMessage(text());
    // A non-empty message means the text was refused; focus goes back to the field and the dialog
    // stays open.
    if (!blanks.isEmpty()) {
        ui::critical(this, blanks, QString::fromLatin1(SecurityPolicy::BlankTitle));
        m_confirm->setFocus();
        return;
    }
    accept();
}

std::optional<QString> ConfirmPassword::ask(QWidget *parent)
{
    ConfirmPassword d(parent);
    // Any result other than Accepted, including a close by the title bar, gives nothing.
    if (ui::execModal(&d) != QDialog::Accepted)
        return std::nullopt;
    return d.text();
}
