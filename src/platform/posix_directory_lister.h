#pragma once
// The browsers' view of the disk: getdents64 (readdir for the browser, which
// follows links to directories), lstat where the entry type is
// not reported, statx for the facts of listed files, and the mount table
// for the drives.

#include "browser/directory_lister.h"

#include <cstddef>
#include <memory>

namespace qm {

class PosixDirectoryLister : public DirectoryLister
{
public:
    std::optional<DirectoryEntries> list(const QString &directory) override;
    // Keeps nothing of the lister: a read may outlive it. Its names are
    // made into text on the window's thread.
    EntriesReader entriesReader() override;
    void readFacts(QList<ListedFile> &rows, FileFactSet facts) override;
    bool listEach(const QString &directory, DirectoryEntrySink &sink) override;
    // Directories opened from their parents' descriptors (posix_tree_reader.h).
    std::unique_ptr<TreeReader> treeReader() override;
    QStringList drives() override;
    QString driveOf(const QString &path) override;

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> m_buffer;  // the entries read, kept from one directory to the next
    bool m_listing = false;
};

} // namespace qm
