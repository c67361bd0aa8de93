#pragma once
// The history of rename batches that the journal keeps (the last 20 that
// completed): what each one did, whether it can still be undone and why
// not, and the undo of any of them. The rename window's "Rename History..."
// and the command line both work through it; the real adapter keeps it
// under $XDG_STATE_HOME/quillmark/ (platform/posix_rename_journal.h).

#include "renamer/rename_journal.h"
#include "shell/failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qm {

// How many completed batches the history keeps; the oldest goes first.
inline constexpr int kHistoryBatches = 20;

enum class BatchState {
    Complete,     // every rename of it done, or it stopped at a failure
    Unfinished,   // the program ended in the middle of the run
    InUse,        // another program renames or undoes it right now
    PartlyUndone, // undone, but some files were left as they were
    Undone,
};

// A batch as its journal says it, without a look at the files.
struct HistoryBatch
{
    qint64 number = 0;   // stable: one more than the batch before it
    qint64 time = 0;     // when it began, seconds since 1970 (UTC)
    QStringList folders; // the directories of its files, the first one first
    int files = 0;       // the files it renamed (for a run that did not end, it was to)
    BatchState state = BatchState::Complete;
};

// Why a file of the history is not read; it is left as it is.
enum class HistoryFaultKind {
    Damaged,    // not a journal, or a line that cannot be read (detail says which)
    Newer,      // written by a newer version of the program (detail: its format)
    Unreadable, // the system refused it (detail says why)
};

struct HistoryFault
{
    QString file; // its path
    HistoryFaultKind kind = HistoryFaultKind::Damaged;
    QString detail;
};

struct HistoryListing
{
    QList<HistoryBatch> batches; // the newest first
    QList<HistoryFault> faults;
    // The history itself could not be read (its directory refused); the
    // listing is then empty.
    std::optional<Failure> failure;
};

// What an undo of a batch would do if it were run now: the disk looked at,
// and the later batches' journals.
struct UndoCheck
{
    qint64 batch = 0;
    int files = 0;            // the files the batch renamed and has not put back yet
    int renameBack = 0;       // of them, those that would get their old names again
    QList<NotUndone> staying; // the others, each with why it would stay
    // Later batches that renamed files of this one again, the nearest first:
    // undo them first to get those files back too.
    QList<qint64> renamedAgainBy;
};

struct CheckedBatch
{
    qint64 batch = 0;
    Result<UndoCheck> check; // a failure: the batch cannot be undone at all (why)
};

// The checks of every batch of a listing, the newest first, one batch a
// call, so that a window can show each as it comes.
class UndoChecks
{
public:
    virtual ~UndoChecks() = default;
    // Nothing once every batch is checked.
    virtual std::optional<CheckedBatch> next() = 0;
};

class BatchHistory
{
public:
    virtual ~BatchHistory() = default;
    // The batches from their journals' own headings: quick however large
    // they are. A journal that cannot be read is a fault, never removed.
    virtual HistoryListing batches() = 0;
    // The undo check of each batch of the listing; the walk may run on a
    // thread of its own while nothing else uses the history.
    virtual std::unique_ptr<UndoChecks> checks(const HistoryListing &listing) = 0;
    virtual Result<UndoCheck> check(qint64 batch) = 0;
    // Renames back the files of the batch that are still as it left them and
    // whose old names are free; never replaces. A file a later batch renamed
    // again stays (RenamedAgain, naming that batch). Fails, touching
    // nothing, when the batch is gone from the history, in use, undone
    // already or its journal cannot be read.
    virtual Result<UndoReport> undo(qint64 batch) = 0;
};

} // namespace qm
