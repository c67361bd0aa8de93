#include "document/memory_need.h"

#include <algorithm>
#include <bit>

namespace qm::memory {

qint64 grownCapacity(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    return qint64(std::bit_ceil(quint64(bytes)));
}

namespace {

qint64 arrayGrowth(qint64 holdsNow, qint64 holdsAfter)
{
    return std::max<qint64>(0, grownCapacity(holdsAfter) - grownCapacity(holdsNow));
}

} // namespace

qint64 storageGrowth(const TextStorage &now, qint64 buffered, const TextStorage &added)
{
    // The buffer grows to hold the live text, what was removed from it
    // since it was last emptied (it is compacted only when nearly full, and
    // then into a copy of its exact size) and the added text. Without any
    // removal it is the live text in the capacity its doubling gave it.
    buffered = std::max<qint64>(0, buffered);
    const qint64 heldNow = now.characters * kBytesPerCharacter;
    const qint64 capacityNow = buffered > 0 ? heldNow : grownCapacity(heldNow);
    const qint64 text = std::max<qint64>(
        0, grownCapacity((now.characters + buffered + added.characters) * kBytesPerCharacter) - capacityNow);
    // Fragments and paragraphs that go are reused before the arrays grow.
    const qint64 fragments = arrayGrowth(now.fragments * kBytesPerFragment,
                                         (now.fragments + added.fragments) * kBytesPerFragment);
    const qint64 paragraphs = arrayGrowth(now.paragraphs * kBytesPerParagraph,
                                          (now.paragraphs + added.paragraphs) * kBytesPerParagraph);
    return text + fragments + paragraphs;
}

qint64 recordedChange(qint64 plainCharacters)
{
    // The description: one QString. The history: chunks of 2,048 characters
    // filled to three quarters with 64 to spare, and their index.
    constexpr qint64 described = 2;
    const qint64 recorded = plainCharacters * 2 + plainCharacters / 8;
    return plainCharacters * described + recorded;
}

qint64 readerModel(qint64 characters, qint64 paragraphs)
{
    // Paragraph and run starts at four bytes each in chunked lists, and a
    // run for about every paragraph.
    return grownCapacity(characters * kBytesPerCharacter) + paragraphs * 16;
}

qint64 toOpen(qint64 fileSize, const QByteArray &start, qint64 replacedCharacters)
{
    fileSize = std::max<qint64>(0, fileSize);
    // A byte of the file is at most one character of its text.
    const qint64 characters = fileSize;
    const qint64 breaks = std::max(start.count('\n'), start.count("\\par"));
    const qint64 paragraphs = start.isEmpty() ? 1 : 1 + breaks * fileSize / start.size();
    // The reader holds the file's bytes and its decoded text at once.
    const qint64 reading = fileSize * 7 / 2;

    // The new text goes in after the old one, which goes only once it is
    // complete: the storage holds both, counted here as if built anew.
    const qint64 oldParagraphs = replacedCharacters / 2;
    const TextStorage all{characters + paragraphs + replacedCharacters, paragraphs + oldParagraphs,
                          2 * (paragraphs + oldParagraphs)};
    const qint64 storage = storageGrowth({}, 0, all);
    const qint64 plain = characters + 2 * paragraphs;
    qint64 afterwards = recordedChange(plain);
    if (replacedCharacters > 0) {
        // Removing the old text compacts the buffer into a copy of itself;
        // the history keeps the removed text.
        afterwards += all.characters * kBytesPerCharacter + replacedCharacters * kBytesPerCharacter;
    }
    return std::max(reading, readerModel(characters, paragraphs) + storage + afterwards);
}

qint64 withMargin(qint64 need)
{
    return std::max<qint64>(0, need) + std::max<qint64>(0, need) / 8 + kFixedMargin;
}

bool fits(std::optional<qint64> headroom, qint64 need)
{
    return !headroom || withMargin(need) <= *headroom;
}

} // namespace qm::memory
