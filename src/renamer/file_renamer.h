#pragma once
// Renaming one file within its directory. Never replaces an existing file.

#include "shell/failure.h"

#include <QString>

namespace qm {

class FileRenamer
{
public:
    virtual ~FileRenamer() = default;
    // Renames the entry from of directory (as the browser reports it, a
    // root with its separator) to to; both are leaves, so no file can leave
    // its directory. A failure's number is 58 when to is taken, and its
    // detail the description the error message shows.
    virtual Result<void> rename(const QString &directory, const QString &from, const QString &to) = 0;

    // Bracket one run of renames, during which an adapter may keep resources
    // (an open directory) from one rename to the next. Nothing else happens
    // between the two calls.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

} // namespace qm
