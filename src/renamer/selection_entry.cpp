#include "renamer/selection_entry.h"

namespace qm {

bool SelectionList::append(const QString &directory, const QString &fileName)
{
    if (isFull() || AlreadySelected(fileName))
        return false;
    SelectionEntry e;
    e.Directory = directory;
    e.FileName = fileName;
    m_entries.append(std::move(e));
    m_names.insert(fileName);
    return true;
}

void SelectionList::removeAt(int i)
{
    m_names.remove(m_entries.at(i).FileName);
    m_entries.removeAt(i);
}

void SelectionList::clear()
{
    m_entries.clear();
    m_names.clear();
}

} // namespace qm
