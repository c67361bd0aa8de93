#pragma once
// Names from the system (mount points, file names) may hold control
// characters; shown as they are, a line feed would split a line of a report,
// a list or the document.

#include <QString>
#include <QStringView>

namespace qm {

// Whether escapedControlCharacters would change text.
inline bool needsEscapes(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'\\')
            return true;
    }
    return false;
}

// The text with every control character written as an escape: \n, \r, \t, or
// \xHH for the others; a backslash is doubled, so that an escape and a name
// that holds the same characters never read alike. Meant for showing (and
// the lists written from what is shown); the name itself stays as it is.
inline QString escapedControlCharacters(const QString &text)
{
    const auto needsEscape = [](char16_t u) { return u < 0x20 || u == 0x7F || u == u'\\'; };
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype first = 0;
    while (first < text.size() && !needsEscape(begin[first]))
        ++first;
    if (first == text.size())
        return text;  // nearly every name: shared, not copied
    QString out;
    out.reserve(text.size() + 8);
    out.append(QStringView(text).first(first));
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t u = begin[i];
        if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (needsEscape(u))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += QChar(u);
    }
    return out;
}

} // namespace qm
