#include "document/rich_text_writer.h"

#include "rtf/rtf_writer.h"

#include <QHash>

namespace qm {

bool RichTextWriter::write(const DocumentContent &content, QIODevice &device) const
{
    RtfStreamWriter writer(&device, content.defaultFontName());
    // The content's keys for the writer's formats.
    QHash<int, int> formats;
    content.forEachFormat([&](int key, const RunFormat &format) { formats.insert(key, writer.addFormat(format)); });
    writer.begin();
    // The last key looked up, since runs of one format follow one another.
    int lastKey = -1;
    int lastFormat = 0;
    const bool walked = content.forEachRun(
        [&](qsizetype paragraph) {
            if (paragraph > 0)
                writer.paragraph();
            return writer.ok();
        },
        [&](QStringView text, int key, const RunFormat &format) {
            if (key != lastKey) {
                // A key the walk over the formats did not give is added
                // late, and written with what the tables hold of it.
                const auto it = formats.constFind(key);
                lastFormat = it != formats.constEnd() ? *it : writer.addFormat(format);
                lastKey = key;
            }
            writer.text(text, lastFormat);
            return writer.ok();
        });
    return writer.finish() && walked;
}

} // namespace qm
