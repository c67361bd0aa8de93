#include "platform/posix_directory_probe.h"

#include "platform/file_name_codec.h"
#include "platform/posix_file_facts.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qm {

namespace {

// The name with every ASCII letter in the other case; the same name when it
// has none.
QString otherCase(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
    }
    return out;
}

// File systems whose names ignore case, for a directory with no name to
// ask with.
bool typeIgnoresCase(int dirFd)
{
    struct statfs fs {};
    if (::fstatfs(dirFd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44UL:     // msdos, vfat
    case 0x2011BAB0UL: // exfat
    case 0xFF534D42UL: // cifs
    case 0xFE534D42UL: // smb2
        return true;
    default:
        return false;
    }
}

// Asks the file system: one listed name, looked up in other letters where
// no entry has those, is found exactly when lookups there ignore case.
bool ignoresCase(int dirFd, const QSet<QString> &names)
{
    for (const QString &name : names) {
        const QString other = otherCase(name);
        if (other == name || names.contains(other))
            continue;
        struct stat st {};
        return ::fstatat(dirFd, encodeFileName(other).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    return typeIgnoresCase(dirFd);
}

} // namespace

std::optional<DirectoryListing> PosixDirectoryProbe::list(const QString &directory)
{
    const QByteArray path = encodeFileName(directory);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return std::nullopt;
    DirectoryListing result;
    QString name;
    while (const dirent *entry = ::readdir(dir)) {
        const char *leaf = entry->d_name;
        if (std::strcmp(leaf, ".") == 0 || std::strcmp(leaf, "..") == 0)
            continue;
        decodeFileNameInto(name, leaf, qsizetype(std::strlen(leaf)));
        result.names.insert(name);
    }
    result.ignoresCase = ignoresCase(::dirfd(dir), result.names);
    ::closedir(dir);
    return result;
}

bool PosixDirectoryProbe::holds(const QString &directory, const QString &leaf)
{
    struct stat st {};
    const QByteArray path = encodeFileName(directory) + '/' + encodeFileName(leaf);
    // Anything but "no such entry" counts as taken: the check says no more
    // than the rename would meet.
    return ::fstatat(AT_FDCWD, path.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

std::optional<FileFacts> PosixDirectoryProbe::facts(const QString &path)
{
    return readFileFacts(AT_FDCWD, encodeFileName(path).constData(), FileFact::Size | FileFact::Modified);
}

} // namespace qm
