#pragma once
// Files and directories for tests on a real disk. Each function returns
// whether it did what it says; when it could not, it also fails the running
// test, naming the path and the reason at the caller's line, so a fixture
// that was never made cannot pass for one that was. Names given as QString
// go through QFile (UTF-8); names given as QByteArray are used byte for
// byte, for the names that are not UTF-8 the renamer and the walk must keep.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <source_location>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {

namespace detail {

inline bool failMaking(const QString &what, const QString &path, const QString &reason, const std::source_location &where)
{
    const QByteArray message = (QStringLiteral("cannot %1 %2: %3").arg(what, path, reason)).toLocal8Bit();
    QTest::qFail(message.constData(), where.file_name(), int(where.line()));
    return false;
}

inline bool failMaking(const QString &what, const QByteArray &path, int error, const std::source_location &where)
{
    // Percent-escaped, so a name that is not UTF-8 shows its bytes.
    return failMaking(what, QString::fromLatin1(path.toPercentEncoding("/")), QString::fromLocal8Bit(std::strerror(error)),
                      where);
}

// Writes all of bytes to a descriptor open for writing, and closes it.
inline int writeAndClose(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return error;
        }
        done += n;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

inline bool openAndWrite(const QByteArray &path, int flags, const QByteArray &bytes, const char *what,
                         const std::source_location &where)
{
    const int fd = ::open(path.constData(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int error = fd < 0 ? errno : writeAndClose(fd, bytes);
    return error == 0 || failMaking(QString::fromLatin1(what), path, error, where);
}

} // namespace detail

// The file at path holds exactly bytes: created, or emptied first.
inline bool writeFile(const QString &path, const QByteArray &bytes = {},
                      std::source_location where = std::source_location::current())
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return detail::failMaking(QStringLiteral("write"), path, f.errorString(), where);
    if (f.write(bytes) != bytes.size() || !f.flush())
        return detail::failMaking(QStringLiteral("write"), path, f.errorString(), where);
    return true;
}

// An empty file at path (emptied if it is there).
inline bool touch(const QString &path, std::source_location where = std::source_location::current())
{
    return writeFile(path, {}, where);
}

// A tree below root, in the order given: a path ending in '/' is a
// directory, any other a file holding content(path), empty without content;
// the directories above each are made first where they are missing.
inline bool makeTree(const QString &root, const QStringList &paths,
                     const std::function<QByteArray(const QString &)> &content = {},
                     std::source_location where = std::source_location::current())
{
    const QDir top(root);
    for (const QString &path : paths) {
        const bool directory = path.endsWith(QLatin1Char('/'));
        const QString full = top.filePath(path);
        const QString parent = directory ? full : QFileInfo(full).path();
        if (!QDir().mkpath(parent))
            return detail::failMaking(QStringLiteral("make the directory"), parent, QStringLiteral("mkpath failed"), where);
        if (!directory && !writeFile(full, content ? content(path) : QByteArray(), where))
            return false;
    }
    return true;
}

// ---- names as bytes ----

// One new directory (mode 0755); its parent must be there.
inline bool makeDir(const QByteArray &path, std::source_location where = std::source_location::current())
{
    return ::mkdir(path.constData(), 0755) == 0 || detail::failMaking(QStringLiteral("make the directory"), path, errno, where);
}

// An empty file at path (mode 0644 when new; emptied if it is there).
inline bool touch(const QByteArray &path, std::source_location where = std::source_location::current())
{
    return detail::openAndWrite(path, O_TRUNC, {}, "write", where);
}

// A new file at path (mode 0644) holding bytes; a file already there is
// left alone, and that is a failure.
inline bool createFile(const QByteArray &path, const QByteArray &bytes,
                       std::source_location where = std::source_location::current())
{
    return detail::openAndWrite(path, O_EXCL, bytes, "create", where);
}

} // namespace qm::test
