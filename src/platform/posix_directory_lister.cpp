#include "platform/posix_directory_lister.h"

#include "platform/file_name_codec.h"
#include "platform/mounts.h"
#include "platform/posix_tree_reader.h"

#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

bool PosixDirectoryLister::listEach(const QString &directory, DirectoryEntrySink &sink)
{
    // open and getdents64 straight into one buffer kept for every directory:
    // no DIR to allocate and no fstat per directory, and a directory of a few
    // thousand entries comes in one call.
    const int dirFd = ::open(encodeFileName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    // A sink that lists again from inside a listing gets a buffer of its own.
    std::unique_ptr<char[]> own;
    if (!m_buffer)
        m_buffer.reset(new char[kBufferBytes]);
    char *buffer = m_buffer.get();
    if (m_listing) {
        own.reset(new char[kBufferBytes]);
        buffer = own.get();
    }
    const bool outer = !m_listing;
    m_listing = true;
    readDirectoryEntries(dirFd, buffer, kBufferBytes, sink);
    if (outer)
        m_listing = false;
    ::close(dirFd);
    return true;
}

std::unique_ptr<TreeReader> PosixDirectoryLister::treeReader()
{
    return std::make_unique<PosixTreeReader>();
}

std::optional<DirectoryEntries> PosixDirectoryLister::list(const QString &directory)
{
    struct Collect : DirectoryEntrySink
    {
        DirectoryEntries entries;
        void directory(QStringView name) override { entries.directories.append(name.toString()); }
        void file(QStringView name) override { entries.files.append(name.toString()); }
    } collect;
    if (!listEach(directory, collect))
        return std::nullopt;
    return std::move(collect.entries);
}

QStringList PosixDirectoryLister::drives()
{
    QStringList out;
    for (const MountInfo &m : realMounts())
        out.append(m.mountPoint);
    if (out.isEmpty())
        out.append(QStringLiteral("/"));
    return out;
}

QString PosixDirectoryLister::driveOf(const QString &path)
{
    return mountPointOf(path);
}

} // namespace qm
