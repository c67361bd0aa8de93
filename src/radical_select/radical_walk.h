#pragma once
// The walk of Radical Select: every file below a start directory, level by
// level. One directory is listed per step; a walk runs on a thread of its
// own (radical_walk_thread.h) while the window stays live.
//
// Each directory is opened from its parent's open directory, one name at a
// time, so depth is no limit: a path far beyond PATH_MAX is still walked and
// written whole. The queue keeps one name and one parent per directory, and
// at most handleBudget() directories stay open (parents whose children are
// still queued; a parent closed for want of room is opened again from the
// nearest open ancestor).
//
// Counts are 64-bit and the queue and the found files are plain containers:
// a tree of any size is walked to its end.

#include "browser/file_pattern.h"
#include "browser/listing_format.h"
#include "browser/tree_reader.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qm {

class DirectoryLister;

class RadicalWalk
{
public:
    explicit RadicalWalk(DirectoryLister &lister);
    ~RadicalWalk();
    RadicalWalk(const RadicalWalk &) = delete;
    RadicalWalk &operator=(const RadicalWalk &) = delete;

    // Empties the found files and queues startDirectory alone, with a new
    // reader from the lister.
    void begin(const QString &startDirectory);
    // Forgets the queue and the found files, and closes what is open.
    void clear();
    bool finished() const { return m_next >= m_nodes.size(); }
    // The directory the next step lists, as its path on disk; empty when
    // finished. Safe from another thread while the walk steps.
    QString currentDirectory() const;
    // The directory queued last, as its path on disk: once the walk has
    // finished, the last one it listed.
    QString lastDirectory() const;
    // Lists the first queued directory and takes it off the queue.
    void step();

    std::int64_t fileCount() const { return std::int64_t(m_starts.size()); }
    std::int64_t queuedDirectoryCount() const { return std::int64_t(m_nodes.size() - m_next); }
    std::int64_t listedDirectoryCount() const { return std::int64_t(m_next); }
    // Directories found (or the start) that could not be opened or read.
    std::int64_t unreadableDirectoryCount() const { return m_unreadable; }
    // The most directories open at once so far.
    int mostOpenDirectories() const { return m_mostOpen; }
    // The line of found file i (0-based, in the order found): its full path
    // as shown, control characters escaped (shell/visible_text.h).
    QString foundPath(std::int64_t i) const;
    // Every found path followed by one line feed, in the order found.
    // progress(i) is called now and then with the position reached.
    template <typename Progress>
    QString collectedText(Progress &&progress) const;
    QString collectedText() const { return collectedText([](std::int64_t) {}); }

private:
    class Sink;
    using Handle = TreeReader::Handle;
    struct Node
    {
        QString name;  // the start's path for node 0
        std::uint32_t parent = 0;
        std::uint32_t childEnd = 0;  // one past its last queued subdirectory
    };

    // Lists one directory: its files join the found files in the order the
    // listing gives them, its subdirectories join the end of the queue.
    // Directories whose names begin with "." are not queued; a symbolic link
    // is a file, never entered. A directory that cannot be read gives nothing
    // and is counted.
    void findfilesapi(std::size_t node, const QString &pattern);
    const FilePattern &patternFor(const QString &pattern);
    QString pathOf(std::size_t node) const;
    Handle openNode(std::size_t node);
    // An open handle of node for opening its children, kept among the open
    // directories; kNone when it cannot be opened.
    Handle parentHandle(std::size_t node);
    void keepOpen(std::size_t node, Handle handle, bool evictOthers);
    void release(std::size_t node);
    void closeAll();

    DirectoryLister &m_lister;
    std::unique_ptr<TreeReader> m_reader;
    // The queue: every directory found, in the order found; m_next is its head.
    std::vector<Node> m_nodes;
    std::size_t m_next = 0;
    mutable std::mutex m_nodesLock;  // pushes and reads from the window's thread
    // Open directories by node, with the order they were kept in.
    std::unordered_map<std::size_t, std::pair<Handle, std::uint64_t>> m_open;
    std::uint64_t m_keptCount = 0;
    int m_budget = 0;
    int m_mostOpen = 0;
    std::int64_t m_unreadable = 0;
    // Every found file is a row of its directory and its name, written as
    // the list's line at once: the text to hand over is ready when the walk
    // ends, and a walk of 200,000 files makes no string per file.
    // m_starts[i] is where path i begins.
    const ListingFormat m_format{true};
    QString m_text;
    std::vector<qsizetype> m_starts;
    FilePattern m_pattern;  // the last pattern asked for, parsed once
};

template <typename Progress>
QString RadicalWalk::collectedText(Progress &&progress) const
{
    // The text is already whole; progress still runs through the files.
    const std::size_t n = m_starts.size();
    for (std::size_t i = 0; i < n; i += 1024)
        progress(std::int64_t(i));
    if (n > 0)
        progress(std::int64_t(n - 1));
    return m_text;
}

} // namespace qm
