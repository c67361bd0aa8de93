#include "platform/posix_directory_lister.h"

#include "platform/file_name_codec.h"
#include "platform/mounts.h"
#include "platform/posix_file_facts.h"
#include "platform/posix_tree_reader.h"

#include <algorithm>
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

namespace {

// A directory's entries as the disk gave them: each name's bytes and its
// NUL, and a 'd' or 'f' per name.
struct RawEntries
{
    QByteArray names;
    QByteArray kinds;
};

std::optional<RawEntries> readRawEntries(const QString &directory)
{
    // Unlike listEach, a link to a directory is a directory here: the browser
    // opens it through the link. Only a link is followed, so a stat per link.
    const int dirFd = ::open(encodeFileName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return std::nullopt;
    }
    RawEntries entries;
    // The directory's size is about what its names take: room for them at
    // once, not grown many times over.
    struct stat self;
    if (::fstat(dirFd, &self) == 0 && self.st_size > 0)
        entries.names.reserve(qsizetype(std::min<off_t>(self.st_size, off_t(64) << 20)));
    while (const struct dirent *e = ::readdir(dir)) {
        const char *raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // gone since it was read
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        bool isDirectory = type == DT_DIR;
        if (type == DT_LNK) {
            struct stat target;
            isDirectory = ::fstatat(dirFd, raw, &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        entries.names.append(raw, qsizetype(std::strlen(raw)) + 1);
        entries.kinds.append(isDirectory ? 'd' : 'f');
    }
    ::closedir(dir);
    return entries;
}

DirectoryEntries decodeEntries(const RawEntries &raw)
{
    DirectoryEntries entries;
    const char *at = raw.names.constData();
    for (const char kind : raw.kinds) {
        const qsizetype length = qsizetype(std::strlen(at));
        QString name = decodeFileName(QByteArrayView(at, length));
        (kind == 'd' ? entries.directories : entries.files).append(std::move(name));
        at += length + 1;
    }
    return entries;
}

} // namespace

std::optional<DirectoryEntries> PosixDirectoryLister::list(const QString &directory)
{
    const std::optional<RawEntries> raw = readRawEntries(directory);
    if (!raw)
        return std::nullopt;
    return decodeEntries(*raw);
}

DirectoryLister::EntriesReader PosixDirectoryLister::entriesReader()
{
    return [](const QString &directory) -> EntriesMaker {
        return [raw = readRawEntries(directory)]() -> std::optional<DirectoryEntries> {
            if (!raw)
                return std::nullopt;
            return decodeEntries(*raw);
        };
    };
}

void PosixDirectoryLister::readFacts(QList<ListedFile> &rows, FileFactSet facts)
{
    readFileFacts(rows, facts);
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
