#include "document/chunked_text.h"

#include <algorithm>
#include <cstring>

namespace qm {

ChunkedText::ChunkedText(QStringView text, int chunkLimit)
    : m_limit(std::max(1, chunkLimit))
{
    appendChunks(m_chunks, text);
    m_length = int(text.size());
    rebuildIndex();
}

void ChunkedText::appendChunks(std::vector<Chunk> &out, QStringView text) const
{
    appendChunks(out, {text, {}, {}});
}

void ChunkedText::appendChunks(std::vector<Chunk> &out, const std::array<QStringView, 3> &parts) const
{
    const qsizetype n = parts[0].size() + parts[1].size() + parts[2].size();
    if (n == 0)
        return;
    // Three quarters full leaves each chunk room to take a run of typing
    // before it has to be cut in two.
    const qsizetype fill = std::max(1, m_limit * 3 / 4);
    const qsizetype pieces = n <= m_limit ? 1 : (n + fill - 1) / fill;
    std::size_t part = 0;
    qsizetype partStart = 0; // where parts[part] starts in the whole
    for (qsizetype i = 0; i < pieces; ++i) {
        // Even pieces, so that no short chunk is left at the end.
        const qsizetype from = n * i / pieces;
        const qsizetype to = n * (i + 1) / pieces;
        Chunk &chunk = out.emplace_back();
        chunk.reserve(std::size_t(std::min<qsizetype>(m_limit, to - from + kSpare)));
        // The piece, from the parts it spans, copied without joining them.
        for (qsizetype at = from; at < to;) {
            while (at >= partStart + parts[part].size()) {
                partStart += parts[part].size();
                ++part;
            }
            const qsizetype take = std::min(to, partStart + parts[part].size()) - at;
            const char16_t *p = parts[part].utf16() + (at - partStart);
            chunk.insert(chunk.end(), p, p + take);
            at += take;
        }
    }
}

void ChunkedText::rebuildIndex()
{
    const std::size_t n = m_chunks.size();
    m_index.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        m_index[i] += int(m_chunks[i - 1].size());
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_index[parent] += m_index[i];
    }
}

void ChunkedText::addToIndex(int chunk, int delta)
{
    const std::size_t n = m_chunks.size();
    for (std::size_t i = std::size_t(chunk) + 1; i <= n; i += i & (~i + 1))
        m_index[i] += delta;
}

int ChunkedText::chunkStart(int chunk) const
{
    int sum = 0;
    for (std::size_t i = std::size_t(chunk); i > 0; i -= i & (~i + 1))
        sum += m_index[i];
    return sum;
}

int ChunkedText::chunkAt(int position, int *start) const
{
    const std::size_t n = m_chunks.size();
    if (n == 0) {
        *start = 0;
        return -1;
    }
    // Descends the index: the number of chunks that end at or before position.
    std::size_t at = 0;
    int rest = position;
    std::size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        if (at + step <= n && m_index[at + step] <= rest) {
            at += step;
            rest -= m_index[at];
        }
    }
    if (at == n) { // the end of the text
        --at;
        rest = int(m_chunks[at].size());
    }
    *start = position - rest;
    return int(at);
}

