#include "radical_select/radical_walk.h"

#include "browser/directory_lister.h"
#include "browser/file_pattern.h"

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
    m_found.clear();
    m_names.clear();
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
    const QString prefix = withSeparator(directory);
    if (!finished() && m_prefixes[m_queue[m_next]] == prefix)
        return m_queue[m_next];
    m_prefixes.push_back(prefix);
    return m_prefixes.size() - 1;
}

class RadicalWalk::Sink : public DirectoryEntrySink
{
public:
    Sink(RadicalWalk &walk, std::size_t directory, const QString &pattern)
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
        m_walk.m_found.push_back({m_directory, m_walk.m_names.size(), name.size()});
        m_walk.m_names += name;
    }

private:
    bool matches(QStringView name) const { return m_everyName || m_pattern.matches(name.toString()); }

    RadicalWalk &m_walk;
    std::size_t m_directory;
    FilePattern m_pattern;
    bool m_everyName;
};

void RadicalWalk::findfilesapi(const QString &directory, const QString &pattern)
{
    // Names are kept as the disk has them: no blanks are cut from the path or
    // the names, since on this system they are part of the name.
    Sink sink(*this, prefixOf(directory), pattern);
    m_lister.listEach(directory, sink);
}

QString RadicalWalk::foundPath(std::int64_t i) const
{
    QString out;
    const Found &f = m_found.at(std::size_t(i));
    out.reserve(m_prefixes[f.directory].size() + f.length);
    out += m_prefixes[f.directory];
    out += QStringView(m_names).sliced(f.offset, f.length);
    return out;
}

void RadicalWalk::appendTo(QString &out, const Found &f) const
{
    out += m_prefixes[f.directory];
    out += QStringView(m_names).sliced(f.offset, f.length);
    out += QLatin1Char('\n');
}

} // namespace qm
