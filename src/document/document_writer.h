#pragma once
// One writer for each format: it streams a document's content into a device
// as it walks it, a megabyte at a time, so that the atomic write can take it
// without the whole file ever being one block of memory.

#include "document/document_content.h"
#include "document/document_format.h"

#include <QByteArray>

class QIODevice;

namespace qm {

class DocumentWriter
{
public:
    virtual ~DocumentWriter() = default;
    // Writes the whole content; false when the device refused a write.
    virtual bool write(const DocumentContent &content, QIODevice &device) const = 0;
    // How the bytes of a name that are not UTF-8 (shell/text_bytes.h)
    // reach the file.
    enum class NameBytes {
        AsTheyWere, // the bytes themselves
        Escaped,    // as the text \xhh, in a file that stays valid UTF-8
        Replaced,   // each as U+FFFD: the name no longer matches its file
    };
    virtual NameBytes nameBytes() const = 0;
};

// What a writer gathers before it hands it to the device: about a megabyte.
inline constexpr qsizetype kWriteChunkBytes = 1 << 20;
// Hands out to the device once it holds a chunk, and empties it, keeping
// its room; false when the device refused a write.
bool writeWhenFull(QByteArray &out, QIODevice &device);

// The writer of the format, as it writes without being told more: CSV with
// a byte-order mark, a page in the program's language with no caption.
const DocumentWriter &writerFor(DocumentFormat format);

// Whether the content holds a byte of a name that is not UTF-8.
bool holdsNameBytes(const DocumentContent &content);

} // namespace qm
