#include "platform/posix_file_renamer.h"

#include "platform/file_name_codec.h"
#include "shell/error_numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace qm {

namespace {

RenameFailure failure(int number)
{
    return RenameFailure{number, err::description(number)};
}

RenameFailure accessError(const QString &detail)
{
    return RenameFailure{err::PathFileAccess, err::description(err::PathFileAccess) + QStringLiteral(": ") + detail};
}

struct SplitPath
{
    QByteArray directory;
    QByteArray leaf;
};

SplitPath splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

bool isUsableLeaf(const QByteArray &leaf)
{
    return !leaf.isEmpty() && leaf != "." && leaf != ".." && !leaf.contains('/')
        && !leaf.contains('\0');
}

int renameNoReplace(int dirFd, const char *oldLeaf, const char *newLeaf)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(dirFd, oldLeaf, dirFd, newLeaf, RENAME_NOREPLACE);
#else
    return static_cast<int>(::syscall(SYS_renameat2, dirFd, oldLeaf, dirFd, newLeaf, RENAME_NOREPLACE));
#endif
}

// An open directory: either borrowed from the renamer's batch or owned and
// closed at the end of one rename.
class DirectoryHandle
{
public:
    DirectoryHandle(const QByteArray &path, int borrowedFd)
        : m_fd(borrowedFd >= 0 ? borrowedFd : ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          m_owned(borrowedFd < 0)
    {
    }
    ~DirectoryHandle()
    {
        if (m_owned && m_fd >= 0)
            ::close(m_fd);
    }
    DirectoryHandle(const DirectoryHandle &) = delete;
    DirectoryHandle &operator=(const DirectoryHandle &) = delete;
    int fd() const { return m_fd; }
    // Hands the descriptor over to the caller, who closes it.
    int release()
    {
        m_owned = false;
        return m_fd;
    }

private:
    int m_fd;
    bool m_owned;
};

} // namespace

RenameFailure PosixFileRenamer::failureForErrno(int error)
{
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return failure(err::FileExists);
    case ENOENT:
        return failure(err::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
        return failure(err::PermissionDenied);
    case ENAMETOOLONG:
    case EINVAL:
        return failure(err::BadFileName);
    case ENOTDIR:
        return failure(err::PathNotFound);
    default:
        return accessError(QString::fromLocal8Bit(std::strerror(error)));
    }
}

std::optional<RenameFailure> PosixFileRenamer::renameByLink(int dirFd, const QByteArray &oldLeaf,
                                                            const QByteArray &newLeaf,
                                                            int renameError)
{
    struct stat st;
    if (::fstatat(dirFd, oldLeaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failureForErrno(errno);
    // A directory cannot be hard-linked, and a plain rename could replace.
    if (S_ISDIR(st.st_mode))
        return accessError(QStringLiteral("this file system cannot rename a directory without "
                                          "the risk of replacing another one"));
    if (::linkat(dirFd, oldLeaf.constData(), dirFd, newLeaf.constData(), 0) != 0) {
        const int error = errno;
        // EPERM here means the file system has no hard links, not missing rights.
        // A file system that knows the flag said EINVAL about the name itself.
        if ((error == EPERM || error == EOPNOTSUPP) && renameError == EINVAL)
            return failureForErrno(EINVAL);
        if (error == EPERM || error == EOPNOTSUPP)
            return accessError(QStringLiteral("this file system cannot rename without the risk "
                                              "of replacing another file (%1)")
                                   .arg(QString::fromLocal8Bit(std::strerror(error))));
        return failureForErrno(error);
    }
    if (::unlinkat(dirFd, oldLeaf.constData(), 0) != 0) {
        const int error = errno;
        // Leave the file under its old name only, as before the attempt.
        ::unlinkat(dirFd, newLeaf.constData(), 0);
        return failureForErrno(error);
    }
    return std::nullopt;
}

PosixFileRenamer::~PosixFileRenamer()
{
    endBatch();
}

void PosixFileRenamer::beginBatch()
{
    m_inBatch = true;
}

void PosixFileRenamer::endBatch()
{
    m_inBatch = false;
    if (m_directoryFd >= 0)
        ::close(m_directoryFd);
    m_directoryFd = -1;
    m_openDirectory.clear();
}

std::optional<RenameFailure> PosixFileRenamer::rename(const QString &oldPath, const QString &newPath)
{
    const QByteArray oldBytes = encodeFileName(oldPath);
    const QByteArray newBytes = encodeFileName(newPath);
    const SplitPath from = splitPath(oldBytes);
    const SplitPath to = splitPath(newBytes);
    // No file may leave its directory, whatever the new name contains.
    if (from.directory != to.directory || from.directory.contains('\0')
        || !isUsableLeaf(from.leaf) || !isUsableLeaf(to.leaf))
        return failure(err::BadFileName);

    const bool cached = m_inBatch && m_directoryFd >= 0 && m_openDirectory == from.directory;
    DirectoryHandle dir(from.directory, cached ? m_directoryFd : -1);
    if (dir.fd() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failure(err::PathNotFound);
        return failureForErrno(error);
    }
    if (m_inBatch && !cached) {
        if (m_directoryFd >= 0)
            ::close(m_directoryFd);
        m_directoryFd = dir.release();
        m_openDirectory = from.directory;
    }

    // An unchanged name succeeds as long as the file is there.
    if (from.leaf == to.leaf) {
        struct stat st;
        if (::fstatat(dir.fd(), from.leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return failureForErrno(errno);
        return std::nullopt;
    }

    if (renameNoReplace(dir.fd(), from.leaf.constData(), to.leaf.constData()) == 0)
        return std::nullopt;
    const int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        return renameByLink(dir.fd(), from.leaf, to.leaf, error);
    return failureForErrno(error);
}

} // namespace qm
