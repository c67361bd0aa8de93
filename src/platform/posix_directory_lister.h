#pragma once
// The browsers' view of the disk: opendir/readdir, lstat where the entry type
// is not reported, and the mount table for the drives.

#include "browser/directory_lister.h"

namespace qm {

class PosixDirectoryLister : public DirectoryLister
{
public:
    std::optional<DirectoryEntries> list(const QString &directory) override;
    bool listEach(const QString &directory, DirectoryEntrySink &sink) override;
    QStringList drives() override;
    QString driveOf(const QString &path) override;
};

} // namespace qm
