/*
 * Restricts what a field takes by a per-character rule, along two paths. An event filter vetoes
 * any key press whose text holds a refused character. For line edits, a textEdited handler also
 * strips refused characters from text that arrives without a key. The key filter is a child of the
 * field and is also installed on an editable combo box's inner line edit, where the typing
 * actually lands.
 */
#include "ui/KeyFilters.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <memory>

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
            // Backspace is asked as '\b', so a rule can forbid erasing; returning true swallows
            // the key.
            return !m_accept(QChar('\b'));
        default:
            break;
        }
        // Control combinations such as paste pass here; the pasted text is handled by
        // filterInsertedText instead.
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

// Text that arrives without a key (pasted, dropped) passes the same rule: the
// characters it would add that the rule refuses are left out.
void filterInsertedText(QLineEdit *edit, const std::function<bool(QChar)> &accept)
{
    // Shared by both lambdas; the textChanged handler keeps it at the latest text, including text
    // set by the program.
    auto last = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, accept, last](const QString &now) {
        const QString &before = *last;
        qsizetype head = 0;
        // The common prefix and suffix bound the inserted part: before "12" and now "1ab2" give
        // head 1, tail 1, added "ab", and digitsOnly restores "12" with the cursor at 1.
        while (head < before.size() && head < now.size() && before[head] == now[head])
            ++head;
        qsizetype tail = 0;
        // Tail is bounded by what remains after head, so the two never overlap: "aa" to "aaa"
        // gives head 2, tail 0, added "a".
        while (tail < before.size() - head && tail < now.size() - head &&
               before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        const QString added = now.mid(head, now.size() - head - tail);
        QString kept;
        for (QChar c : added)
            if (accept(c))
                kept += c;
        // Nothing refused: the edit stands, with no setText and no cursor jump.
        if (kept == added)
            return;
        // setText emits textChanged, which updates last, but not textEdited, so this handler does
        // not run again.
        edit->setText(now.left(head) + kept + now.right(tail));
        edit->setCursorPosition(int(head + kept.size()));
    });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [last](const QString &now) { *last = now; });
}

} // namespace

void filterTypedChars(QWidget *field, std::function<bool(QChar)> accept)
{
    auto *filter = new CharFilter(field, accept);
    field->installEventFilter(filter);
    QLineEdit *edit = qobject_cast<QLineEdit *>(field);
    // In an editable combo box, keys and pasted text go to the inner line edit, so both paths
    // attach there.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(filter);
        edit = combo->lineEdit();
    }
    if (edit)
        filterInsertedText(edit, accept);
}

void digitsOnly(QWidget *field)
{
    // Only ASCII digits pass; digits of other scripts are refused.
    filterTypedChars(field, [](QChar c) { return (c >= '0' && c <= '9') || c == '\b'; });
}

void listOnly(QWidget *field)
{
    // Backspace is refused too, so the text cannot be erased by typing.
    filterTypedChars(field, [](QChar) { return false; });
}

} // namespace ui
