#include "platform/posix_file_renamer.h"

#include "platform/errno_numbers.h"
#include "platform/file_name_codec.h"
#include "shell/error_numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace qm {

namespace {

Failure failure(int number)
{
    return Failure{number, 0, err::description(number)};
}

Failure accessError(const QString &detail)
{
    return Failure{err::PathFileAccess, 0, err::description(err::PathFileAccess) + QStringLiteral(": ") + detail};
}

bool isUsableLeaf(const QByteArray &leaf)
{
    return !leaf.isEmpty() && leaf != "." && leaf != ".." && !leaf.contains('/')
        && !leaf.contains('\0');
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

Failure noSafeRename(int error)
{
    return accessError(QStringLiteral("this file system cannot rename without the risk of replacing "
                                      "another file (%1)")
                           .arg(systemErrorText(error)));
}

// Errors by which a file system says it lacks an operation, not that this
// name or file is wrong.
bool isUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Whether the two names lead to one entry: the same file, which is no other
// name of it (a directory has none; a file with one link has no second).
// Where names ignore case, "photo.JPG" and "photo.jpg" are one entry.
bool isSameEntry(DirectoryCalls &calls, int dirFd, const QByteArray &a, const QByteArray &b)
{
    struct stat sa {}, sb {};
    if (calls.lstat(dirFd, a.constData(), &sa) != 0 || calls.lstat(dirFd, b.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && (S_ISDIR(sa.st_mode) || sa.st_nlink == 1);
}

// Where a file system (FUSE) gives each spelling its own inode number: the
// names differ only in case, and no entry has exactly the new name, so what
// holds it is the file itself. Should it be another (a short alias), the
// second step of the case-only rename finds it taken and puts the file back.
bool isOnlyOtherCase(DirectoryCalls &calls, int dirFd, const QByteArray &from, const QByteArray &to)
{
    return decodeFileName(from).compare(decodeFileName(to), Qt::CaseInsensitive) == 0
        && !calls.hasExactEntry(dirFd, to.constData());
}

// Without the flag and without hard links: the new name is reserved first
// with O_CREAT|O_EXCL (or mkdir), which fails with EEXIST exactly when the
// name is taken; the rename then can replace nothing but that empty
// placeholder of ours, and the placeholder goes again if the rename fails.
Result<void> renameOverPlaceholder(DirectoryCalls &calls, int dirFd, const QByteArray &oldLeaf,
                                   const QByteArray &newLeaf, bool directory)
{
    if (calls.createExclusive(dirFd, newLeaf.constData(), directory) != 0) {
        const int error = errno;
        if (error == ENOSYS || error == EOPNOTSUPP)
            return noSafeRename(error);
        return PosixFileRenamer::failureForErrno(error); // EEXIST: 58; EINVAL: the name itself
    }
    if (calls.renameReplacing(dirFd, oldLeaf.constData(), newLeaf.constData()) != 0) {
        const int error = errno;
        calls.unlink(dirFd, newLeaf.constData(), directory);
        if (isUnsupported(error))
            return noSafeRename(error);
        return PosixFileRenamer::failureForErrno(error);
    }
    return {};
}

} // namespace

int DirectoryCalls::renameNoReplace(int dirFd, const char *from, const char *to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE);
#else
    return static_cast<int>(::syscall(SYS_renameat2, dirFd, from, dirFd, to, RENAME_NOREPLACE));
#endif
}

int DirectoryCalls::renameReplacing(int dirFd, const char *from, const char *to)
{
    return ::renameat(dirFd, from, dirFd, to);
}

int DirectoryCalls::link(int dirFd, const char *from, const char *to)
{
    return ::linkat(dirFd, from, dirFd, to, 0);
}

int DirectoryCalls::unlink(int dirFd, const char *name, bool directory)
{
    return ::unlinkat(dirFd, name, directory ? AT_REMOVEDIR : 0);
}

int DirectoryCalls::lstat(int dirFd, const char *name, struct ::stat *st)
{
    return ::fstatat(dirFd, name, st, AT_SYMLINK_NOFOLLOW);
}

int DirectoryCalls::createExclusive(int dirFd, const char *name, bool directory)
{
    if (directory)
        return ::mkdirat(dirFd, name, 0700);
    const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    ::close(fd);
    return 0;
}

bool DirectoryCalls::hasExactEntry(int dirFd, const char *name)
{
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;  // unknown: taken, so nothing is replaced
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return true;
    }
    bool found = false;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, name) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

DirectoryCalls &DirectoryCalls::system()
{
    static DirectoryCalls calls;
    return calls;
}

Failure PosixFileRenamer::failureForErrno(int error)
{
    const int number = errorNumberForErrno(error);
    return number == err::PathFileAccess ? accessError(systemErrorText(error)) : failure(number);
}

Result<void> PosixFileRenamer::renameByLink(int dirFd, const QByteArray &oldLeaf, const QByteArray &newLeaf,
                                            DirectoryCalls &calls)
{
    struct stat st;
    if (calls.lstat(dirFd, oldLeaf.constData(), &st) != 0)
        return failureForErrno(errno);
    const bool directory = S_ISDIR(st.st_mode);
    if (!directory) {
        if (calls.link(dirFd, oldLeaf.constData(), newLeaf.constData()) == 0) {
            if (calls.unlink(dirFd, oldLeaf.constData(), false) != 0) {
                const int error = errno;
                // Leave the file under its old name only, as before the attempt.
                calls.unlink(dirFd, newLeaf.constData(), false);
                return failureForErrno(error);
            }
            return {};
        }
        const int error = errno;
        // EPERM here means the file system has no hard links (or refuses this
        // one); anything else is about the name or the directory.
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK)
            return failureForErrno(error);
    }
    return renameOverPlaceholder(calls, dirFd, oldLeaf, newLeaf, directory);
}

