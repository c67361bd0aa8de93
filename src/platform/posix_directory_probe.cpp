#include "platform/posix_directory_probe.h"

#include "platform/file_name_codec.h"
#include "platform/posix_file_facts.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

std::optional<QSet<QString>> PosixDirectoryProbe::names(const QString &directory)
{
    const QByteArray path = encodeFileName(directory);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return std::nullopt;
    QSet<QString> result;
    QString name;
    while (const dirent *entry = ::readdir(dir)) {
        const char *leaf = entry->d_name;
        if (std::strcmp(leaf, ".") == 0 || std::strcmp(leaf, "..") == 0)
            continue;
        decodeFileNameInto(name, leaf, qsizetype(std::strlen(leaf)));
        result.insert(name);
    }
    ::closedir(dir);
    return result;
}

std::optional<FileFacts> PosixDirectoryProbe::facts(const QString &path)
{
    return readFileFacts(AT_FDCWD, encodeFileName(path).constData(), FileFact::Size | FileFact::Modified);
}

} // namespace qm
