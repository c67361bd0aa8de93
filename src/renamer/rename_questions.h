#pragma once
// What the rename engine asks and tells whoever runs it, as typed values:
// the rename window answers with its message boxes, a caller without a
// display answers from what it was told beforehand. The engine words none
// of it; each side says it in its own way.

#include "renamer/rename_plan.h"

#include <QList>
#include <QString>

namespace qm {

// One entry named in a question or a report.
struct NamedEntry
{
    QString directory;
    QString name;       // as it is now
    QString newName;    // what the run would call it
    // What would stop its rename; None for an entry that only waits for one
    // renamed after it.
    RowProblem problem = RowProblem::None;

    friend bool operator==(const NamedEntry &, const NamedEntry &) = default;
};

// The batch would fail if renamed one entry after the other: these are the
// entries that would.
struct ConflictsFound
{
    int entries = 0;                 // in the batch
    QList<NamedEntry> conflicts;     // in numbering order
    int problemCount = 0;            // of them, those that fail in any order
};

enum class ConflictChoice {
    SafeOrder, // rename the others so that none waits for another; the rest keep their names
    Skip,      // rename only the entries that do not conflict, in numbering order
    Cancel,    // rename nothing
};

struct RunCompleted
{
    int renamed = 0;            // entries that have their new names
    QList<NamedEntry> leftOut;  // entries left under their old names, in numbering order
};

class RenameQuestions
{
public:
    virtual ~RenameQuestions() = default;
    // The new name is empty: nothing is renamed, the selection stays.
    virtual void newNameMissing() = 0;
    // Every entry is numbered: go ahead with the entries of the batch?
    virtual bool confirmRun(int entries) = 0;
    virtual ConflictChoice chooseForConflicts(const ConflictsFound &found) = 0;
    // The journal could not be written (why says so): rename all the same,
    // without a way to undo?
    virtual bool renameWithoutJournal(const Failure &why) = 0;
    virtual void runCompleted(const RunCompleted &run) = 0;
    // The run ended at a failure with this error number and description.
    virtual void runFailed(int number, const QString &description) = 0;
};

} // namespace qm
