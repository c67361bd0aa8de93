#pragma once
// Renaming one file within its directory. Never replaces an existing file.

#include <QString>
#include <optional>

namespace qm {

struct RenameFailure
{
    int number = 0;        // 58 when the target exists; see the error numbers
    QString description;
};

class FileRenamer
{
public:
    virtual ~FileRenamer() = default;
    // Renames oldPath to newPath (both full paths). Returns nothing on success.
    virtual std::optional<RenameFailure> rename(const QString &oldPath, const QString &newPath) = 0;

    // Bracket one run of renames, during which an adapter may keep resources
    // (an open directory) from one rename to the next. Nothing else happens
    // between the two calls.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

} // namespace qm
