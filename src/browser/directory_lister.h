#pragma once
// What the browsers need of the disk: the entries of one directory and the
// drives (mount points). The real adapter reads the file system; tests hand
// in fakes.

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

struct DirectoryEntries
{
    // Names without directory, in no particular order, "." and ".." left out.
    // A symbolic link is never followed: only a real directory is one, and
    // every other entry (a link to a directory included) is a file.
    QStringList directories;
    QStringList files;
};

class DirectoryLister
{
public:
    virtual ~DirectoryLister() = default;
    // Nothing when the directory cannot be read (missing, no rights, no medium).
    virtual std::optional<DirectoryEntries> list(const QString &directory) = 0;
    // The mount points of the real file systems, "/" first.
    virtual QStringList drives() = 0;
    // The drive that holds path.
    virtual QString driveOf(const QString &path) = 0;
};

} // namespace qm
