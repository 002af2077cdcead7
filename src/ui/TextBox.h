#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

// What a text box holds, counted as the books count a column and the import counts a source
// text: in characters (code points), an emoji being one. An edit that would take the text past
// the limit is refused, so no character is ever cut. A stored text is shown whole, however long,
// and saved back as stored while the box still shows it unchanged.
namespace ui {

// Limits the box to `limit` characters.
void limitText(QLineEdit *box, int limit);
// Limits the box to what `limit` gives for its text as it would stand (a note may allow more).
// A text the program puts in past the limit is cut at its end, between two characters as seen.
void limitText(QPlainTextEdit *box, std::function<int(const QString &)> limit);

// Shows a stored text whole: a longer one widens the limit to itself until the box is cleared
// or shows another text. A box without a limit of these keeps its maximum length, widened alike.
void showText(QLineEdit *box, const QString &stored);
void showText(QPlainTextEdit *box, const QString &stored);

// Empties the box and takes back a widened limit.
void clearText(QLineEdit *box);
void clearText(QPlainTextEdit *box);

// What to save from the box: the stored text, byte for byte, while the box shows it unchanged
// (a several-line box shows "\r\n" as "\n"); otherwise what the box holds, trimmed.
QString textToSave(const QLineEdit *box);
QString textToSave(const QPlainTextEdit *box);

// How many characters the box takes now.
int textLimit(const QLineEdit *box);
int textLimit(const QPlainTextEdit *box);

} // namespace ui
