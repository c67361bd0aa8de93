#pragma once
// The rename journal in a file of its own: the planned steps with the device
// and inode of every file, flushed to disk before the first rename, and one
// status byte per step, set through a shared mapping so that a killed run
// leaves them as they were. Undo and the recovery of a killed run look at the
// disk itself as well: a rename whose mark was lost is still found by inode.

#include "platform/posix_file_renamer.h"
#include "renamer/rename_journal.h"

#include <QByteArray>
#include <QList>

namespace qm {

class PosixRenameJournal : public RenameJournal, public LastBatch
{
public:
    // directory: where the journal lives; empty for defaultDirectory().
    explicit PosixRenameJournal(const QString &directory = QString(),
                                DirectoryCalls &calls = DirectoryCalls::system());
    ~PosixRenameJournal() override;
    PosixRenameJournal(const PosixRenameJournal &) = delete;
    PosixRenameJournal &operator=(const PosixRenameJournal &) = delete;

    // $XDG_STATE_HOME/quillmark, else ~/.local/state/quillmark.
    static QString defaultDirectory();
    QString journalPath() const;

    Result<void> begin(const QList<JournalStep> &steps) override;
    void started(int k) override;
    void done(int k) override;
    void reverted(int k) override;
    void finish() override;

    std::optional<LastBatchState> state() override;
    UndoReport undo() override;
    UndoReport keep() override;

private:
    struct Step;
    struct Journal;
    class Replay;
    std::optional<Journal> load() const;
    // The journal for undo() or keep(); nothing once it is undone.
    std::optional<Journal> journalToReplay();
    static void resolveThroughThePlan(Journal &j);
    // The steps of a run that did not finish that the disk shows done.
    int doneOnDisk(const Journal &j) const;
    void setStateWord(const char *word);
    void unmap();
    void mark(int k, char status);

    QString m_directory;
    DirectoryCalls &m_calls;
    char *m_map = nullptr;
    qsizetype m_mapSize = 0;
    QList<qsizetype> m_statusOffsets;
};

} // namespace qm