Result<void> PosixFileRenamer::renameNoReplace(int dirFd, const QByteArray &oldLeaf, const QByteArray &newLeaf)
{
    if (m_calls.renameNoReplace(dirFd, oldLeaf.constData(), newLeaf.constData()) == 0)
        return {};
    const int error = errno;
    // FUSE file systems without the flag report it as EINVAL.
    if (isUnsupported(error))
        return renameByLink(dirFd, oldLeaf, newLeaf, m_calls);
    return failureForErrno(error);
}

Result<void> PosixFileRenamer::renameCaseOnly(int dirFd, const QByteArray &oldLeaf, const QByteArray &newLeaf)
{
    // A rename onto the same file does nothing, so the name changes in two
    // steps, through a temporary name that nobody else holds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = ".qm-rename-" + QByteArray::number(::getpid()) + '-'
                                   + QByteArray::number(attempt);
        const Result<void> away = renameNoReplace(dirFd, oldLeaf, temporary);
        if (away.failedWith(err::FileExists))
            continue;
        if (!away)
            return away;
        const Result<void> onto = renameNoReplace(dirFd, temporary, newLeaf);
        if (!onto)
            (void)renameNoReplace(dirFd, temporary, oldLeaf); // back, as before the attempt
        return onto;
    }
    return failure(err::FileExists);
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

Result<void> PosixFileRenamer::rename(const QString &directory, const QString &from, const QString &to)
{
    const QByteArray path = encodeFileName(directory);
    const QByteArray fromLeaf = encodeFileName(from);
    const QByteArray toLeaf = encodeFileName(to);
    // No file may leave its directory, whatever the new name contains.
    if (path.contains('\0') || !isUsableLeaf(fromLeaf) || !isUsableLeaf(toLeaf))
        return failure(err::BadFileName);

    const bool cached = m_inBatch && m_directoryFd >= 0 && m_openDirectory == path;
    DirectoryHandle dir(path, cached ? m_directoryFd : -1);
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
        m_openDirectory = path;
    }

    // An unchanged name succeeds as long as the file is there.
    if (fromLeaf == toLeaf) {
        struct stat st;
        if (::fstatat(dir.fd(), fromLeaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return failureForErrno(errno);
        return {};
    }

    const Result<void> renamed = renameNoReplace(dir.fd(), fromLeaf, toLeaf);
    // A file system that ignores case reports "photo.jpg" as taken by
    // "photo.JPG" itself: that is no other file, so the rename goes ahead.
    if (renamed.failedWith(err::FileExists)
        && (isSameEntry(m_calls, dir.fd(), fromLeaf, toLeaf) || isOnlyOtherCase(m_calls, dir.fd(), fromLeaf, toLeaf)))
        return renameCaseOnly(dir.fd(), fromLeaf, toLeaf);
    return renamed;
}

} // namespace qm
