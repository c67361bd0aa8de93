#pragma once
// A directory probe over the imagined paths of a FakeFileRenamer, so that
// the check and the renames see one disk. Facts are set per path; a
// directory may be made to ignore case, and to know names by aliases.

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
    // Directories whose lookups ignore case.
    QSet<QString> ignoringCase;
    // Full paths a lookup finds although no entry is listed under them.
    QSet<QString> aliases;
    int directoryReads = 0;
    QStringList lookups;  // the paths holds() was asked about

    std::optional<DirectoryListing> list(const QString &directory) override
    {
        ++directoryReads;
        DirectoryListing out;
        const QString prefix = directory + QLatin1Char('/');
        for (const QString &path : m_disk.existing) {
            if (path.startsWith(prefix) && !hidden.contains(path))
                out.names.insert(path.mid(prefix.size()));
        }
        out.ignoresCase = ignoringCase.contains(directory);
        return out;
    }
    bool holds(const QString &directory, const QString &leaf) override
    {
        const QString path = directory + QLatin1Char('/') + leaf;
        lookups << path;
        if (m_disk.existing.contains(path) || aliases.contains(path))
            return true;
        if (!ignoringCase.contains(directory))
            return false;
        for (const QString &p : m_disk.existing) {
            if (p.compare(path, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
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
