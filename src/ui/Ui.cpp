/*
 * Implements the UI seams. Messages, modal dialogs, file dialogs and URL opening each check a
 * process-wide std::function and use it when set, otherwise the real Qt call. The handlers live in
 * function-local statics, are set through the setters at the end, and an empty function brings the
 * Qt path back. Message boxes pause the wait cursor. The save path applies the suffix and asks
 * before replacing a file itself when a handler supplies the name.
 */
#include "ui/Ui.h"

#include "db/DbError.h"
#include "ui/WaitCursor.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

namespace {
MessageHandler &messageHandler()
{
    static MessageHandler h;
    return h;
}
ModalHandler &modalHandler()
{
    static ModalHandler h;
    return h;
}
FileDialogHandler &fileHandler()
{
    static FileDialogHandler h;
    return h;
}
UrlHandler &urlHandler()
{
    static UrlHandler h;
    return h;
}

QMessageBox::Icon toQt(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QMessageBox::StandardButton message(QWidget *parent, const Message &m)
{
    // A box waiting for an answer is not a running job, whatever window shows it.
    const WaitCursor::Pause waiting;
    if (messageHandler())
        return messageHandler()(m);
    // An empty title falls back to a fixed application title.
    QMessageBox box(toQt(m.icon), m.title.isEmpty() ? QStringLiteral("Tirasol") : m.title, m.text, m.buttons, parent);
    // Messages carry typed values and driver texts; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void critical(QWidget *parent, const QString &text, const QString &title)
{
    message(parent, {text, title, Icon::Critical, QMessageBox::Ok});
}

void information(QWidget *parent, const QString &text, const QString &title)
{
    message(parent, {text, title, Icon::Information, QMessageBox::Ok});
}

void warning(QWidget *parent, const QString &text, const QString &title)
{
    message(parent, {text, title, Icon::Warning, QMessageBox::Ok});
}

void plain(QWidget *parent, const QString &text, const QString &title)
{
    message(parent, {text, title, Icon::None, QMessageBox::Ok});
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title)
{
    // Any answer other than Yes, however the box closes, gives false.
    return message(parent, {text, title, Icon::Warning, QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

QString databaseFailureText(const QString &what, const DbError &e)
{
    // A wait for another desktop says whose run it was, once the failed transaction has ended.
    return QStringLiteral("%1:\n%2").arg(what, e.withBusyRuns().message());
}

void databaseFailure(QWidget *parent, const QString &what, const DbError &e, const QString &title)
{
    critical(parent, databaseFailureText(what, e), title);
}

int execModal(QDialog *dialog)
{
    if (modalHandler())
        return modalHandler()(dialog);
    return dialog->exec();
}

namespace {
// The file dialog's own rule: a name whose last part holds no dot takes the suffix.
QString withSuffix(const QString &name, const QString &suffix)
{
    const QFileInfo info(name);
    // A dot anywhere in the last path part counts, so "report.v2" stays as it is, while "report"
    // with suffix "pdf" becomes "report.pdf"; directories are left alone.
    if (suffix.isEmpty() || info.isDir() || info.fileName().contains(u'.'))
        return name;
    return name + u'.' + suffix;
}
} // namespace

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    if (fileHandler()) {
        const QString name = fileHandler()(caption, filter);
        if (name.isEmpty())
            return QString();
        const QString path = withSuffix(name, defaultSuffix);
        const QFileInfo info(path);
        // Only handler-supplied names get this question here, because Qt's own dialog asks on its
        // own.
        if (info.exists() && !info.isDir() &&
            !askYesNo(parent,
                      QStringLiteral("Berkas \"%1\" sudah ada.\nGanti berkas itu?").arg(QDir::toNativeSeparators(path)),
                      caption))
            return QString();
        return path;
    }
    // Qt's own dialog: a native one adds the suffix only after it asked about the name as typed.
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("dlgSimpanBerkas"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Goes through execModal, so a modal handler can drive even this dialog in tests.
    if (execModal(&dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    if (fileHandler())
        return fileHandler()(caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

bool isSafeUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // mailto needs a non-empty address part, so "mailto:" is refused; http and https need a host.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool openUrl(const QUrl &url)
{
    if (!isSafeUrl(url))
        return false;
    if (urlHandler())
        return urlHandler()(url);
    return QDesktopServices::openUrl(url);
}

Timing &timing()
{
    static Timing t;
    return t;
}

void setMessageHandler(MessageHandler h) { messageHandler() = std::move(h); }
void setModalHandler(ModalHandler h) { modalHandler() = std::move(h); }
void setFileDialogHandler(FileDialogHandler h) { fileHandler() = std::move(h); }
void setUrlHandler(UrlHandler h) { urlHandler() = std::move(h); }

} // namespace ui
