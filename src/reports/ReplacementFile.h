#pragma once

#include <QByteArray>
#include <QString>

namespace reports {

// A file written beside its target and put in the target's place only once every
// byte of it is on the disk: a failure, whenever it comes, leaves an existing file as
// it was. A folder that takes no new file is refused before anything is written.
// Failures throw ReportError naming the file and the cause in the user's terms.
class ReplacementFile
{
public:
    // Creates the new file beside the target.
    explicit ReplacementFile(const QString &target);
    // Removes the new file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // Buffers and writes; false once a write has failed (the cause is kept).
    bool write(const char *data, qint64 size);
    // Throws the kept cause of a failed write.
    [[noreturn]] void fail() const;
    // Writes what is buffered, waits for the disk and renames over the target.
    void commit();

    // What an errno value means for the user.
    static QString reason(int error);

    // Test seam: the next file fails as the system would, with the errno given, when
    // created or once the given number of bytes has been written.
    struct Fault
    {
        int onCreate = 0;
        int onWrite = 0;
        qint64 writeAfter = 0;
    };
    static void injectFault(const Fault &fault);

private:
    bool drain();
    [[noreturn]] void throwError(int error) const;

    QString m_target;
    QByteArray m_tempName; // local 8-bit, as the system calls take it
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
    QByteArray m_buffer;
    qint64 m_written = 0;
    Fault m_fault;
};

} // namespace reports
