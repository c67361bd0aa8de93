#include "radical_select/radical_walk.h"

#include "browser/directory_lister.h"

#include <algorithm>

namespace qm {

namespace {

QString withSeparator(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

} // namespace

RadicalWalk::RadicalWalk(DirectoryLister &lister)
    : m_lister(lister)
{
}

RadicalWalk::~RadicalWalk()
{
    closeAll();
}

void RadicalWalk::closeAll()
{
    if (m_reader) {
        for (const auto &[node, open] : m_open)
            m_reader->close(open.first);
    }
    m_open.clear();
}

void RadicalWalk::clear()
{
    closeAll();
    m_reader.reset();
    {
        const std::lock_guard lock(m_nodesLock);
        m_nodes.clear();
        m_next = 0;
    }
    m_unreadable = 0;
    m_mostOpen = 0;
    m_text = QString();
    m_starts = {};
}

void RadicalWalk::begin(const QString &startDirectory)
{
    clear();
    m_reader = m_lister.treeReader();
    // Two stay free for the directory being listed and one being opened.
    m_budget = std::max(1, m_reader->handleBudget() - 2);
    // Made here, on the thread that starts the walk: the text then grows in
    // that thread's heap (realloc keeps a block's heap), whose pages are
    // already there, not in a fresh one that the walk's thread would fault in.
    m_text.reserve(64 * 1024);
    const QString start = withSeparator(startDirectory);
    const std::lock_guard lock(m_nodesLock);
    m_nodes.push_back(Node{start.size() > 1 ? start.chopped(1) : start, 0, 0});
}

QString RadicalWalk::pathOf(std::size_t node) const
{
    std::vector<std::size_t> chain;
    for (std::size_t n = node; n != 0; n = m_nodes[n].parent)
        chain.push_back(n);
    QString path = m_nodes[0].name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += m_nodes[*it].name;
    }
    return path;
}

QString RadicalWalk::currentDirectory() const
{
    const std::lock_guard lock(m_nodesLock);
    return m_next < m_nodes.size() ? pathOf(m_next) : QString();
}

QString RadicalWalk::lastDirectory() const
{
    const std::lock_guard lock(m_nodesLock);
    return m_nodes.empty() ? QString() : pathOf(m_nodes.size() - 1);
}

void RadicalWalk::keepOpen(std::size_t node, Handle handle, bool evictOthers)
{
    if (int(m_open.size()) >= m_budget) {
        // The parent kept last has its children listed last: it goes first.
        auto newest = m_open.end();
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if (it->first != 0 && (newest == m_open.end() || it->second.second > newest->second.second))
                newest = it;
        }
        if (!evictOthers || newest == m_open.end()) {
            m_reader->close(handle);
            return;
        }
        m_reader->close(newest->second.first);
        m_open.erase(newest);
    }
    m_open[node] = {handle, ++m_keptCount};
    m_mostOpen = std::max(m_mostOpen, int(m_open.size()) + 1);
}

void RadicalWalk::release(std::size_t node)
{
    // The start stays open: a parent closed for want of room opens again from it.
    if (node == 0)
        return;
    const auto it = m_open.find(node);
    if (it == m_open.end())
        return;
    m_reader->close(it->second.first);
    m_open.erase(it);
}

RadicalWalk::Handle RadicalWalk::parentHandle(std::size_t node)
{
    const auto found = m_open.find(node);
    if (found != m_open.end())
        return found->second.first;
    // Closed for want of room (or never kept): open it again, one name at a
    // time, from the nearest ancestor still open.
    std::vector<std::size_t> chain;
    std::size_t ancestor = node;
    while (ancestor != 0 && !m_open.contains(ancestor)) {
        chain.push_back(ancestor);
        ancestor = m_nodes[ancestor].parent;
    }
    const auto base = m_open.find(ancestor);
    if (base == m_open.end())
        return TreeReader::kNone;  // the start itself could not be kept
    Handle handle = base->second.first;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Handle next = m_reader->openSubdirectory(handle, m_nodes[*it].name);
        if (handle != base->second.first)
            m_reader->close(handle);
        if (next == TreeReader::kNone)
            return TreeReader::kNone;
        handle = next;
    }
    keepOpen(node, handle, true);
    const auto kept = m_open.find(node);
    return kept != m_open.end() ? kept->second.first : TreeReader::kNone;
}

