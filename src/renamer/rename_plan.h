#pragma once
// The new names of a batch, computed once for the preview and for the run,
// and the check of the whole batch against itself and its directories
// before anything on disk is touched.

#include "browser/file_facts.h"
#include "renamer/civil_time.h"
#include "renamer/selection_entry.h"
#include "shell/failure.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace qm {

// What would stop one entry's rename.
enum class RowProblem {
    None,
    SameNewName,    // an entry earlier in the numbering gets this name
    NameExists,     // a file of this name exists and is not renamed away
    InvalidName,    // empty, ".", "..", or a name with "/" or NUL in it
    NameTooLong,    // more than 255 bytes
};

// The batch as numbered: entries in numbering order, each with its new name.
struct NamePlan
{
    QList<int> order;                       // entry indices, first numbered first
    QStringList heads, tails, indexTexts;   // per entry index
    QStringList newNames;                   // per entry index, without directory
};

// Orders the entries for numbering. facts is per entry index (empty for the
// selection order); ties keep the selection order.
QList<int> numberingOrder(const SelectionList &selection, NumberingOrder order, const QList<FileFacts> &facts);

// What the numbering orders and a name template read of each entry, per
// entry index; each list is empty until something needs it.
struct EntryFacts
{
    QList<FileFacts> facts;    // size -1 where the file could not be read
    QList<CivilTime> modified; // the local clock's reading; not valid where unknown
    QList<CivilTime> taken;    // the picture's date taken; not valid where it has none
};
// The same, by date taken too: a picture without one counts by its date modified.
QList<int> numberingOrderOf(const SelectionList &selection, NumberingOrder order, const EntryFacts &facts);

// What stops a new name whatever else is on the disk: empty, ".", "..", a
// "/" or NUL in it, or more than 255 bytes.
RowProblem leafProblem(const QString &leaf);

// Every entry's name split at its first dot: the part up to and with the
// dot, and the rest (the whole name when there is no dot).
struct NameParts
{
    QStringList heads, tails;
};
NameParts splitNames(const SelectionList &selection);

// Splits, numbers and names every entry: the one routine behind the preview
// and RENAME. order lists the entry indices in numbering order. Fails as
// the numbering fails: a start number that does not convert (13) or a
// number beyond 32767 (6).
Result<NamePlan> planNewNames(const SelectionList &selection, const RenameSettings &settings,
                              const QList<int> &order);
// The same with the split made before (the preview keeps it while only the
// settings change).
Result<NamePlan> planNewNames(const SelectionList &selection, const NameParts &parts,
                              const RenameSettings &settings, const QList<int> &order);
// With a name template on, its names, from the entries' facts (the dates
// its tokens and order ask for); the index fields are left empty.
Result<NamePlan> planNewNames(const SelectionList &selection, const NameParts &parts, const RenameSettings &settings,
                              const QList<int> &order, const EntryFacts &facts);

// "file2" before "file10": runs of digits compare as numbers.
bool lessByNameWithNumbers(const QString &a, const QString &b);

// What one directory of the batch holds, as read just now.
struct DirectoryListing
{
    QSet<QString> names;  // every entry, files and directories alike
    // The file system looks names up here regardless of letter case (FAT,
    // exFAT, a case-folding directory): "x0001.jpg" finds "X0001.JPG".
    bool ignoresCase = false;
};
// Per directory of the batch.
using DirectoryNames = QHash<QString, DirectoryListing>;

// Whether a lookup of leaf in directory finds an entry, as the file system
// looks names up there (folding case, or by a short alias): the check asks
// it where names ignore case, since no comparison of strings can say what
// another system's folding finds.
using NameLookup = std::function<bool(const QString &directory, const QString &leaf)>;

struct BatchCheck
{
    QList<RowProblem> problem;   // per entry index
    // The entry whose old name this entry's new name is, while that one is
    // renamed away too; -1 otherwise.
    QList<int> waitsFor;
    // Entries that fail when renamed one after the other in numbering
    // order: a problem, or waiting for an entry numbered later.
    QList<int> conflicts;        // in numbering order
    int problemCount = 0;
};

// The selection's names by directory, made once for many checks of one
// selection (the preview checks at every keystroke). Keeps a reference to
// selection, which must not change meanwhile.
class BatchIndex
{
public:
    BatchIndex(const SelectionList &selection, const DirectoryNames &names);
    // Where a directory ignores case, a new name is matched with the names
    // there regardless of case; with a lookup, the file system itself then
    // says whether it is taken (the run asks it; the preview, at every
    // keystroke, goes by the letters alone).
    BatchCheck check(const NamePlan &plan, const NameLookup &lookup = {}) const;

private:
    // Per directory, the names of the entries that keep theirs.
    QList<QSet<QString>> keptNames(const NamePlan &plan) const;
    // Each new name against the names of the batch and its directories.
    void checkNewNames(const NamePlan &plan, const NameLookup &lookup, BatchCheck &check) const;
    // checkNewNames for entry i, whose directory d ignores case.
    void checkInOtherLetters(int i, int d, const QString &leaf, QSet<QString> &taken, const NameLookup &lookup,
                             BatchCheck &check) const;

    const SelectionList &m_selection;
    QList<int> m_directoryOf;                 // per entry
    QStringList m_directories;                // per directory
    QList<bool> m_ignoresCase;                // per directory
    // Per directory, every name it holds: the entry whose old name it is,
    // or -1 for a name of no entry; folded too where case is ignored.
    QList<QHash<QString, int>> m_names;
    QList<QHash<QString, int>> m_folded;
};

// Checks the plan in memory and against names; nothing on disk is touched
// but what lookup reads.
BatchCheck checkBatch(const SelectionList &selection, const NamePlan &plan, const DirectoryNames &names,
                      const NameLookup &lookup = {});

// One rename of a run, inside entry's directory.
struct RenameStep
{
    int entry = -1;
    QString from;  // leaves
    QString to;
};

// The renames of the entries without a problem, ordered so that none waits
// for another: chains from their free end, cycles through a temporary name
// that neither the directory nor the batch holds.
QList<RenameStep> safeOrderSteps(const SelectionList &selection, const NamePlan &plan, const BatchCheck &check,
                                 const DirectoryNames &names);
// The renames left when every conflicting entry is skipped (and every entry
// that would then wait for a skipped one), in numbering order.
QList<RenameStep> stepsSkippingConflicts(const SelectionList &selection, const NamePlan &plan,
                                         const BatchCheck &check);

} // namespace qm
