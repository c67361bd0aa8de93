#pragma once
// Rich text: the content as RTF through the codec's streaming writer, its
// font and colour tables from a first walk over the formats alone.

#include "document/document_writer.h"

namespace qm {

class RichTextWriter : public DocumentWriter
{
public:
    bool write(const DocumentContent &content, QIODevice &device) const override;
    // RTF holds characters, not bytes.
    NameBytes nameBytes() const override { return NameBytes::Replaced; }
};

} // namespace qm
