#pragma once
// Renaming one file within its directory. Never replaces an existing file.

#include "shell/failure.h"

#include <QString>
#include <optional>

namespace qm {

class FileRenamer
{
public:
    virtual ~FileRenamer() = default;
    // Renames oldPath to newPath (both full paths). Returns nothing on
    // success; a failure's number is 58 when the target exists, and its
    // detail the description the error message shows.
    virtual std::optional<Failure> rename(const QString &oldPath, const QString &newPath) = 0;

    // Bracket one run of renames, during which an adapter may keep resources
    // (an open directory) from one rename to the next. Nothing else happens
    // between the two calls.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

} // namespace qm
