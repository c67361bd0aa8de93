#pragma once
// The journal of a rename run, so that the last batch can be undone, also
// after a run that was killed in the middle. The real adapter keeps it under
// $XDG_STATE_HOME/quillmark/ (platform/posix_rename_journal.h).

#include "shell/failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

struct JournalStep
{
    QString directory;
    QString from;   // leaves
    QString to;
};

class RenameJournal
{
public:
    virtual ~RenameJournal() = default;
    // Writes the planned steps, with the identity of every file, and flushes
    // them to disk before the first rename. When that failed, nothing of
    // the run is journaled; the failure's detail names the file and the cause.
    virtual Result<void> begin(const QList<JournalStep> &steps) = 0;
    // Step k (as given to begin) is about to be renamed, and has been.
    virtual void started(int k) = 0;
    virtual void done(int k) = 0;
    // Step k, done, has been put back by the run itself.
    virtual void reverted(int k) = 0;
    // The run has ended (completed, or stopped at a failure): its journal is
    // the last batch from now on.
    virtual void finish() = 0;
};

struct LastBatchState
{
    qint64 batch = 0;          // its number in the history of batches
    bool unfinished = false;   // the program ended in the middle of the run
    // Another program is renaming it (or undoing it) right now: it is
    // neither unfinished nor to be undone until that program is done.
    bool inUse = false;
    int files = 0;             // the files it renames, each once
    int steps = 0;             // its renames, a file set aside under a temporary name twice
    int done = 0;              // as the journal marks them
};

enum class UndoFailure {
    OldNameTaken,      // another file has the old name now
    OtherFileThere,    // the new name holds another file now
    FileGone,          // the file is under neither name
    RenameFailed,      // the file system refused (detail says why)
    AsideNamesTaken,   // a file set aside under a temporary name stays there
    RenamedAgain,      // a later batch renamed the file again (laterBatch): undo that one first
};

struct NotUndone
{
    QString name;       // the name the file has now (RenamedAgain: the one the batch gave it)
    QString wanted;     // the name it was to get back
    UndoFailure why = UndoFailure::RenameFailed;
    QString detail;
    qint64 laterBatch = 0;  // with RenamedAgain: the batch that renamed it next
};

struct UndoReport
{
    int renamedBack = 0;        // files that have their old names again
    int cleanedUp = 0;          // second names and placeholders of the run removed
    QList<NotUndone> notUndone; // one per file left as it is
};

// The last batch as the journal keeps it: the newest one, or a run that
// ended in the middle, which must be put right before anything else.
class LastBatch
{
public:
    virtual ~LastBatch() = default;
    // Nothing when there is no batch to undo (none yet, or undone).
    virtual std::optional<LastBatchState> state() = 0;
    // Renames every file of the batch that state() named back where the
    // file under the new name is still the same file and the old name is
    // free; never replaces.
    virtual UndoReport undo() = 0;
    // An unfinished run is kept as it is: only what the run left half done
    // (a second name, a placeholder, a file aside under a temporary name) is
    // mended. The batch stays undoable.
    virtual UndoReport keep() = 0;
};

} // namespace qm
