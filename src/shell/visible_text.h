#pragma once
// Names from the system (mount points above all) may hold control characters;
// shown as they are, a line feed would split a line of a report or a list.

#include <QString>

namespace qm {

// The text with every control character written as an escape: \n, \r, \t, or
// \xHH for the others. Meant for showing only; the name itself stays as it is.
inline QString escapedControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace qm
