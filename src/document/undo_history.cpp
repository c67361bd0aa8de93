#include "document/undo_history.h"

#include <QtGlobal>

namespace qm {

int UndoHistoryView::count() const
{
    const int undo = m_history->m_undoCount;
    return m_redo ? int(m_history->m_chain.size()) - undo : undo;
}

int UndoHistoryView::chainIndex(int index) const
{
    Q_ASSERT(index >= 0 && index < count());
    // RedoList's oldest is the far end of the line.
    return m_redo ? int(m_history->m_chain.size()) - 1 - index : index;
}

std::int32_t UndoHistoryView::textLen(int index) const
{
    return m_history->m_chain.at(chainIndex(index)).textLen;
}

std::int32_t UndoHistoryView::selStart(int index) const
{
    return m_history->m_chain.at(chainIndex(index)).selStart;
}

QString UndoHistoryView::text(int index) const
{
    return m_history->textAt(chainIndex(index));
}

UndoElement UndoHistoryView::at(int index) const
{
    const int i = chainIndex(index);
    const auto &step = m_history->m_chain.at(i);
    return UndoElement{step.textLen, step.selStart, m_history->textAt(i)};
}

void UndoHistory::forward(ChunkedText &text, const Step &step) const
{
    text.replace(step.position, int(step.removed.size()), step.inserted);
}

void UndoHistory::backward(ChunkedText &text, const Step &step) const
{
    text.replace(step.position, int(step.inserted.size()), step.removed);
}

QString UndoHistory::textAt(int index) const
{
    const int current = m_undoCount - 1;
    if (index == current)
        return m_current.toString();
    ChunkedText text = m_current;
    for (int i = current; i > index; --i)
        backward(text, m_chain.at(i));
    for (int i = current + 1; i <= index; ++i)
        forward(text, m_chain.at(i));
    return text.toString();
}

QString UndoHistory::newestTextMid(int position, int count) const
{
    return m_current.mid(position, count);
}

void UndoHistory::clearRedo()
{
    m_chain.resize(m_undoCount);
}

void UndoHistory::append(int selStart, const QString &text)
{
    clearRedo();
    Step step;
    step.selStart = selStart;
    step.textLen = std::int32_t(text.size());
    if (m_undoCount == 0) {
        m_current = ChunkedText(text);
    } else {
        const int prefix = m_current.commonPrefix(text);
        const int suffix = m_current.commonSuffix(text, std::min(m_current.length(), int(text.size())) - prefix);
        step.position = prefix;
        step.removed = m_current.mid(prefix, m_current.length() - prefix - suffix);
        step.inserted = text.mid(prefix, text.size() - prefix - suffix);
        forward(m_current, step);
    }
    m_chain.append(std::move(step));
    ++m_undoCount;
}

bool UndoHistory::appendEdit(int selStart, int textLength, int position, int removed, const QString &inserted)
{
    if (m_undoCount == 0)
        return false;
    const int before = m_current.length();
    if (position < 0 || removed < 0 || position > before || removed > before - position
        || qsizetype(before) - removed + inserted.size() != textLength)
        return false;
    clearRedo();
    Step step;
    step.selStart = selStart;
    step.textLen = textLength;
    step.position = position;
    step.removed = m_current.mid(position, removed);
    step.inserted = inserted;
    forward(m_current, step);
    m_chain.append(std::move(step));
    ++m_undoCount;
    return true;
}

void UndoHistory::moveNewestToRedo()
{
    // The oldest snapshot has no edit to take back: it is never undone.
    if (m_undoCount <= 1)
        return;
    backward(m_current, m_chain.at(m_undoCount - 1));
    --m_undoCount;
}

void UndoHistory::moveNewestToUndo()
{
    if (m_undoCount >= m_chain.size())
        return;
    forward(m_current, m_chain.at(m_undoCount));
    ++m_undoCount;
}

void UndoHistory::removeNewest()
{
    if (m_undoCount == 0)
        return;
    clearRedo();
    if (m_undoCount > 1)
        backward(m_current, m_chain.at(m_undoCount - 1));
    else
        m_current = ChunkedText();
    m_chain.removeLast();
    --m_undoCount;
}

void UndoHistory::keepOnlyNewest()
{
    if (m_undoCount == 0)
        return;
    Step newest = std::move(m_chain[m_undoCount - 1]);
    // The oldest snapshot has no edit: the text it was made by goes too.
    newest.position = 0;
    newest.removed = QString();
    newest.inserted = QString();
    m_chain.clear();
    m_chain.append(std::move(newest));
    m_undoCount = 1;
}

qsizetype UndoHistory::memoryBytes() const
{
    qsizetype bytes = qsizetype(sizeof(*this)) + m_current.memoryBytes();
    bytes += m_chain.capacity() * qsizetype(sizeof(Step));
    for (const Step &step : m_chain)
        bytes += (step.removed.capacity() + step.inserted.capacity()) * qsizetype(sizeof(char16_t));
    return bytes;
}

} // namespace qm
