#pragma once
// A directory probe over the imagined paths of a FakeFileRenamer, so that
// the check and the renames see one disk. Facts are set per path.

#include "fake_file_renamer.h"

#include "renamer/directory_probe.h"

#include <QHash>

namespace qm::test {

class FakeDirectoryProbe : public DirectoryProbe
{
public:
    explicit FakeDirectoryProbe(const FakeFileRenamer &disk) : m_disk(disk) {}

    QHash<QString, FileFacts> factsByPath;
    // Names the check does not see, as if they appeared after it.
    QSet<QString> hidden;
    int directoryReads = 0;

    std::optional<QSet<QString>> names(const QString &directory) override
    {
        ++directoryReads;
        QSet<QString> out;
        const QString prefix = directory + QLatin1Char('/');
        for (const QString &path : m_disk.existing) {
            if (path.startsWith(prefix) && !hidden.contains(path))
                out.insert(path.mid(prefix.size()));
        }
        return out;
    }
    std::optional<FileFacts> facts(const QString &path) override
    {
        const auto it = factsByPath.constFind(path);
        if (it == factsByPath.cend())
            return std::nullopt;
        return *it;
    }

private:
    const FakeFileRenamer &m_disk;
};

} // namespace qm::test
