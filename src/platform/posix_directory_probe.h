#pragma once
// The batch check's view of the disk: every name of a directory as readdir
// gives it, whether lookups there ignore case (one name looked up in other
// letters), a name looked up by lstat, and a file's size and modification
// time (platform/posix_file_facts.h).

#include "renamer/directory_probe.h"

namespace qm {

class PosixDirectoryProbe : public DirectoryProbe
{
public:
    std::optional<DirectoryListing> list(const QString &directory) override;
    bool holds(const QString &directory, const QString &leaf) override;
    std::optional<FileFacts> facts(const QString &path) override;
};

} // namespace qm
