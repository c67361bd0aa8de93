#include "platform/posix_document_files.h"

#include "platform/errno_numbers.h"
#include "platform/file_name_codec.h"
#include "platform/posix_save_target.h"
#include "shell/error_numbers.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// The sentence with the path for %1 and the system's words for code for %2.
Failure systemFailure(int code, const QString &sentence, const QString &path)
{
    return Failure{errorNumberForErrno(code), 0, sentence.arg(path, systemErrorText(code))};
}

Failure accessFailure(const QString &text)
{
    return Failure{err::PathFileAccess, 0, text};
}

QString englishKind(SaveTargetKind kind)
{
    switch (kind) {
    case SaveTargetKind::Directory: return QStringLiteral("it is a folder");
    case SaveTargetKind::DanglingLink: return QStringLiteral("it is a symbolic link to nothing");
    case SaveTargetKind::LinkLoop: return QStringLiteral("it is a loop of symbolic links");
    case SaveTargetKind::Fifo: return QStringLiteral("it is a named pipe");
    case SaveTargetKind::CharacterDevice: return QStringLiteral("it is a character device");
    case SaveTargetKind::BlockDevice: return QStringLiteral("it is a block device");
    case SaveTargetKind::Socket: return QStringLiteral("it is a socket");
    default: return QStringLiteral("it is not a regular file");
    }
}

QByteArray directoryOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : target.left(slash));
}

// A hidden name beside the target, for mkostemp.
QByteArray temporaryNameBeside(const QByteArray &target, const QByteArray &dir)
{
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    return (dir == "/" ? QByteArray() : dir) + "/." + base.left(200) + ".XXXXXX";
}

// The new file takes the old one's owner and permissions (old: its stat),
// or the usual ones for a new file (mkostemp makes it private). False, with
// errno set, when the permissions cannot be set.
bool takeModeOf(int fd, const struct stat *old)
{
    mode_t mode;
    if (old) {
        mode = old->st_mode & 07777;
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Not permitted for other owners; the file then belongs to us.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::fchmod(fd, mode) == 0;
}

// The content straight into the new file; its writes report errno. Returns
// 0, or the error number of what went wrong. Whatever stops the writer with
// an exception leaves no half-written file behind (fd closed, temp removed).
int writeContent(int fd, const QByteArray &temp, const PosixDocumentFiles::ContentWriter &write)
{
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return EIO;
    errno = 0;
    bool written = false;
    try {
        written = write(out);
    } catch (...) {
        out.close();
        ::close(fd);
        ::unlink(temp.constData());
        throw;
    }
    const bool flushed = written && out.flush();
    const int code = errno;
    if (!written || !flushed || out.error() != QFileDevice::NoError) {
        out.close();
        return code != 0 ? code : EIO;
    }
    out.close();
    return 0;
}

// Makes the rename itself durable.
void syncDirectory(const QByteArray &dir)
{
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

Result<std::unique_ptr<QFileDevice>> PosixDocumentFiles::openForReading(const QString &path, qint64 maxBytes)
{
    const QByteArray name = encodeFileName(path);
    // Not blocking: opening a FIFO would wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return systemFailure(errno, QStringLiteral("Cannot open \"%1\": %2"), path);
    auto refuse = [&](int number, const QString &why) {
        ::close(fd);
        return Failure{number, 0, QStringLiteral("Cannot read \"%1\": %2").arg(path, why)};
    };
    auto refuseForErrno = [&](int code) { return refuse(errorNumberForErrno(code), systemErrorText(code)); };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuseForErrno(errno);
    // Only regular files are documents: a FIFO would block, /dev/zero never end.
    if (S_ISDIR(st.st_mode))
        return refuse(err::PathFileAccess, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        return refuse(err::PathFileAccess, QStringLiteral("it is not a regular file"));
    // Its positions would not fit a document.
    if (st.st_size > maxBytes)
        return refuse(err::Overflow, QStringLiteral("it is too large to open"));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuseForErrno(errno);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return refuse(err::PathFileAccess, file->errorString());
    return std::unique_ptr<QFileDevice>(std::move(file));
}

SaveTarget PosixDocumentFiles::inspectSaveTarget(const QString &path)
{
    return inspectSaveTargetBytes(encodeFileName(path));
}

Result<void> PosixDocumentFiles::writeAtomically(const QString &path, const QByteArray &bytes)
{
    return writeAtomically(path, [&](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

Result<void> PosixDocumentFiles::writeAtomically(const QString &path, const ContentWriter &write)
{
    const QByteArray name = encodeFileName(path);
    if (name.isEmpty())
        return Failure{err::BadFileName, 0, QStringLiteral("No file name given.")};
    const QString cannotSave = QStringLiteral("Cannot save \"%1\": %2");

    // Saving through a symbolic link replaces the file it points to, not the
    // link itself; only a regular file (or nothing yet) is written over.
    QByteArray target = name;
    const SaveTarget kind = inspectSaveTargetBytes(name, &target);
    if (!isWritableKind(kind.kind))
        return accessFailure(QStringLiteral("Cannot save \"%1\": %2.").arg(path, englishKind(kind.kind)));
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;

    const QByteArray dir = directoryOf(target);
    QByteArray temp = temporaryNameBeside(target, dir);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno, cannotSave, path);

    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temp.constData());
        return systemFailure(code, cannotSave, path);
    };
    if (!takeModeOf(fd, exists ? &st : nullptr))
        return abandon(errno);
    if (const int code = writeContent(fd, temp, write); code != 0)
        return abandon(code);
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return systemFailure(code, cannotSave, path);
    }
    // What was checked may have been swapped since: never rename over
    // anything but a regular file.
    if (struct stat now {}; ::lstat(target.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
        ::unlink(temp.constData());
        return accessFailure(QStringLiteral("Cannot save \"%1\": it is no longer a regular file.").arg(path));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return systemFailure(code, cannotSave, path);
    }
    syncDirectory(dir);
    return {};
}

} // namespace qm
