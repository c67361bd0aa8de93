#pragma once
// The walk's view of the disk: every directory below the start opened with
// openat from its parent's descriptor, O_NOFOLLOW | O_DIRECTORY, and read
// with getdents64 into a buffer of the reader's own.

#include "browser/tree_reader.h"

#include <cstddef>
#include <memory>

namespace qm {

// The entries of the open directory dirFd, through buffer, into sink ("."
// and ".." left out; the type asked for without following links where the
// entry does not give it). False when nothing at all could be read.
bool readDirectoryEntries(int dirFd, char *buffer, std::size_t bufferBytes, DirectoryEntrySink &sink);

class PosixTreeReader : public TreeReader
{
public:
    PosixTreeReader();
    Handle openDirectory(const QString &path, Failure *failure = nullptr) override;
    Handle openSubdirectory(Handle parent, const QString &name, Failure *failure = nullptr) override;
    bool listEach(Handle directory, DirectoryEntrySink &sink) override;
    void close(Handle directory) override;
    // A quarter of the process's descriptors, at most 256.
    int handleBudget() const override;

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> m_buffer;
};

} // namespace qm
