/*
 * Copies a text in whole stretches, from one break to the next.
 */
#include "document/line_breaks.h"

namespace qm {

QString withCrLf(QStringView raw, qsizetype breaks)
{
    QString out;
    // A break grows from one character to two: 10 characters with 3 breaks take 13.
    out.reserve(raw.size() + breaks);
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t c = raw.at(i).unicode();
        if (c == kParagraphSeparator || c == kLineSeparator || c == u'\n') {
            out.append(raw.sliced(start, i - start));
            out += QLatin1String("\r\n");
            start = i + 1;
        }
    }
    out.append(raw.sliced(start));
    return out;
}

} // namespace qm
