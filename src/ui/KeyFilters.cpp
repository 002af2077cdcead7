#include "ui/KeyFilters.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace ui {

namespace {

class CharFilter : public QObject
{
public:
    CharFilter(QObject *parent, std::function<bool(QChar)> accept) : QObject(parent), m_accept(std::move(accept)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        case Qt::Key_Backspace:
            return !m_accept(QChar('\b'));
        default:
            break;
        }
        if (key->modifiers() & Qt::ControlModifier)
            return false;
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        for (QChar c : text)
            if (!m_accept(c))
                return true;
        return false;
    }

private:
    std::function<bool(QChar)> m_accept;
};

} // namespace

void filterTypedChars(QWidget *field, std::function<bool(QChar)> accept)
{
    auto *filter = new CharFilter(field, std::move(accept));
    field->installEventFilter(filter);
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

void digitsOnly(QWidget *field)
{
    filterTypedChars(field, [](QChar c) { return (c >= '0' && c <= '9') || c == '\b'; });
}

void listOnly(QWidget *field)
{
    filterTypedChars(field, [](QChar) { return false; });
}

} // namespace ui
