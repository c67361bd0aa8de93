#pragma once
// A file renamer over an imagined set of existing paths: it renames within
// that set, refuses an existing target with 58 and a missing file with 53,
// and records every request.

#include "renamer/file_renamer.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace qm::test {

class FakeFileRenamer : public FileRenamer
{
public:
    QSet<QString> existing;
    QList<QPair<QString, QString>> requests;
    int batchesBegun = 0;
    int batchesEnded = 0;
    int requestsOutsideBatch = 0;

    void beginBatch() override { ++batchesBegun; }
    void endBatch() override { ++batchesEnded; }

    std::optional<Failure> rename(const QString &oldPath, const QString &newPath) override
    {
        requests.append({oldPath, newPath});
        if (batchesBegun != batchesEnded + 1)
            ++requestsOutsideBatch;
        if (!existing.contains(oldPath))
            return Failure{53, 0, QStringLiteral("File not found")};
        if (oldPath == newPath)
            return std::nullopt;
        if (existing.contains(newPath))
            return Failure{58, 0, QStringLiteral("File already exists")};
        existing.remove(oldPath);
        existing.insert(newPath);
        return std::nullopt;
    }
};

} // namespace qm::test
