#include "browser/tree_reader.h"

#include <memory>

namespace qm {

std::unique_ptr<TreeReader> DirectoryLister::treeReader()
{
    return std::make_unique<PathTreeReader>(*this);
}

TreeReader::Handle PathTreeReader::keep(QString path)
{
    if (!m_free.empty()) {
        const Handle h = m_free.back();
        m_free.pop_back();
        m_paths[size_t(h)] = std::move(path);
        return h;
    }
    m_paths.push_back(std::move(path));
    return Handle(m_paths.size() - 1);
}

TreeReader::Handle PathTreeReader::openDirectory(const QString &path, Failure *failure)
{
    if (failure)
        *failure = Failure::None;
    return keep(path);
}

TreeReader::Handle PathTreeReader::openSubdirectory(Handle parent, const QString &name, Failure *failure)
{
    if (failure)
        *failure = Failure::None;
    const QString &base = m_paths.at(size_t(parent));
    return keep(base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name);
}

bool PathTreeReader::listEach(Handle directory, DirectoryEntrySink &sink)
{
    return m_lister.listEach(m_paths.at(size_t(directory)), sink);
}

void PathTreeReader::close(Handle directory)
{
    m_paths.at(size_t(directory)) = QString();
    m_free.push_back(directory);
}

} // namespace qm