void ChunkedText::replace(int position, int count, QStringView text)
{
    position = std::clamp(position, 0, m_length);
    count = std::clamp(count, 0, m_length - position);
    const int added = int(text.size());
    if (count == 0 && added == 0)
        return;
    if (m_chunks.empty()) {
        appendChunks(m_chunks, text);
        m_length = added;
        rebuildIndex();
        return;
    }
    int start = 0;
    int c = chunkAt(position, &start);
    // An insertion where a chunk starts goes to the end of the chunk before:
    // appending moves nothing.
    if (count == 0 && position == start && c > 0) {
        --c;
        start -= int(m_chunks[std::size_t(c)].size());
    }
    Chunk &chunk = m_chunks[std::size_t(c)];
    const int offset = position - start;
    const int chunkLength = int(chunk.size());
    const int newLength = chunkLength - count + added;
    if (offset + count <= chunkLength && newLength > 0 && newLength <= m_limit) {
        // The edit stays inside one chunk: the common case, a keystroke.
        if (std::size_t(newLength) > chunk.capacity())
            chunk.reserve(std::size_t(std::min(m_limit, newLength + kSpare)));
        if (added > count)
            chunk.insert(chunk.begin() + offset + count, std::size_t(added - count), char16_t(0));
        else if (added < count)
            chunk.erase(chunk.begin() + offset + added, chunk.begin() + offset + count);
        if (added)
            std::memcpy(chunk.data() + offset, text.utf16(), std::size_t(added) * sizeof(char16_t));
        addToIndex(c, newLength - chunkLength);
        m_length += added - count;
        return;
    }
    // Across chunks, or a chunk that would be empty or too long: the chunks
    // it touches are cut anew.
    int last = c;
    int lastStart = start;
    if (count > 0)
        last = chunkAt(position + count - 1, &lastStart);
    const Chunk &tail = m_chunks[std::size_t(last)];
    const int tailFrom = position + count - lastStart;
    // Cut from the three pieces as they are: a large insertion is not
    // copied once more to join them.
    replaceChunks(c, last,
                  {QStringView(chunk.data(), offset), text,
                   QStringView(tail.data() + tailFrom, qsizetype(tail.size()) - tailFrom)});
    m_length += added - count;
}

void ChunkedText::replaceChunks(int first, int last, const std::array<QStringView, 3> &parts)
{
    std::vector<Chunk> fresh;
    appendChunks(fresh, parts);
    const auto from = m_chunks.begin() + first;
    const std::size_t replaced = std::size_t(last - first + 1);
    const std::size_t common = std::min(replaced, fresh.size());
    std::move(fresh.begin(), fresh.begin() + qsizetype(common), from);
    if (fresh.size() > replaced)
        m_chunks.insert(from + qsizetype(common), std::make_move_iterator(fresh.begin() + qsizetype(common)),
                        std::make_move_iterator(fresh.end()));
    else
        m_chunks.erase(from + qsizetype(common), from + qsizetype(replaced));
    rebuildIndex();
}

QString ChunkedText::mid(int position, int count) const
{
    position = std::clamp(position, 0, m_length);
    count = std::clamp(count, 0, m_length - position);
    QString out(count, Qt::Uninitialized);
    if (count == 0)
        return out;
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    int start = 0;
    std::size_t c = std::size_t(chunkAt(position, &start));
    std::size_t offset = std::size_t(position - start);
    std::size_t left = std::size_t(count);
    while (left > 0) {
        const Chunk &chunk = m_chunks[c];
        const std::size_t n = std::min(left, chunk.size() - offset);
        std::memcpy(o, chunk.data() + offset, n * sizeof(char16_t));
        o += n;
        left -= n;
        offset = 0;
        ++c;
    }
    return out;
}

int ChunkedText::commonPrefix(QStringView text) const
{
    const int n = std::min(m_length, int(text.size()));
    const char16_t *t = text.utf16();
    int i = 0;
    for (const Chunk &chunk : m_chunks) {
        const int end = std::min(n, i + int(chunk.size()));
        for (const char16_t *p = chunk.data(); i < end; ++i, ++p)
            if (*p != t[i])
                return i;
        if (i == n)
            break;
    }
    return i;
}

int ChunkedText::commonSuffix(QStringView text, int limit) const
{
    const int b = int(text.size());
    const int n = std::min({m_length, b, std::max(0, limit)});
    const char16_t *t = text.utf16();
    int i = 0;
    for (auto chunk = m_chunks.rbegin(); chunk != m_chunks.rend() && i < n; ++chunk) {
        const char16_t *p = chunk->data() + chunk->size();
        const int end = std::min(n, i + int(chunk->size()));
        for (; i < end; ++i)
            if (*--p != t[b - 1 - i])
                return i;
    }
    return i;
}

qsizetype ChunkedText::memoryBytes() const
{
    qsizetype bytes = qsizetype(m_chunks.capacity() * sizeof(Chunk) + m_index.capacity() * sizeof(int));
    for (const Chunk &chunk : m_chunks)
        bytes += qsizetype(chunk.capacity() * sizeof(char16_t));
    return bytes;
}

} // namespace qm
