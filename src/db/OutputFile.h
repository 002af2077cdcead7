#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <stdexcept>
#include <sys/types.h>

struct stat;

// A file the program could not write, in the user's words: the file, the cause, and that an
// existing file was left as it was.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The one way the program writes a file (an export, a saved list, a settings file): written
// beside its target and put in the target's place only once every byte of it, and then the
// rename, is on the disk: a failure, whenever it comes, leaves an existing file as it was. A
// symbolic link is written through: the file it names (existing or not) is replaced beside
// itself and the link stays; as the system does, a link another user made in a shared sticky
// folder (such as /tmp) is not followed. Refused before anything is written: a name that is no
// regular file (a folder, a pipe, a socket, a device), a target the user may not write or that
// is marked read-only, a folder that takes no new file, such a link, and another user's file in
// a sticky folder not the user's own (only the file's owner or the folder's may replace it there).
// Append adds to the end of what the target holds: the old content is read through the same
// checks and the file is replaced whole by old and new together, never written in place.
// Failures throw FileError naming the file and the cause in the user's terms; a failed write
// is kept for fail() and makes every later write fail.
// As with every save by rename, the new file belongs to whoever wrote it (an ordinary user
// cannot keep another owner) and a hard link to the old file keeps the old contents; the
// permission bits are kept, never set-user-id, set-group-id or sticky.
class OutputFile final : public QIODevice
{
public:
    enum class Mode { Replace, Append };

    // Creates the new file beside the target, open for writing (holding the old content first
    // with Append).
    explicit OutputFile(const QString &target, Mode mode = Mode::Replace);
    // Removes the new file unless it was committed.
    ~OutputFile() override;

    // The whole of a small file in one call; throws FileError.
    static void save(const QString &target, const QByteArray &bytes, Mode mode = Mode::Replace);

    bool failed() const { return m_error != 0; }
    // Throws the kept cause of a failed write.
    [[noreturn]] void fail() const;
    // Writes what is buffered, waits for the disk and renames over the target.
    void commit();

    // What an errno value means for the user.
    static QString reason(int error);
    // The system's sticky rule: in a sticky folder only the file's owner, the folder's owner
    // or root may replace (rename over) a file.
    static bool stickyKeepsOut(const struct stat &folder, const struct stat &file, uid_t user);

    // Test seam: the next file fails as the system would, with the errno given, when
    // created or once the given number of bytes has been written.
    struct Fault
    {
        int onCreate = 0;
        int onWrite = 0;
        qint64 writeAfter = 0;
    };
    static void injectFault(const Fault &fault);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool drain();
    void refuseForeignLink(const QByteArray &link, const struct stat &linkStat) const;
    void takeOldContent(const struct stat &old);
    [[noreturn]] void throwError(int error) const;
    [[noreturn]] void throwReadError(int error) const;

    QString m_target;
    QByteArray m_finalName; // the target with its links followed
    QByteArray m_tempName;  // local 8-bit, as the system calls take it
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
    QByteArray m_buffer;
    qint64 m_written = 0;
    Fault m_fault;
};
