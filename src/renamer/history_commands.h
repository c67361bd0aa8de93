#pragma once
// The history of batches as the rename window words it: the texts of each
// batch's row and of its details, and "Undo Batch", which checks the batch
// again, asks and undoes it. A caller without a window reads the typed
// values of rename_history.h itself.

#include "renamer/rename_history.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"

#include <QString>

#include <optional>

namespace qm {

// "2024-05-01 14:03", in the local time.
QString whenText(qint64 time);
// The first folder, and how many more there are.
QString foldersText(const QStringList &folders);

// Whether the batch can still be undone, in a word or two: from its state
// until its check has come, then from the check.
QString canUndoText(const HistoryBatch &batch, const std::optional<Result<UndoCheck>> &check);
// The lines under the list for the chosen batch: what it was, what an undo
// would do, what to undo first.
QString batchDetail(const HistoryBatch &batch, const std::optional<Result<UndoCheck>> &check);
// A journal file left as it is, in a sentence.
QString faultText(const HistoryFault &fault);

struct BatchUndone
{
    bool touchedDisk = false;
    // A later batch renamed files of this one again: the user was asked to
    // undo that one first (the nearest of them), 0 where none did.
    qint64 undoFirst = 0;
};

// "Undo Batch": checks the batch on the disk as it is now, asks (naming a
// later batch to undo first where one renamed its files again), renames
// back what can be, with the wait pointer, and says what was left.
BatchUndone UndoBatchCommand(BatchHistory &history, qint64 batch, MessageBoxes &boxes, MousePointer &pointer);

} // namespace qm
