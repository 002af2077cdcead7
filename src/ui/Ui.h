#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <functional>

class DbError;
class QDialog;
class QWidget;

// The seams every window goes through, so tests can drive windows with no
// display and no waiting: message boxes, modal opening, file dialogs, links, delays.
namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };

struct Message
{
    QString text;
    QString title;
    Icon icon = Icon::None;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const Message &)>;
using ModalHandler = std::function<int(QDialog *)>;
using FileDialogHandler = std::function<QString(const QString &caption, const QString &filter)>;
using UrlHandler = std::function<bool(const QUrl &)>;

QMessageBox::StandardButton message(QWidget *parent, const Message &m);
void critical(QWidget *parent, const QString &text, const QString &title);
void information(QWidget *parent, const QString &text, const QString &title);
void warning(QWidget *parent, const QString &text, const QString &title);
// A plain box without an icon, OK only.
void plain(QWidget *parent, const QString &text, const QString &title = QString());
// Yes/No with the warning icon; true when the answer is Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &title);

// The one way a window tells of a failed database operation: "<what>:" and the failure in
// the user's words (the condition of the data source and what to do), with the database's own
// text as a detail line. Windows never show the driver's text themselves.
QString databaseFailureText(const QString &what, const DbError &e);
void databaseFailure(QWidget *parent, const QString &what, const DbError &e, const QString &title);

// Shows a dialog modally and returns its result.
int execModal(QDialog *dialog);

// Asks for the name of a file to write, the one way every window does. A name typed
// without a dot gets the default suffix (none when empty), and the dialog asks before
// replacing the very file that will be written. A name the dialog did not confirm
// (one a test's handler gives) gets the same suffix and, where that file exists, the
// same question through message(). Empty when cancelled or when replacing was declined.
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &filter,
                        const QString &defaultSuffix = QString());
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter);

// Opens http, https and mailto addresses through the desktop; refuses everything else.
bool openUrl(const QUrl &url);
bool isSafeUrl(const QUrl &url);

// Timer delays of the splash and please-wait windows, and how long a start waits for another
// desktop before it says so; tests shorten them.
struct Timing
{
    int splashTickMs = 50;
    int pleaseWaitMs = 900;
    int openingNoticeMs = 1500;
};
Timing &timing();

// Test seams: an empty handler restores the real behaviour.
void setMessageHandler(MessageHandler h);
void setModalHandler(ModalHandler h);
void setFileDialogHandler(FileDialogHandler h);
void setUrlHandler(UrlHandler h);

} // namespace ui
