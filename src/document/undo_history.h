#pragma once
// The list window's two undo histories. UndoList and RedoList together are
// always one line of snapshots: UndoList from the oldest to the current one,
// then RedoList from its newest back to its oldest. Undo and redo only move
// the boundary; a new snapshot cuts the line there and appends. So every
// snapshot but the first is kept as the edit from the one before it, and
// only the current snapshot's text is held whole. Memory grows with the
// edits, and every field of every snapshot can still be read.

#include "document/chunked_text.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace qm {

// One snapshot as the histories present it.
struct UndoElement
{
    std::int32_t TextLen = 0;
    std::int32_t SelStart = 0;
    QString Text;
    friend bool operator==(const UndoElement &, const UndoElement &) = default;
};

class UndoHistory;

// A read-only view of one history, oldest snapshot at index 0.
class UndoHistoryView
{
public:
    int count() const;
    bool isEmpty() const { return count() == 0; }
    std::int32_t textLen(int index) const;
    std::int32_t selStart(int index) const;
    // Text is rebuilt from the edits; the newest of UndoList reads fastest.
    QString text(int index) const;
    UndoElement at(int index) const;
    UndoElement newest() const { return at(count() - 1); }

private:
    friend class UndoHistory;
    UndoHistoryView(const UndoHistory *history, bool redo) : m_history(history), m_redo(redo) {}
    int chainIndex(int index) const;
    const UndoHistory *m_history;
    bool m_redo;
};

class UndoHistory
{
public:
    UndoHistory() = default;
    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    UndoHistoryView undoList() const { return UndoHistoryView(this, false); }
    UndoHistoryView redoList() const { return UndoHistoryView(this, true); }

    // Empties RedoList.
    void clearRedo();
    // Appends a snapshot of the whole text to UndoList; its edit from the
    // newest snapshot is found by comparing the two texts.
    void append(int selStart, const QString &text);
    // Appends a snapshot whose text is the newest snapshot's text with
    // `removed` characters at `position` replaced by `inserted`. Refused
    // (false, nothing changed) when that does not fit the newest snapshot or
    // does not give `textLength`, or when UndoList is empty.
    bool appendEdit(int selStart, int textLength, int position, int removed, const QString &inserted);
    // Moves the newest snapshot of UndoList to RedoList, and back.
    void moveNewestToRedo();
    void moveNewestToUndo();
    // Drops the newest snapshot of UndoList (RedoList must be empty).
    void removeNewest();
    // Keeps the newest snapshot of UndoList alone, as the oldest: what came
    // before it can no longer be undone, and RedoList goes.
    void keepOnlyNewest();

    // Characters of the newest UndoList snapshot's text, without building it.
    QString newestTextMid(int position, int count) const;

    // Memory held by the histories, in bytes (text, edits and bookkeeping).
    qsizetype memoryBytes() const;

private:
    friend class UndoHistoryView;
    // The edit that turns the text of the snapshot before into this one's:
    // at `position`, `removed` gave way to `inserted`.
    struct Step
    {
        std::int32_t selStart = 0;
        std::int32_t textLen = 0;
        std::int32_t position = 0;
        QString removed;
        QString inserted;
    };
    QString textAt(int chainIndex) const;
    void forward(ChunkedText &text, const Step &step) const;
    void backward(ChunkedText &text, const Step &step) const;

    QList<Step> m_chain;       // m_chain[0] is the oldest; its edit is unused
    int m_undoCount = 0;       // UndoList is m_chain[0 .. m_undoCount - 1]
    ChunkedText m_current;     // the text of m_chain[m_undoCount - 1]
};

} // namespace qm
