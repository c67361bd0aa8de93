#pragma once
// Text held with a gap at the last edit, so that a run of nearby edits costs
// the size of the edits and not the size of the text.

#include <QString>
#include <QStringView>

#include <vector>

namespace qm {

class GapBuffer
{
public:
    GapBuffer() = default;
    explicit GapBuffer(QStringView text);

    int length() const { return int(m_data.size() - gapSize()); }

    // Replaces count characters at position (both clamped into the text).
    void replace(int position, int count, QStringView text);
    QString mid(int position, int count) const;
    QString toString() const { return mid(0, length()); }

    // Length of the common start and of the common end with text; the end
    // never overlaps the start.
    int commonPrefix(QStringView text) const;
    int commonSuffix(QStringView text, int limit) const;

    // Characters held, gap included.
    qsizetype capacity() const { return qsizetype(m_data.size()); }

private:
    std::size_t gapSize() const { return m_gapEnd - m_gapStart; }
    char16_t at(int position) const
    {
        const std::size_t p = std::size_t(position);
        return p < m_gapStart ? m_data[p] : m_data[p + gapSize()];
    }
    void moveGap(std::size_t position);
    void reserveGap(std::size_t needed);

    std::vector<char16_t> m_data;
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
};

} // namespace qm
