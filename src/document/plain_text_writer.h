#pragma once
// Plain text: the paragraphs in UTF-8, each break (between paragraphs and
// inside one) as CR LF, and the bytes of names that are not UTF-8 given
// back as they were on disk.

#include "document/document_writer.h"

namespace qm {

class PlainTextWriter : public DocumentWriter
{
public:
    bool write(const DocumentContent &content, QIODevice &device) const override;
    NameBytes nameBytes() const override { return NameBytes::AsTheyWere; }
};

} // namespace qm
