#pragma once
// The commands on the last batch: "Undo Last Rename", and the question at
// start-up after a run that ended in the middle.

#include "renamer/rename_journal.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"

namespace qm {

// Asks, renames the last batch back (with the wait pointer) and says what
// could not be undone. Returns whether it touched the disk.
bool UndoLastRename(LastBatch &batch, MessageBoxes &boxes, MousePointer &pointer);

// After a run that did not finish: asks whether to undo what it did or to
// keep it, and does that. Does nothing when the last run finished. Returns
// whether it touched the disk.
bool OfferRecoveryOfUnfinishedRun(LastBatch &batch, MessageBoxes &boxes);
// The same for every run that did not finish, one after the other (two
// programs may each have been killed); how many were asked about.
int OfferRecoveryOfUnfinishedRuns(LastBatch &batch, MessageBoxes &boxes);

// "n files have their old names again", and the files left as they are.
void reportUndo(const UndoReport &report, MessageBoxes &boxes, const QString &title);

// "name -> old name: why" for the first files left as they are.
QString describeNotUndone(const QList<NotUndone> &left);

} // namespace qm
