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

void RadicalWalk::findfilesapi(const QString &directory, const QString &pattern)
{
    // Names are kept as the disk has them: no blanks are cut from the path or
    // the names, since on this system they are part of the name.
    const std::optional<DirectoryEntries> entries = m_lister.list(directory);
    if (!entries)
        return;
    const FilePattern match(pattern);
    const std::size_t dir = prefixOf(directory);
    for (const QString &name : entries->directories) {
        if (name.startsWith(QLatin1Char('.')) || !match.matches(name))
            continue;
        m_prefixes.push_back(m_prefixes[dir] + name + QLatin1Char('/'));
        m_queue.push_back(m_prefixes.size() - 1);
    }
    for (const QString &name : entries->files) {
        if (match.matches(name))
            m_found.push_back({dir, name});
    }
}

QString RadicalWalk::foundPath(std::int64_t i) const
{
    QString out;
    const Found &f = m_found.at(std::size_t(i));
    out.reserve(m_prefixes[f.directory].size() + f.name.size());
    out += m_prefixes[f.directory];
    out += f.name;
    return out;
}

void RadicalWalk::appendTo(QString &out, const Found &f) const
{
    out += m_prefixes[f.directory];
    out += f.name;
    out += QLatin1Char('\n');
}

} // namespace qm
