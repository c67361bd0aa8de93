#pragma once
// The rename journal in files of its own, one per batch, the last 20 that
// completed kept under rename-history/ in the state directory: the planned
// steps with the device and inode of every file, flushed to disk before the
// first rename, and one status byte per step, set through a shared mapping
// so that a killed run leaves them as they were. Undo and the recovery of a
// killed run look at the disk itself as well: a rename whose mark was lost
// is still found by inode.
//
// Programs that share the history (the window and a command line at once)
// take turns at changing which batches there are through flock on
// rename-history.lock; a batch being renamed or undone is held by a lock
// on its own file, which a killed program drops. The single journal the
// program kept before (last-rename) is taken into the history when first
// seen; a journal file it cannot read is reported and left as it is.

#include "platform/posix_file_renamer.h"
#include "renamer/rename_history.h"
#include "renamer/rename_journal.h"

#include <QByteArray>
#include <QList>

namespace qm {

namespace journal {
class LaterRenames;
}

class PosixRenameJournal : public RenameJournal, public LastBatch, public BatchHistory
{
public:
    // directory: the state directory; empty for defaultDirectory().
    explicit PosixRenameJournal(const QString &directory = QString(),
                                DirectoryCalls &calls = DirectoryCalls::system());
    ~PosixRenameJournal() override;
    PosixRenameJournal(const PosixRenameJournal &) = delete;
    PosixRenameJournal &operator=(const PosixRenameJournal &) = delete;

    // $XDG_STATE_HOME/quillmark, else ~/.local/state/quillmark.
    static QString defaultDirectory();
    QString historyDirectory() const;
    QString batchPath(qint64 batch) const;
    // Where the program kept its single journal before it kept a history.
    QString oldJournalPath() const;

    // RenameJournal: a new batch, the newest of the history.
    Result<void> begin(const QList<JournalStep> &steps) override;
    void started(int k) override;
    void done(int k) override;
    void reverted(int k) override;
    void finish() override;

    // LastBatch: the newest run that did not finish, else the newest batch.
    std::optional<LastBatchState> state() override;
    UndoReport undo() override;
    UndoReport keep() override;

    // BatchHistory.
    HistoryListing batches() override;
    std::unique_ptr<UndoChecks> checks(const HistoryListing &listing) override;
    Result<UndoCheck> check(qint64 batch) override;
    Result<UndoReport> undo(qint64 batch) override;

private:
    class Checks;
    struct Running;

    void endRun();
    // The old single journal into the history, once; the second with the
    // history's lock taken.
    void takeInOldJournal();
    void takeInOldJournalLocked();
    // The numbers of the batch files, in ascending order; errno where the
    // directory cannot be read.
    QList<qint64> batchNumbers(int *error = nullptr) const;
    // Removes the oldest completed batches beyond the history's size.
    void dropOldest();
    // The batch LastBatch works on: what state() named, else what it names now.
    qint64 addressedBatch();
    UndoReport keepBatch(qint64 batch);
    // What the batches after batch did with its files.
    journal::LaterRenames laterRenamesAfter(qint64 batch) const;

    QString m_directory;
    DirectoryCalls &m_calls;
    std::unique_ptr<Running> m_run;
    qint64 m_addressed = 0;
};

} // namespace qm
