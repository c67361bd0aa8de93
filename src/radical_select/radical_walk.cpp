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

void RadicalWalk::clear()
{
    m_prefixes.clear();
    m_queue.clear();
    m_next = 0;
    m_text = QString();
    m_starts = {};
}

void RadicalWalk::begin(const QString &startDirectory)
{
    clear();
    m_prefixes.push_back(withSeparator(startDirectory));
    m_queue.push_back(0);
}

QString RadicalWalk::currentDirectory() const
{
    if (finished())
        return QString();
    const QString &prefix = m_prefixes[m_queue[m_next]];
    return prefix.size() > 1 ? prefix.chopped(1) : prefix;
}

void RadicalWalk::step()
{
    if (finished())
        return;
    findfilesapi(currentDirectory(), QStringLiteral("*.*"));
    ++m_next;
}

std::size_t RadicalWalk::prefixOf(const QString &directory)
{
    // The walk lists the head of its queue; another directory gets a prefix
    // of its own.
    if (!finished()) {
        const QString &head = m_prefixes[m_queue[m_next]];
        // The head's prefix is the directory with its separator added, if any.
        const bool same = directory.endsWith(QLatin1Char('/')) ? head == directory
                                                                 : QStringView(head).chopped(1) == directory;
        if (same)
            return m_queue[m_next];
    }
    m_prefixes.push_back(withSeparator(directory));
    return m_prefixes.size() - 1;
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
    Sink(RadicalWalk &walk, std::size_t directory, const FilePattern &pattern)
        : m_walk(walk), m_directory(directory), m_pattern(pattern), m_everyName(m_pattern.matchesEverything())
    {
    }
    void directory(QStringView name) override
    {
        if (name.startsWith(QLatin1Char('.')) || !matches(name))
            return;
        QString prefix = m_walk.m_prefixes[m_directory];
        prefix += name;
        prefix += QLatin1Char('/');
        m_walk.m_prefixes.push_back(std::move(prefix));
        m_walk.m_queue.push_back(m_walk.m_prefixes.size() - 1);
    }
    void file(QStringView name) override
    {
        if (!matches(name))
            return;
        // One growth of the text for the whole line, then plain copies.
        QString &text = m_walk.m_text;
        const QString &prefix = m_walk.m_prefixes[m_directory];
        const qsizetype at = text.size();
        m_walk.m_starts.push_back(at);
        text.resize(at + prefix.size() + name.size() + 1);
        QChar *out = text.data() + at;
        std::copy_n(prefix.constData(), prefix.size(), out);
        out += prefix.size();
        std::copy_n(name.data(), name.size(), out);
        out[name.size()] = QLatin1Char('\n');
    }

private:
    bool matches(QStringView name) const { return m_everyName || m_pattern.matches(name.toString()); }

    RadicalWalk &m_walk;
    std::size_t m_directory;
    const FilePattern &m_pattern;
    bool m_everyName;
};

void RadicalWalk::findfilesapi(const QString &directory, const QString &pattern)
{
    // Names are kept as the disk has them: no blanks are cut from the path or
    // the names, since on this system they are part of the name.
    const std::size_t prefix = prefixOf(directory);
    Sink sink(*this, prefix, patternFor(pattern));
    m_lister.listEach(directory, sink);
}

QString RadicalWalk::foundPath(std::int64_t i) const
{
    const std::size_t k = std::size_t(i);
    const qsizetype start = m_starts.at(k);
    const qsizetype end = k + 1 < m_starts.size() ? m_starts[k + 1] : m_text.size();
    return m_text.sliced(start, end - start - 1);  // without its line feed
}

} // namespace qm
