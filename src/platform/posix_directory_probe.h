#pragma once
// The batch check's view of the disk: every name of a directory as readdir
// gives it, and a file's size and modification time
// (platform/posix_file_facts.h).

#include "renamer/directory_probe.h"

namespace qm {

class PosixDirectoryProbe : public DirectoryProbe
{
public:
    std::optional<QSet<QString>> names(const QString &directory) override;
    std::optional<FileFacts> facts(const QString &path) override;
};

} // namespace qm
