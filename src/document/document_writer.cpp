#include "document/document_writer.h"

#include "document/plain_text_writer.h"
#include "document/rich_text_writer.h"
#include "shell/text_bytes.h"

namespace qm {

const DocumentWriter &writerFor(DocumentFormat format)
{
    static const PlainTextWriter plainText;
    static const RichTextWriter richText;
    switch (format) {
    case DocumentFormat::PlainText: return plainText;
    case DocumentFormat::RichText: break;
    }
    return richText;
}

bool holdsNameBytes(const DocumentContent &content)
{
    bool found = false;
    content.forEachParagraph([&](QStringView text) {
        for (QChar c : text) {
            if (isByteCharacter(c.unicode())) {
                found = true;
                return false;
            }
        }
        return true;
    });
    return found;
}

} // namespace qm
