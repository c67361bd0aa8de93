#pragma once
// One writer for each format: it streams a document's content into a device
// as it walks it, a megabyte at a time, so that the atomic write can take it
// without the whole file ever being one block of memory.

#include "document/document_content.h"
#include "document/document_format.h"

class QIODevice;

namespace qm {

class DocumentWriter
{
public:
    virtual ~DocumentWriter() = default;
    // Writes the whole content; false when the device refused a write.
    virtual bool write(const DocumentContent &content, QIODevice &device) const = 0;
    // Whether the bytes of a name that are not UTF-8 (shell/text_bytes.h)
    // reach the file as they were; otherwise each is written as U+FFFD.
    virtual bool keepsNameBytes() const = 0;
};

// The writer of the format.
const DocumentWriter &writerFor(DocumentFormat format);

// Whether the content holds a byte of a name that is not UTF-8.
bool holdsNameBytes(const DocumentContent &content);

} // namespace qm
