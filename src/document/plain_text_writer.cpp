#include "document/plain_text_writer.h"

#include "document/line_breaks.h"
#include "shell/text_bytes.h"

#include <QIODevice>

namespace qm {

bool PlainTextWriter::write(const DocumentContent &content, QIODevice &device) const
{
    // Paragraph by paragraph, about a megabyte at a time.
    QByteArray out;
    bool first = true;
    const bool walked = content.forEachParagraph([&](QStringView text) {
        if (!first)
            out += "\r\n";
        first = false;
        // A name's bytes that were not UTF-8 go back as they were.
        out += encodeKeepingBytes(withCrLf(text, text.count(QChar(kLineSeparator))));
        return writeWhenFull(out, device);
    });
    return walked && device.write(out) == out.size();
}

} // namespace qm
