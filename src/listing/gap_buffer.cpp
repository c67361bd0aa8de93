#include "listing/gap_buffer.h"

#include <algorithm>
#include <cstring>

namespace qm {

GapBuffer::GapBuffer(QStringView text)
{
    const std::size_t n = std::size_t(text.size());
    m_data.resize(n + 64);
    std::memcpy(m_data.data(), text.utf16(), n * sizeof(char16_t));
    m_gapStart = n;
    m_gapEnd = m_data.size();
}

void GapBuffer::moveGap(std::size_t position)
{
    char16_t *d = m_data.data();
    const std::size_t gap = gapSize();
    if (position < m_gapStart) {
        const std::size_t count = m_gapStart - position;
        std::memmove(d + position + gap, d + position, count * sizeof(char16_t));
    } else if (position > m_gapStart) {
        const std::size_t count = position - m_gapStart;
        std::memmove(d + m_gapStart, d + m_gapEnd, count * sizeof(char16_t));
    }
    m_gapStart = position;
    m_gapEnd = position + gap;
}

void GapBuffer::reserveGap(std::size_t needed)
{
    if (gapSize() >= needed)
        return;
    // Grow by a part of the text, so that a run of insertions stays amortised.
    const std::size_t textSize = m_data.size() - gapSize();
    const std::size_t newGap = std::max<std::size_t>(needed, std::max<std::size_t>(4096, textSize / 8));
    std::vector<char16_t> grown(textSize + newGap);
    std::memcpy(grown.data(), m_data.data(), m_gapStart * sizeof(char16_t));
    const std::size_t tail = m_data.size() - m_gapEnd;
    std::memcpy(grown.data() + m_gapStart + newGap, m_data.data() + m_gapEnd, tail * sizeof(char16_t));
    m_data = std::move(grown);
    m_gapEnd = m_gapStart + newGap;
}

void GapBuffer::replace(int position, int count, QStringView text)
{
    const int len = length();
    position = std::clamp(position, 0, len);
    count = std::clamp(count, 0, len - position);
    moveGap(std::size_t(position));
    m_gapEnd += std::size_t(count);
    reserveGap(std::size_t(text.size()));
    std::memcpy(m_data.data() + m_gapStart, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    m_gapStart += std::size_t(text.size());
}

QString GapBuffer::mid(int position, int count) const
{
    const int len = length();
    position = std::clamp(position, 0, len);
    count = std::clamp(count, 0, len - position);
    QString out(count, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const std::size_t p = std::size_t(position);
    const std::size_t n = std::size_t(count);
    const std::size_t before = p < m_gapStart ? std::min(n, m_gapStart - p) : 0;
    if (before)
        std::memcpy(o, m_data.data() + p, before * sizeof(char16_t));
    if (n > before) {
        const std::size_t from = p + before + gapSize();
        std::memcpy(o + before, m_data.data() + from, (n - before) * sizeof(char16_t));
    }
    return out;
}

int GapBuffer::commonPrefix(QStringView text) const
{
    const int n = std::min(length(), int(text.size()));
    const char16_t *t = text.utf16();
    int i = 0;
    while (i < n && at(i) == t[i])
        ++i;
    return i;
}

int GapBuffer::commonSuffix(QStringView text, int limit) const
{
    const int a = length();
    const int b = int(text.size());
    const int n = std::min({a, b, std::max(0, limit)});
    const char16_t *t = text.utf16();
    int i = 0;
    while (i < n && at(a - 1 - i) == t[b - 1 - i])
        ++i;
    return i;
}

} // namespace qm
