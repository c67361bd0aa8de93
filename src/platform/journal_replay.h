#pragma once
// Putting a journaled batch back: its undo on the disk, the same undo
// played on a model of the disk to tell what it would do (the history's
// check), and the mending of a run that was killed in the middle.

#include "platform/rename_journal_file.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace qm::journal {

// What later batches did with the files of older ones: for each file and
// name, the nearest later batch that renamed it away from that name.
class LaterRenames
{
public:
    // Adds a batch older than every one added before (the newest first).
    void add(qint64 batch, const Journal &j);
    // The nearest later batch that renamed the file of step s away from its
    // new name; 0 when none did.
    qint64 renamedAway(const Journal &j, const Step &s) const;

private:
    struct Key
    {
        Identity id;
        int directory = 0;
        size_t name = 0;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.id.dev, k.id.ino, k.directory, k.name); }
    };
    Key keyOf(const Journal &j, const Step &s, const QByteArray &leaf) const;

    QHash<Key, qint64> m_batches;
    // The directories of every batch by their cleaned paths, once each.
    mutable QHash<QByteArray, int> m_directories;
};

// What a step's undo came to, for its mark.
enum class StepOutcome : char {
    Untouched,  // nothing to do
    Back,       // under its old name again (or never moved): marked pending
    Stays,      // left renamed: marked done
};

struct UndoResult
{
    UndoReport report;
    QList<StepOutcome> steps;
    int files = 0;  // the files the batch had renamed and not put back before
};

// The undo of j, step by step from its last: the files renamed back where
// the disk still holds them under their new names and the old names are
// free; nothing is ever replaced. later, where given, names the batch that
// renamed a file again. model: play it on a model of the disk, changing
// nothing.
UndoResult undoBatch(DirectoryCalls &calls, const Journal &j, const LaterRenames *later, bool model);

// A run that did not finish kept as it is: only what it left half done (a
// second name, a placeholder, a file set aside under a temporary name) is
// mended.
UndoReport keepBatch(DirectoryCalls &calls, const Journal &j);

} // namespace qm::journal
