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
    // The numbers of j's directories, for renamedAway.
    QList<int> directoriesOf(const Journal &j) const;
    // The nearest later batch that renamed the file of step s away from its
    // new name; 0 when none did.
    qint64 renamedAway(const QList<int> &directories, const Step &s) const;

private:
    // One rename of a file by a later batch: away from the name (hashed) in
    // the directory (by its number).
    struct RenamedAway
    {
        qint64 batch = 0;
        int directory = 0;
        size_t name = 0;
    };
    struct FileKey
    {
        Identity id;
        friend bool operator==(const FileKey &, const FileKey &) = default;
        friend size_t qHash(const FileKey &k, size_t seed) { return qHashMulti(seed, k.id.dev, k.id.ino); }
    };

    // The same directory as two batches may have written it, by one number.
    int directoryId(const QByteArray &directory) const;

    // By file: what later batches did with it, the newest first. A file
    // has a few renames where the history has many files.
    QHash<FileKey, QList<RenamedAway>> m_files;
    // The directories of every batch by their cleaned paths, once each.
    mutable QHash<QByteArray, int> m_directories;
};

// The directories of a walk over many batches, each read once: the batches'
// checks play on the disk as it is, which no check changes.
class Listings
{
public:
    Listings() = default;
    ~Listings();
    Listings(const Listings &) = delete;
    Listings &operator=(const Listings &) = delete;
    const Listing &of(DirectoryCalls &calls, const QByteArray &directory);

private:
    QHash<QByteArray, Listing> m_listings;
};

// What a step's undo came to, for its mark.
enum class StepOutcome : char {
    Untouched, // nothing to do
    Back,      // under its old name again (or never moved): marked pending
    Stays,     // left renamed: marked done
};

struct UndoResult
{
    UndoReport report;
    QList<StepOutcome> steps;
    int files = 0; // the files the batch had renamed and not put back before
};

// The undo of j, step by step from its last: the files renamed back where
// the disk still holds them under their new names and the old names are
// free; nothing is ever replaced. later, where given, names the batch that
// renamed a file again. model: play it on a model of the disk, changing
// nothing, with the directories as listings has them where given.
UndoResult undoBatch(DirectoryCalls &calls, const Journal &j, const LaterRenames *later, bool model,
                     Listings *listings = nullptr);

// A run that did not finish kept as it is: only what it left half done (a
// second name, a placeholder, a file set aside under a temporary name) is
// mended.
UndoReport keepBatch(DirectoryCalls &calls, const Journal &j);

} // namespace qm::journal
