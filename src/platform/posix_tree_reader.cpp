#include "platform/posix_tree_reader.h"

#include "platform/file_name_codec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

TreeReader::Handle opened(int fd, TreeReader::Failure *failure)
{
    if (failure) {
        if (fd >= 0)
            *failure = TreeReader::Failure::None;
        else if (errno == EMFILE || errno == ENFILE)
            *failure = TreeReader::Failure::OutOfHandles;
        else
            *failure = TreeReader::Failure::Unreadable;
    }
    return fd >= 0 ? TreeReader::Handle(fd) : TreeReader::kNone;
}

} // namespace

bool readDirectoryEntries(int dirFd, char *buffer, std::size_t bufferBytes, DirectoryEntrySink &sink)
{
    QString name;  // one buffer for every name
    bool first = true;
    for (;;) {
        // An error part way gives what was read, as readdir did.
        const ssize_t got = ::getdents64(dirFd, buffer, bufferBytes);
        if (got < 0 && first)
            return false;
        first = false;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *e = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += e->d_reclen;
            const char *raw = e->d_name;
            if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
                continue;
            bool isDirectory = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN) {
                // Some file systems do not report the type; ask without following links.
                struct stat st;
                if (::fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;  // gone since it was read
                isDirectory = S_ISDIR(st.st_mode);
            }
            decodeFileNameInto(name, raw, qsizetype(std::strlen(raw)));
            if (isDirectory)
                sink.directory(name);
            else
                sink.file(name);
        }
    }
    return true;
}

PosixTreeReader::PosixTreeReader()
    : m_buffer(new char[kBufferBytes])
{
}

TreeReader::Handle PosixTreeReader::openDirectory(const QString &path, Failure *failure)
{
    return opened(::open(encodeFileName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), failure);
}

TreeReader::Handle PosixTreeReader::openSubdirectory(Handle parent, const QString &name, Failure *failure)
{
    // O_NOFOLLOW: a directory swapped for a link since its parent was read
    // is refused, not followed.
    return opened(::openat(int(parent), encodeFileName(name).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
                  failure);
}

bool PosixTreeReader::listEach(Handle directory, DirectoryEntrySink &sink)
{
    return readDirectoryEntries(int(directory), m_buffer.get(), kBufferBytes, sink);
}

void PosixTreeReader::close(Handle directory)
{
    ::close(int(directory));
}

int PosixTreeReader::handleBudget() const
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 256;
    return int(std::clamp<rlim_t>(limit.rlim_cur / 4, 4, 256));
}

} // namespace qm
