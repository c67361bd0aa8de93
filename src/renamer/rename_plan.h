#pragma once
// The new names of a batch, computed once for the preview and for the run,
// and the check of the whole batch against itself and its directories
// before anything on disk is touched.

#include "browser/file_facts.h"
#include "renamer/file_renamer.h"
#include "renamer/selection_entry.h"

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
    std::optional<Failure> failure;  // a start number that fails; then nothing else is set
    QList<int> order;                       // entry indices, first numbered first
    QStringList heads, tails, indexTexts;   // per entry index
    QStringList newNames;                   // per entry index, without directory
};

// Orders the entries for numbering. facts is per entry index (empty for the
// selection order); ties keep the selection order.
QList<int> numberingOrder(const SelectionList &selection, NumberingOrder order, const QList<FileFacts> &facts);

// Every entry's name split at its first dot: the part up to and with the
// dot, and the rest (the whole name when there is no dot).
struct NameParts
{
    QStringList heads, tails;
};
NameParts splitNames(const SelectionList &selection);

// Splits, numbers and names every entry: the one routine behind the preview
// and RENAME. order lists the entry indices in numbering order.
NamePlan planNewNames(const SelectionList &selection, const RenameSettings &settings, const QList<int> &order);
// The same with the split made before (the preview keeps it while only the
// settings change).
NamePlan planNewNames(const SelectionList &selection, const NameParts &parts, const RenameSettings &settings,
                      const QList<int> &order);

// "file2" before "file10": runs of digits compare as numbers.
bool lessByNameWithNumbers(const QString &a, const QString &b);

// The existing names of each directory of the batch (all entries, files
// and directories alike), as read just now.
using DirectoryNames = QHash<QString, QSet<QString>>;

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
    BatchCheck check(const NamePlan &plan) const;

private:
    // Per directory, the names of the entries that keep theirs.
    QList<QSet<QString>> keptNames(const NamePlan &plan) const;
    // Each new name against the names of the batch and its directories.
    void checkNewNames(const NamePlan &plan, BatchCheck &check) const;

    const SelectionList &m_selection;
    QList<int> m_directoryOf;                 // per entry
    // Per directory, every name it holds: the entry whose old name it is,
    // or -1 for a name of no entry.
    QList<QHash<QString, int>> m_names;
};

// Checks the plan in memory and against names; nothing on disk is touched.
BatchCheck checkBatch(const SelectionList &selection, const NamePlan &plan, const DirectoryNames &names);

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
