#pragma once
// A file renamer over an imagined set of existing paths: it renames within
// that set, refuses an existing target with 58 and a missing file with 53,
// and records every request.

#include "renamer/file_renamer.h"

#include <QList>
#include <QSet>
#include <QString>

namespace qm::test {

struct RenameRequest
{
    QString directory;
    QString from;
    QString to;
    friend bool operator==(const RenameRequest &, const RenameRequest &) = default;
};

class FakeFileRenamer : public FileRenamer
{
public:
    // Full paths: the directory, "/" and the leaf.
    QSet<QString> existing;
    QList<RenameRequest> requests;
    int batchesBegun = 0;
    int batchesEnded = 0;
    int requestsOutsideBatch = 0;

    void beginBatch() override { ++batchesBegun; }
    void endBatch() override { ++batchesEnded; }

    Result<void> rename(const QString &directory, const QString &from, const QString &to) override
    {
        requests.append({directory, from, to});
        if (batchesBegun != batchesEnded + 1)
            ++requestsOutsideBatch;
        const QString oldPath = directory + QLatin1Char('/') + from;
        const QString newPath = directory + QLatin1Char('/') + to;
        if (!existing.contains(oldPath))
            return Failure{53, 0, QStringLiteral("File not found")};
        if (from == to)
            return {};
        if (existing.contains(newPath))
            return Failure{58, 0, QStringLiteral("File already exists")};
        existing.remove(oldPath);
        existing.insert(newPath);
        return {};
    }
};

} // namespace qm::test
