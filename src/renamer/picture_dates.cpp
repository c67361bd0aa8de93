#include "renamer/picture_dates.h"

namespace qm {

CivilTime DateTakenCache::dateTaken(const QString &path, qint64 modifiedMSecs, qint64 size)
{
    const auto it = m_known.constFind(path);
    if (it != m_known.cend() && it->modified == modifiedMSecs && it->size == size)
        return it->taken;
    // A bound on what a long session keeps: past it, the next files are
    // read anew rather than the memory growing without end.
    if (m_known.size() >= kMaxFiles && it == m_known.cend())
        m_known.clear();
    ++m_readings;
    const CivilTime taken = m_dates.dateTaken(path);
    m_known.insert(path, Known{modifiedMSecs, size, taken});
    return taken;
}

} // namespace qm