RadicalWalk::Handle RadicalWalk::openNode(std::size_t node)
{
    TreeReader::Failure failure = TreeReader::Failure::None;
    if (node == 0)
        return m_reader->openDirectory(m_nodes[0].name, &failure);
    const std::size_t parent = m_nodes[node].parent;
    Handle handle = TreeReader::kNone;
    const Handle from = parentHandle(parent);
    if (from != TreeReader::kNone) {
        handle = m_reader->openSubdirectory(from, m_nodes[node].name, &failure);
        if (handle == TreeReader::kNone && failure == TreeReader::Failure::OutOfHandles) {
            // The process has fewer descriptors than the reader thought:
            // keep only the start and this parent, and fewer from now on.
            m_budget = std::max(1, int(m_open.size()) / 2);
            for (auto it = m_open.begin(); it != m_open.end();) {
                if (it->first == 0 || it->first == parent) {
                    ++it;
                    continue;
                }
                m_reader->close(it->second.first);
                it = m_open.erase(it);
            }
            handle = m_reader->openSubdirectory(from, m_nodes[node].name, &failure);
        }
    }
    // The last of its children is open: the parent is needed no more.
    if (node + 1 == m_nodes[parent].childEnd)
        release(parent);
    return handle;
}

const FilePattern &RadicalWalk::patternFor(const QString &pattern)
{
    if (m_pattern.text() != pattern)
        m_pattern = FilePattern(pattern);
    return m_pattern;
}

class RadicalWalk::Sink : public DirectoryEntrySink
{
public:
    Sink(RadicalWalk &walk, std::size_t directory, const QString &prefix, const FilePattern &pattern)
        : m_walk(walk), m_directory(std::uint32_t(directory)), m_prefix(prefix), m_pattern(pattern),
          m_everyName(m_pattern.matchesEverything())
    {
    }
    void directory(QStringView name) override
    {
        if (name.startsWith(QLatin1Char('.')) || !matches(name))
            return;
        const std::lock_guard lock(m_walk.m_nodesLock);
        m_walk.m_nodes.push_back(Node{name.toString(), m_directory, 0});
    }
    void file(QStringView name) override
    {
        if (!matches(name))
            return;
        m_walk.m_starts.push_back(m_walk.m_text.size());
        m_walk.m_format.appendLine(m_walk.m_text, m_prefix, name);
    }

private:
    bool matches(QStringView name) const { return m_everyName || m_pattern.matches(name.toString()); }

    RadicalWalk &m_walk;
    std::uint32_t m_directory;
    const QString &m_prefix;
    const FilePattern &m_pattern;
    bool m_everyName;
};

void RadicalWalk::findfilesapi(std::size_t node, const QString &pattern)
{
    // Names are kept as the disk has them: no blanks are cut from the path or
    // the names, since on this system they are part of the name.
    const Handle handle = openNode(node);
    if (handle == TreeReader::kNone) {
        ++m_unreadable;
        return;
    }
    const std::size_t before = m_nodes.size();
    // The directory's part of its files' lines, made once for them all.
    const QString prefix = m_format.linePrefix(pathOf(node));
    Sink sink(*this, node, prefix, patternFor(pattern));
    if (!m_reader->listEach(handle, sink))
        ++m_unreadable;
    const std::size_t after = m_nodes.size();
    m_nodes[node].childEnd = std::uint32_t(after);
    if (after > before || node == 0)
        keepOpen(node, handle, node == 0);
    else
        m_reader->close(handle);
}

void RadicalWalk::step()
{
    if (finished())
        return;
    findfilesapi(m_next, QStringLiteral("*.*"));
    const std::lock_guard lock(m_nodesLock);
    ++m_next;
}

QString RadicalWalk::foundPath(std::int64_t i) const
{
    const std::size_t k = std::size_t(i);
    const qsizetype start = m_starts.at(k);
    const qsizetype end = k + 1 < m_starts.size() ? m_starts[k + 1] : m_text.size();
    return m_text.sliced(start, end - start - 1);  // without its line feed
}

} // namespace qm
