#include "ui/TextBox.h"

#include "db/TextCount.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>
#include <optional>

namespace ui {

namespace {

const QString StateName = QStringLiteral("textBoxState");

// What a box knows beside its text: its limit, and the stored text it shows.
struct BoxState : QObject
{
    explicit BoxState(QObject *box) : QObject(box) { setObjectName(StateName); }

    int limitFor(const QString &text) const { return std::max(typed ? typed(text) : 0, shown); }

    std::function<int(const QString &)> typed; // empty: a line box's maximum length is the limit
    int shown = 0;                             // the length of the stored text shown
    std::optional<QString> stored;
    QString shownAs;  // the stored text as the box shows it
    QString accepted; // a several-line box's last text within its limit
    bool setting = false;
};

BoxState *stateOf(const QObject *box)
{
    return static_cast<BoxState *>(box->findChild<QObject *>(StateName, Qt::FindDirectChildrenOnly));
}

BoxState *ensureState(QObject *box)
{
    BoxState *s = stateOf(box);
    return s ? s : new BoxState(box);
}

class CharacterLimit : public QValidator
{
public:
    CharacterLimit(const BoxState *state, QObject *parent) : QValidator(parent), m_state(state) {}

    State validate(QString &input, int &) const override
    {
        return TextCount::isWhole(input) && TextCount::characters(input) <= m_state->limitFor(input) ? Acceptable
                                                                                                     : Invalid;
    }

private:
    const BoxState *m_state;
};

// Whether the box's limit is counted in characters, not by its maximum length.
bool counts(const QLineEdit *box)
{
    return dynamic_cast<const CharacterLimit *>(box->validator()) != nullptr;
}

// A several-line box has no validator: an edit past the limit is taken back when it is seen.
void keepWithinLimit(QPlainTextEdit *box, BoxState *s)
{
    if (s->setting)
        return;
    const QString text = box->toPlainText();
    const int limit = s->limitFor(text);
    if (TextCount::characters(text) <= limit && TextCount::isWhole(text)) {
        s->accepted = text;
        return;
    }
    const QSignalBlocker block(box);
    QTextCursor c = box->textCursor();
    if (c.position() == 0) {
        // Put in whole by the program (the cursor stands at the start): the end goes.
        box->setPlainText(TextCount::cut(text, limit));
        c = box->textCursor();
        c.movePosition(QTextCursor::End);
    } else {
        // Typed or pasted: refused, and the cursor goes back to where the edit began.
        const qsizetype at = std::mismatch(s->accepted.cbegin(), s->accepted.cend(), text.cbegin(), text.cend()).first -
                             s->accepted.cbegin();
        box->setPlainText(s->accepted);
        c = box->textCursor();
        c.setPosition(int(at));
    }
    box->setTextCursor(c);
    s->accepted = box->toPlainText();
}

} // namespace

void limitText(QLineEdit *box, int limit)
{
    BoxState *s = ensureState(box);
    s->typed = [limit](const QString &) { return limit; };
    s->shown = 0;
    // The validator counts; the box's own maximum counts UTF-16 units and would cut.
    box->setMaxLength(32767);
    box->setValidator(new CharacterLimit(s, box));
}

void limitText(QPlainTextEdit *box, std::function<int(const QString &)> limit)
{
    BoxState *s = ensureState(box);
    s->typed = std::move(limit);
    s->accepted = box->toPlainText();
    QObject::connect(box, &QPlainTextEdit::textChanged, s, [box, s] { keepWithinLimit(box, s); });
}

void showText(QLineEdit *box, const QString &stored)
{
    BoxState *s = stateOf(box);
    if (!s) {
        s = ensureState(box);
        const int most = box->maxLength();
        s->typed = [most](const QString &) { return most; };
    }
    if (counts(box)) {
        s->shown = int(TextCount::characters(stored));
    } else {
        s->shown = int(stored.size());
        box->setMaxLength(s->limitFor(stored));
    }
    box->setText(stored);
    // A text longer than the box reads from its start.
    box->setCursorPosition(0);
    s->stored = stored;
    s->shownAs = box->text();
}

void showText(QPlainTextEdit *box, const QString &stored)
{
    BoxState *s = ensureState(box);
    s->shown = int(TextCount::characters(stored));
    s->setting = true;
    box->setPlainText(stored);
    s->setting = false;
    s->stored = stored;
    s->shownAs = box->toPlainText();
    s->accepted = s->shownAs;
}

void clearText(QLineEdit *box)
{
    BoxState *s = stateOf(box);
    box->clear();
    if (!s)
        return;
    s->shown = 0;
    s->stored.reset();
    if (!counts(box))
        box->setMaxLength(s->limitFor(QString()));
}

void clearText(QPlainTextEdit *box)
{
    BoxState *s = ensureState(box);
    s->shown = 0;
    s->stored.reset();
    s->setting = true;
    box->clear();
    s->setting = false;
    s->accepted.clear();
}

QString textToSave(const QLineEdit *box)
{
    const BoxState *s = stateOf(box);
    return s && s->stored && box->text() == s->shownAs ? *s->stored : box->text().trimmed();
}

QString textToSave(const QPlainTextEdit *box)
{
    const BoxState *s = stateOf(box);
    const QString text = box->toPlainText();
    return s && s->stored && text == s->shownAs ? *s->stored : text.trimmed();
}

int textLimit(const QLineEdit *box)
{
    const BoxState *s = stateOf(box);
    return s && counts(box) ? s->limitFor(box->text()) : box->maxLength();
}

int textLimit(const QPlainTextEdit *box)
{
    const BoxState *s = stateOf(box);
    return s ? s->limitFor(box->toPlainText()) : 0;
}

} // namespace ui
