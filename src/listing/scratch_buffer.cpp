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
    // Every CR LF, CR or LF becomes one CR LF, as in the document.
    // The runs between breaks go over whole: a block of 200,000 lines is
    // copied, not appended character by character.
    QString inserted;
    inserted.reserve(text.size() + text.size() / 8);
    const QStringView all(text);
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c != u'\r' && c != u'\n' && c != 0x2028 && c != 0x2029)
            continue;
        inserted += all.sliced(run, i - run);
        inserted += QLatin1String("\r\n");
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        run = i + 1;
    }
    inserted += all.sliced(run);
    if (inserted.isEmpty() && m_length == 0)
        return;
    const int position = m_start;
    const int removed = m_length;
    m_text.replace(m_start, m_length, inserted);
    m_start += int(inserted.size());
    m_length = 0;
    setChangeHint(position, removed, inserted);
    notifyChange();
    notifySelChange();
}

} // namespace qm
