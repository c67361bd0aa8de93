#include "platform/posix_directory_lister.h"

#include "platform/file_name_codec.h"
#include "platform/mounts.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qm {

bool PosixDirectoryLister::listEach(const QString &directory, DirectoryEntrySink &sink)
{
    DIR *dir = ::opendir(encodeFileName(directory).constData());
    if (!dir)
        return false;
    const int dirFd = ::dirfd(dir);
    QString name;  // one buffer for every name
    while (const dirent *e = ::readdir(dir)) {
        const char *raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        bool isDirectory = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            // Some file systems do not report the type; ask without following links.
            struct stat st;
            if (::fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // gone since readdir
            isDirectory = S_ISDIR(st.st_mode);
        }
        decodeFileNameInto(name, raw, qsizetype(std::strlen(raw)));
        if (isDirectory)
            sink.directory(name);
        else
            sink.file(name);
    }
    ::closedir(dir);
    return true;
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
