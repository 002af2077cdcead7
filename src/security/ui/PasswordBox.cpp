#include "security/ui/PasswordBox.h"

#include "security/PasswordText.h"
#include "security/SecurityPolicy.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class CharacterLimit : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (PasswordText::length(input) > SecurityPolicy::BoxLength) {
            input = PasswordText::cut(input, SecurityPolicy::BoxLength);
            pos = qMin(pos, int(input.size()));
        }
        return Acceptable;
    }
};

} // namespace

namespace PasswordBox {

void limit(QLineEdit *box)
{
    // No limit in UTF-16 units: it would cut the 16th character when that one takes more than one.
    box->setMaxLength(32767);
    box->setValidator(new CharacterLimit(box));
    box->setEchoMode(QLineEdit::Password);
}

} // namespace PasswordBox
