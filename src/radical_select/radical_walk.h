#pragma once
// The walk of Radical Select: every file below a start directory, level by
// level. One directory is listed per step, so the caller decides how often
// the window gets to run between steps.
//
// Counts are 64-bit and the queue and the found files are plain containers:
// a tree of any size is walked to its end.

#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

class DirectoryLister;

class RadicalWalk
{
public:
    explicit RadicalWalk(DirectoryLister &lister);

    // Empties the found files and queues startDirectory alone.
    void begin(const QString &startDirectory);
    // Forgets the queue and the found files.
    void clear();
    bool finished() const { return m_next >= m_queue.size(); }
    // The directory the next step lists (the first queued); empty when finished.
    QString currentDirectory() const;
    // Lists the first queued directory and takes it off the queue.
    void step();

    // Lists one directory: its files join the found files in the order the
    // listing gives them, its subdirectories join the end of the queue.
    // Directories whose names begin with "." are not queued; a symbolic link
    // is a file, never entered. A directory that cannot be read gives nothing.
    void findfilesapi(const QString &directory, const QString &pattern);

    std::int64_t fileCount() const { return std::int64_t(m_found.size()); }
    std::int64_t queuedDirectoryCount() const { return std::int64_t(m_queue.size() - m_next); }
    std::int64_t listedDirectoryCount() const { return std::int64_t(m_next); }
    // The full path of found file i (0-based, in the order found).
    QString foundPath(std::int64_t i) const;
    // Every found path followed by one line feed, in the order found.
    // progress(i) is called now and then with the position reached.
    template <typename Progress>
    QString collectedText(Progress &&progress) const;
    QString collectedText() const { return collectedText([](std::int64_t) {}); }

private:
    // A found file: its directory and its name within m_names. One text for
    // all names keeps a walk of 200,000 files from making 200,000 strings.
    struct Found
    {
        std::size_t directory;  // index into m_prefixes
        qsizetype offset;
        qsizetype length;
    };
    class Sink;
    std::size_t prefixOf(const QString &directory);
    void appendTo(QString &out, const Found &f) const;

    DirectoryLister &m_lister;
    // Each listed or queued directory with its one trailing separator: "/"
    // stays "/", so a file at the root reads "/name".
    std::vector<QString> m_prefixes;
    std::vector<std::size_t> m_queue;  // indices into m_prefixes, first in first out
    std::size_t m_next = 0;            // the head of m_queue
    std::vector<Found> m_found;
    QString m_names;
};

template <typename Progress>
QString RadicalWalk::collectedText(Progress &&progress) const
{
    qsizetype size = 0;
    for (const Found &f : m_found)
        size += m_prefixes[f.directory].size() + f.length + 1;
    QString out;
    out.reserve(size);
    const std::size_t n = m_found.size();
    for (std::size_t i = 0; i < n; ++i) {
        appendTo(out, m_found[i]);
        if ((i & 1023) == 0)
            progress(std::int64_t(i));
    }
    if (n > 0)
        progress(std::int64_t(n - 1));
    return out;
}

} // namespace qm
