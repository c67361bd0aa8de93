#include "listing/scratch_buffer.h"

#include <algorithm>

namespace qm {

bool ScratchBuffer::insideBreak(int p) const
{
    return p > 0 && p < textLength() && m_text.at(p - 1) == u'\r' && m_text.at(p) == u'\n';
}

void ScratchBuffer::setSelStart(int position)
{
    m_start = std::clamp(position, 0, textLength());
    if (insideBreak(m_start))
        --m_start;
    m_length = 0;
    notifySelChange();
}

void ScratchBuffer::setSelLength(int length)
{
    int end = std::clamp(m_start + std::max(0, length), m_start, textLength());
    if (insideBreak(end))
        ++end;
    m_length = end - m_start;
    notifySelChange();
}

void ScratchBuffer::setSelText(const QString &text)
{
    // Every CR LF, CR or LF becomes one CR LF, as in the document. One pass
    // over the characters finds the breaks; the runs between them go over
    // whole, and text whose every break is already CR LF is taken as it is.
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    auto isBreak = [](char16_t c) { return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029; };
    qsizetype i = 0;
    for (; i < n; ++i) {
        if (!isBreak(s[i]))
            continue;
        if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') {
            ++i;
            continue;
        }
        break;  // a break to be rewritten
    }
    QString inserted;
    if (i == n) {
        inserted = text;
    } else {
        // Each line feed becomes two characters; more room is found if needed.
        inserted.reserve(n + n / 8);
        inserted.append(QStringView(s, i));
        qsizetype run = i;
        for (; i < n; ++i) {
            const char16_t c = s[i];
            if (!isBreak(c))
                continue;
            inserted.append(QStringView(s + run, i - run));
            inserted.append(QLatin1String("\r\n"));
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            run = i + 1;
        }
        inserted.append(QStringView(s + run, n - run));
    }
    if (inserted.isEmpty() && m_length == 0)
        return;
    const int position = m_start;
    const int removed = m_length;
    // Replacing the whole content keeps the new text itself, not a copy.
    if (m_start == 0 && m_length == textLength())
        m_text = inserted;
    else
        m_text.replace(m_start, m_length, inserted);
    m_start += int(inserted.size());
    m_length = 0;
    setChangeHint(position, removed, std::move(inserted));
    notifyChange();
    notifySelChange();
}

} // namespace qm
