#pragma once
// What the document's memory grows by when text goes in: Qt's text storage,
// the copy its listeners make of a change, and the reader's model of a file
// being opened. The figures were measured on Qt 6's QTextDocument (Debian
// 12): it holds its text in one buffer and its fragments and paragraphs in
// two arrays, and each of the three doubles when it is full, so what a step
// costs depends on where the arrays stand, not only on its own length.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace qm::memory {

// What Qt's text storage holds: the characters of its text buffer (each
// paragraph break one more), its paragraphs, and its fragments (pieces of
// text in one format; each paragraph break is a fragment of its own).
struct TextStorage
{
    qint64 characters = 0;
    qint64 paragraphs = 0;
    qint64 fragments = 0;
};

inline constexpr qint64 kBytesPerCharacter = 2;
inline constexpr qint64 kBytesPerFragment = 32;
inline constexpr qint64 kBytesPerParagraph = 72;

// The size an array that doubles has grown to once it holds bytes: the
// smallest power of two that is at least bytes.
qint64 grownCapacity(qint64 bytes);

// What adding `added` to the storage that holds `now` may take at most.
// now.characters is the live text; `buffered` the characters removed since
// the storage was last emptied, which its buffer may still hold. now's
// fragments and paragraphs may be any count the storage has held since it
// was emptied that is at least the live one (their arrays never shrink).
// The arrays grow by realloc, which moves their pages: only what they add
// is new.
qint64 storageGrowth(const TextStorage &now, qint64 buffered, const TextStorage &added);

// The copies of a change of plainCharacters characters of plain text (CR LF
// counted as two) that outlive it: the description the document gives its
// listeners (two bytes a character) and the undo history's copy in chunks
// (a little more than two).
qint64 recordedChange(qint64 plainCharacters);

// What the reader's model of a document of that many characters and
// paragraphs holds: its text, grown by doubling, and its offsets.
qint64 readerModel(qint64 characters, qint64 paragraphs);

// What opening a file of fileSize bytes may take at its peak, judged from a
// sample of its start (for the length of its lines): the reading, then the
// model, the storage and the recorded change together. Replacing a document
// of replacedCharacters plain characters adds the compaction of the buffer
// that held both and the history's copy of the old text.
qint64 toOpen(qint64 fileSize, const QByteArray &start, qint64 replacedCharacters = 0);

// The need with the margin that the measured figures leave out: a fixed
// part for what Qt and the window allocate besides (the progress dialog,
// painting, the message that tells the user, the 64 MiB arena glibc reserves
// for a thread's first allocation) and an eighth for what the figures round
// (headers, a doubling that comes a little early).
inline constexpr qint64 kFixedMargin = qint64(64) << 20;
qint64 withMargin(qint64 need);

// Whether need fits in what headroom says the process may still take; when
// the headroom cannot be told, it fits.
bool fits(std::optional<qint64> headroom, qint64 need);

} // namespace qm::memory
