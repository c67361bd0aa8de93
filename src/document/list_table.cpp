#include "document/list_table.h"

#include "document/line_breaks.h"

#include <vector>

namespace qm {

bool forEachListRow(const DocumentContent &content, const ListRowVisit &visit)
{
    std::vector<QStringView> fields;
    qsizetype row = 0;
    // Empty lines wait until a line with text follows: the last of them,
    // when nothing follows, is the end of the last line.
    qsizetype emptyLines = 0;
    const QStringView empty;
    const auto emptyRows = [&](qsizetype count) {
        for (; count > 0; --count) {
            if (!visit(row++, std::span<const QStringView>(&empty, 1)))
                return false;
        }
        return true;
    };
    // A paragraph break ends a line as a line break does: one pass over
    // each paragraph finds both its lines and their fields.
    const bool walked = content.forEachParagraph([&](QStringView paragraph) {
        const char16_t *const text = paragraph.utf16();
        const qsizetype size = paragraph.size();
        qsizetype lineStart = 0;
        qsizetype fieldStart = 0;
        fields.clear();
        for (qsizetype i = 0; i <= size; ++i) {
            const char16_t c = i < size ? text[i] : kLineSeparator;
            // Nearly every character is none of the three: one test.
            if (c > u'\n' && c < kLineSeparator)
                continue;
            if (c == kFieldSeparator) {
                fields.push_back(paragraph.sliced(fieldStart, i - fieldStart));
                fieldStart = i + 1;
            } else if (c == kLineSeparator || c == u'\n') {
                if (i == lineStart) {
                    ++emptyLines;
                } else {
                    if (!emptyRows(emptyLines))
                        return false;
                    emptyLines = 0;
                    fields.push_back(paragraph.sliced(fieldStart, i - fieldStart));
                    if (!visit(row++, std::span<const QStringView>(fields.data(), fields.size())))
                        return false;
                }
                fields.clear();
                lineStart = fieldStart = i + 1;
            }
        }
        return true;
    });
    // The last empty line is what follows the last break; the others are rows.
    return walked && emptyRows(emptyLines - 1);
}

} // namespace qm
