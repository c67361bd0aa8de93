/*
 * Hands out one shared writer for each format, gives the writers the step that empties their
 * buffer into the device, and tells whether a content holds name bytes that are not UTF-8.
 */
#include "document/document_writer.h"

#include "document/csv_writer.h"
#include "document/html_writer.h"
#include "document/plain_text_writer.h"
#include "document/rich_text_writer.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/text_bytes.h"

#include <QIODevice>

namespace qm {

const DocumentWriter &writerFor(DocumentFormat format)
{
    static const PlainTextWriter plainText;
    static const RichTextWriter richText;
    static const CsvWriter csv;
    switch (format) {
    case DocumentFormat::PlainText: return plainText;
    case DocumentFormat::RichText: return richText;
    case DocumentFormat::Csv: return csv;
    case DocumentFormat::Html: break;
    }
    // In the language the program speaks when it is first asked for.
    static const HtmlWriter html(HtmlPage{str(sid::ExportPageTitle), {}, languageTag(strings().language())});
    return html;
}

bool writeWhenFull(QByteArray &out, QIODevice &device)
{
    // Below a chunk nothing is written and true comes back, so a writer must hand over the rest
    // itself after its walk.
    if (out.size() < kWriteChunkBytes)
        return true;
    if (device.write(out) != out.size())
        return false;
    out.resize(0);
    return true;
}

bool holdsNameBytes(const DocumentContent &content)
{
    bool found = false;
    content.forEachParagraph([&](QStringView text) {
        for (QChar c : text) {
            if (isByteCharacter(c.unicode())) {
                found = true;
                // Ends the walk at the first hit; found carries the answer, and the walk's own
                // result is not read.
                return false;
            }
        }
        return true;
    });
    return found;
}

} // namespace qm
