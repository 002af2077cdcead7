#include "accounts/ui/AccountNumberBox.h"

#include "accounts/ChartOfAccounts.h"
#include "db/Database.h"
#include "ui/Display.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <QLabel>
#include <QLineEdit>

namespace AccountNumberBox {

void limit(QLineEdit *box)
{
    ui::limitText(box, MaxLength);
    // Wide enough to show the longest number whole: a visible start of it could read as another account.
    ui::fitText(box, QString(MaxLength, QLatin1Char('0')));
}

QString number(const QLineEdit *box)
{
    return ui::textToSave(box);
}

void showsPickedName(QLineEdit *box, QLabel *name)
{
    QObject::connect(box, &QLineEdit::textEdited, name, [name, prompt = name->text()] { name->setText(prompt); });
}

bool inChart(QWidget *window, QLineEdit *box)
{
    const QString nomor = number(box);
    if (ChartOfAccounts::storedName(Database::get(), nomor))
        return true;
    ui::critical(window, ChartOfAccounts::notInChart(nomor), QStringLiteral("Nomor Akun"));
    box->setFocus();
    return false;
}

} // namespace AccountNumberBox
