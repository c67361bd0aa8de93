#pragma once
// Text held as a row of chunks of up to 2,048 characters with an index of
// their lengths, so that an edit anywhere costs the size of one chunk and a
// look-up in the index, however far it is from the edit before.

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace qm {

class ChunkedText
{
public:
    static constexpr int kDefaultChunkLimit = 2048;
    // Room a chunk keeps for typing, so that the first keystroke in a chunk
    // does not copy it, and what it grows by when full.
    static constexpr int kSpare = 64;

    // chunkLimit is the most characters one chunk holds (small ones for tests).
    explicit ChunkedText(QStringView text = {}, int chunkLimit = kDefaultChunkLimit);

    int length() const { return m_length; }

    // Replaces count characters at position (both clamped into the text).
    void replace(int position, int count, QStringView text);
    QString mid(int position, int count) const;
    QString toString() const { return mid(0, length()); }

    // Length of the common start and of the common end with text; the end
    // never overlaps the start.
    int commonPrefix(QStringView text) const;
    int commonSuffix(QStringView text, int limit) const;

    // Bytes held: the characters with their spare room, and the index.
    qsizetype memoryBytes() const;

    int chunkCount() const { return int(m_chunks.size()); }

private:
    using Chunk = std::vector<char16_t>;
    // The chunk that holds position (the last one for the end of the text),
    // and where it starts.
    int chunkAt(int position, int *chunkStart) const;
    int chunkStart(int chunk) const;
    void addToIndex(int chunk, int delta);
    void rebuildIndex();
    // Cuts text into chunks filled to three quarters, with a little spare room.
    void appendChunks(std::vector<Chunk> &out, QStringView text) const;
    // The same for the three parts one after the other.
    void appendChunks(std::vector<Chunk> &out, const std::array<QStringView, 3> &parts) const;
    // Chunks first .. last give way to the chunks of the parts' text.
    void replaceChunks(int first, int last, const std::array<QStringView, 3> &parts);

    std::vector<Chunk> m_chunks;
    std::vector<int> m_index; // Fenwick tree of the chunk lengths, 1-based
    int m_length = 0;
    int m_limit = kDefaultChunkLimit;
};

} // namespace qm
