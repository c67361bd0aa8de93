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

void SelectionList::removeRows(const QList<int> &rows)
{
    QList<bool> remove(m_entries.size(), false);
    for (const int r : rows) {
        if (r >= 0 && r < remove.size())
            remove[r] = true;
    }
    // One pass: removing entries one at a time would move the rest of a long
    // list each time.
    QList<SelectionEntry> kept;
    kept.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (remove.at(i))
            m_names.remove(m_entries.at(i).FileName);
        else
            kept.append(std::move(m_entries[i]));
    }
    m_entries = std::move(kept);
}

void SelectionList::clear()
{
    m_entries.clear();
    m_names.clear();
}

} // namespace qm
