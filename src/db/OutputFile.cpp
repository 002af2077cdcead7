#include "db/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Large writes: a report of a thousand pages is tens of megabytes.
constexpr qsizetype BufferSize = 1 << 20;

OutputFile::Fault &pendingFault()
{
    static OutputFile::Fault fault;
    return fault;
}

// The folder a name is in: all before its last slash, for the system to resolve.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// What a name that is no regular file belongs to, in the user's words; empty for a regular file.
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("sebuah folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("sebuah pipa bernama");
    if (S_ISSOCK(mode))
        return QStringLiteral("sebuah soket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("sebuah perangkat");
    return QStringLiteral("sesuatu yang bukan berkas biasa");
}

} // namespace

void OutputFile::injectFault(const Fault &fault)
{
    pendingFault() = fault;
}

QString OutputFile::reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disk penuh, tidak ada ruang tersisa");
    case EFBIG:
        return QStringLiteral("berkas melampaui batas ukuran berkas");
    case EACCES:
    case EPERM:
        return QStringLiteral("tidak ada izin menulis");
    case EROFS:
        return QStringLiteral("disk hanya dapat dibaca");
    case EIO:
        return QStringLiteral("kesalahan baca-tulis pada disk");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("folder tidak ada");
    case ELOOP:
        return QStringLiteral("tautan simbolik berputar atau terlalu panjang rantainya");
    case ENAMETOOLONG:
        return QStringLiteral("nama berkas terlalu panjang");
    case EISDIR:
        return QStringLiteral("nama itu sebuah folder");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("berkas sedang dipakai");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("sistem kehabisan sumber daya; tutup program lain lalu ulangi");
    default:
        // The system's own text would come in English.
        return QStringLiteral("kesalahan sistem nomor %1").arg(error);
    }
}

bool OutputFile::stickyKeepsOut(const struct stat &folder, const struct stat &file, uid_t user)
{
    return (folder.st_mode & S_ISVTX) && user != 0 && file.st_uid != user && folder.st_uid != user;
}

OutputFile::OutputFile(const QString &target, Mode mode) : m_target(target)
{
    m_fault = std::exchange(pendingFault(), Fault());
    // A link is written through: the file it names is replaced, beside itself, and
    // the link stays. A dangling link names the file to create. The links are
    // followed here, not by the system, so its guard against links planted in
    // shared folders is kept here too.
    m_finalName = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    struct stat old{};
    bool exists = false;
    for (int depth = 0;; ++depth) {
        // Not there (or not to be looked at): the new file's creation says why.
        if (::lstat(m_finalName.constData(), &old) != 0)
            break;
        if (!S_ISLNK(old.st_mode)) {
            exists = true;
            break;
        }
        if (depth == 40)
            throwError(ELOOP);
        refuseForeignLink(m_finalName, old);
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(m_finalName.constData(), to.data(), size_t(to.size()));
        if (n < 0 || n == to.size())
            throwError(n < 0 ? errno : ENAMETOOLONG);
        to.truncate(n);
        m_finalName = to.startsWith('/') ? to : folderOf(m_finalName) + '/' + to;
    }
    const QByteArray finalFolder = folderOf(m_finalName);
    const QString folder = QDir::toNativeSeparators(QFile::decodeName(finalFolder));
    const QString fileName = QFile::decodeName(m_finalName.mid(finalFolder.size() + 1));
    // Only a regular file is replaced: a pipe or a device under the name is someone's, not an older export.
    if (exists && !kindOf(old.st_mode).isEmpty())
        throw FileError(
            QStringLiteral("Berkas \"%1\" tidak dapat ditulis: nama itu milik %2.").arg(target, kindOf(old.st_mode)));
    // Marked read-only by its owner: refused even where the user could override it.
    if (exists) {
        const int denied = ::access(m_finalName.constData(), W_OK) != 0 ? errno : (old.st_mode & 0222) ? 0 : EACCES;
        if (denied)
            throwError(denied);
    }
    // The rename would be refused only once the whole content is written: said now, and why.
    if (exists) {
        struct stat dir{};
        if (::stat(finalFolder.constData(), &dir) == 0 && stickyKeepsOut(dir, old, ::geteuid()))
            throw FileError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis: berkas itu milik pengguna lain, dan "
                                           "di folder \"%2\" yang memakai aturan sticky (seperti /tmp) sebuah berkas "
                                           "hanya dapat diganti oleh pemiliknya atau pemilik folder itu. Berkas yang "
                                           "sudah ada tidak diubah; pilih nama atau folder lain.")
                                .arg(target, folder));
    }
    bool shortName = false;
    for (int attempt = 0; m_fd < 0; ++attempt) {
        const QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16,
                                                         QLatin1Char('0'));
        const QString name = shortName ? QStringLiteral(".%1.tmp").arg(random)
                                       : QStringLiteral(".%1.%2.tmp").arg(fileName, random);
        m_tempName = finalFolder + '/' + QFile::encodeName(name);
        errno = m_fault.onCreate;
        m_fd = m_fault.onCreate ? -1 : ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            break;
        const int error = errno;
        if (error == EEXIST && attempt < 100)
            continue;
        // A name near the system's limit has no room for the temporary suffix.
        if (error == ENAMETOOLONG && !shortName) {
            shortName = true;
            continue;
        }
        if (error == EACCES || error == EPERM || error == EROFS)
            throw FileError(QStringLiteral("Berkas \"%1\" tidak disimpan: folder \"%2\" tidak menerima berkas baru "
                                           "(%3). Tidak ada yang ditulis; pilih folder lain.")
                                .arg(target, folder, reason(error)));
        throwError(error);
    }
    // The new file keeps the old one's permissions, but never runs as its owner.
    if (exists)
        ::fchmod(m_fd, old.st_mode & 0777);
    m_buffer.reserve(BufferSize);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (mode == Mode::Append && exists)
        takeOldContent(old);
}

