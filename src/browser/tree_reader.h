#pragma once
// Reading a whole tree relative to directories already open: a path of any
// length is reached one name at a time, and below the start no directory is
// entered through a symbolic link, even one swapped in after its parent was
// listed. One reader serves one walk on one thread and shares nothing with
// the lister that made it, so a walk may outlive the window that started it.

#include "browser/directory_lister.h"

#include <cstdint>
#include <vector>

namespace qm {

class TreeReader
{
public:
    using Handle = std::int64_t;
    static constexpr Handle kNone = -1;
    enum class Failure { None, Unreadable, OutOfHandles };

    virtual ~TreeReader() = default;
    // The start directory by its path: a link the user chose is followed
    // here, and only here.
    virtual Handle openDirectory(const QString &path, Failure *failure = nullptr) = 0;
    // The subdirectory name of parent, never through a symbolic link.
    virtual Handle openSubdirectory(Handle parent, const QString &name, Failure *failure = nullptr) = 0;
    // The entries of an open directory, as DirectoryLister::listEach gives
    // them; false when they cannot be read.
    virtual bool listEach(Handle directory, DirectoryEntrySink &sink) = 0;
    virtual void close(Handle directory) = 0;
    // How many directories a walk may keep open at once.
    virtual int handleBudget() const { return 256; }
};

// A reader by paths over a lister's own listEach, for listers that have no
// open directories of their own (the tests' fakes). It uses the lister, so
// the lister must outlive it.
class PathTreeReader : public TreeReader
{
public:
    explicit PathTreeReader(DirectoryLister &lister) : m_lister(lister) {}
    Handle openDirectory(const QString &path, Failure *failure = nullptr) override;
    Handle openSubdirectory(Handle parent, const QString &name, Failure *failure = nullptr) override;
    bool listEach(Handle directory, DirectoryEntrySink &sink) override;
    void close(Handle directory) override;

private:
    Handle keep(QString path);
    DirectoryLister &m_lister;
    std::vector<QString> m_paths;  // by handle; empty once closed
    std::vector<Handle> m_free;
};

} // namespace qm
