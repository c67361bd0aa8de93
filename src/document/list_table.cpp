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
    const auto line = [&](QStringView text) {
        if (text.isEmpty()) {
            ++emptyLines;
            return true;
        }
        for (; emptyLines > 0; --emptyLines) {
            if (!visit(row++, std::span<const QStringView>(&empty, 1)))
                return false;
        }
        fields.clear();
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].unicode() == kFieldSeparator) {
                fields.push_back(text.sliced(start, i - start));
                start = i + 1;
            }
        }
        fields.push_back(text.sliced(start));
        return visit(row++, std::span<const QStringView>(fields.data(), fields.size()));
    };
    // A paragraph break ends a line as a line break does.
    const bool walked = content.forEachParagraph([&](QStringView paragraph) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < paragraph.size(); ++i) {
            const char16_t c = paragraph[i].unicode();
            if (c == kLineSeparator || c == u'\n') {
                if (!line(paragraph.sliced(start, i - start)))
                    return false;
                start = i + 1;
            }
        }
        return line(paragraph.sliced(start));
    });
    if (!walked)
        return false;
    // The last empty line is what follows the last break; the others are rows.
    for (; emptyLines > 1; --emptyLines) {
        if (!visit(row++, std::span<const QStringView>(&empty, 1)))
            return false;
    }
    return true;
}

} // namespace qm