void OutputFile::takeOldContent(const struct stat &old)
{
    // Read by the name the checks above looked at, and only if it is still that very file: a
    // pipe or another file put there since is not read.
    const int fd = ::open(m_finalName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throwReadError(error == ELOOP ? ESTALE : error);
    }
    struct stat now{};
    if (::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode)) {
        ::close(fd);
        throwReadError(ESTALE);
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throwReadError(error);
        }
        if (writeData(chunk, n) < 0)
            break;
    }
    ::close(fd);
    if (failed())
        fail();
}

void OutputFile::throwReadError(int error) const
{
    const QString why = error == ESTALE                     ? QStringLiteral("berkas itu diganti selagi dibaca")
                        : error == EACCES || error == EPERM ? QStringLiteral("tidak ada izin membaca")
                                                            : reason(error);
    throw FileError(QStringLiteral("Berkas \"%1\" tidak dapat ditambah: isinya yang sekarang tidak dapat dibaca "
                                   "(%2). Berkas yang sudah ada tidak diubah.")
                        .arg(m_target, why));
}

void OutputFile::save(const QString &target, const QByteArray &bytes, Mode mode)
{
    OutputFile out(target, mode);
    out.write(bytes);
    if (out.failed())
        out.fail();
    out.commit();
}

OutputFile::~OutputFile()
{
    close();
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed)
        ::unlink(m_tempName.constData());
}

bool OutputFile::drain()
{
    const char *p = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (left > 0 && m_error == 0) {
        qint64 n = left;
        if (m_fault.onWrite && m_written + n > m_fault.writeAfter) {
            n = m_fault.writeAfter - m_written;
            if (n <= 0) {
                m_error = m_fault.onWrite;
                break;
            }
        }
        const ssize_t done = ::write(m_fd, p, size_t(n));
        if (done < 0) {
            if (errno != EINTR)
                m_error = errno;
            continue;
        }
        p += done;
        left -= done;
        m_written += done;
    }
    m_buffer.clear();
    return m_error == 0;
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (m_error)
        return -1;
    if (m_buffer.size() + size > BufferSize && !drain())
        return -1;
    m_buffer.append(data, size);
    return size;
}

void OutputFile::refuseForeignLink(const QByteArray &link, const struct stat &linkStat) const
{
    // The system's own rule: in a sticky folder every user may write to, a link is
    // followed only for its owner or when the folder's owner made it.
    if (linkStat.st_uid == ::geteuid())
        return;
    const QByteArray folder = folderOf(link);
    struct stat dir{};
    if (::stat(folder.constData(), &dir) != 0)
        throwError(errno);
    if ((dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || dir.st_uid == linkStat.st_uid)
        return;
    throw FileError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis: tautan \"%2\" dibuat oleh pengguna lain di "
                                   "folder \"%3\" yang dapat ditulis semua pengguna, dan tautan seperti itu tidak "
                                   "diikuti. Berkas yang sudah ada tidak diubah; pilih nama atau folder lain.")
                        .arg(m_target, QDir::toNativeSeparators(QFile::decodeName(link)),
                             QDir::toNativeSeparators(QFile::decodeName(folder))));
}

void OutputFile::throwError(int error) const
{
    throw FileError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis: %2. Berkas yang sudah ada tidak diubah.")
                        .arg(m_target, reason(error)));
}

void OutputFile::fail() const
{
    throwError(m_error ? m_error : EIO);
}

void OutputFile::commit()
{
    if (!drain())
        fail();
    if (::fsync(m_fd) != 0)
        throwError(errno);
    close();
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        throwError(errno);
    if (::rename(m_tempName.constData(), m_finalName.constData()) != 0)
        throwError(errno);
    m_committed = true;
    // The rename is on the disk only once its folder is. The new file is in place by
    // now, so a folder that cannot be synced has nothing left to report.
    const QByteArray folder = folderOf(m_finalName);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
