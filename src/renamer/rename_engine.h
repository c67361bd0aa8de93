#pragma once
// The RENAME command: numbers every selected file and renames it on disk.
// It asks and reports through RenameQuestions and works the window through
// RenameHost, so that it runs as well where no window is.

#include "renamer/rename_plan.h"
#include "renamer/rename_questions.h"
#include "renamer/selection_entry.h"

#include <optional>

namespace qm {

class DateTakenCache;
class DirectoryProbe;
class FileRenamer;
class RenameJournal;

// What the engine needs of the rename window.
class RenameHost
{
public:
    virtual ~RenameHost() = default;
    virtual void setWaitPointer() = 0;
    virtual void restorePointer() = 0;
    // The file list re-reads its directory.
    virtual void refreshFileBrowser() = 0;
    virtual void focusNewNameField() = 0;
    // Empties the selection (the very list handed to RenameSelection) and
    // disables RENAME, "Clear the list" and "New".
    virtual void ClearSelection() = 0;
};

// How a run ended, for a caller that reports it in its own way.
struct RenameOutcome
{
    enum class End {
        Refused,   // no new name: nothing touched, the selection kept
        Cancelled, // at the confirmation, the conflicts or the journal's question
        Completed,
        Failed,    // at the numbering or a rename
    };
    End end = End::Refused;
    int renamed = 0;  // entries that have their new names
    int leftOut = 0;  // entries left under their old names at the user's choice
};

class RenameEngine
{
public:
    // With a probe, the batch is checked against itself and its directories
    // once confirmed; where entries would fail, the questions choose a safe
    // order, skipping them, or nothing, before the first rename.
    // With a journal, the planned renames are written to disk before the
    // first one, so that the batch can be undone, even after a killed run.
    // With dates, a name template's dates taken and the order by them come
    // from the pictures' metadata (else from the dates modified).
    RenameEngine(RenameHost &host, RenameQuestions &questions, FileRenamer &renamer, DirectoryProbe *probe = nullptr,
                 RenameJournal *journal = nullptr, DateTakenCache *dates = nullptr);

    // Checks the name, numbers the entries, asks for confirmation and renames
    // every entry in order; the first failure ends the run in ReportRenameError.
    // Every end except the refused name leaves the selection cleared.
    RenameOutcome RenameSelection(SelectionList &selection, const RenameSettings &settings);
    // Reports the failure, then clears the selection, refreshes the browser,
    // focuses the new-name field and restores the pointer.
    void ReportRenameError(int number, const QString &description);

private:
    // The renames of a run, and the entries left out of it.
    struct RunSteps
    {
        QList<RenameStep> steps;
        QList<NamedEntry> leftOut;
    };

    // The steps of RenameSelection, in its order. Each one that asks
    // says false when the run stops there.
    void deriveOldPaths(SelectionList &selection);
    // No plan: the run failed and was reported.
    std::optional<NamePlan> numberEntries(SelectionList &selection, const RenameSettings &settings);
    bool chooseSteps(const SelectionList &selection, const NamePlan &plan, RunSteps &run);
    bool journalSteps(const SelectionList &selection, const QList<RenameStep> &steps, bool &journaled);
    // renamed counts the entries that reached their new names, also when a
    // later step failed.
    Result<void> renameSteps(SelectionList &selection, const NamePlan &plan, const QList<RenameStep> &steps,
                             bool journaled, int &renamed);
    // After a failure: an entry set aside goes back to its old name, else on
    // to its new one (then true).
    bool takeBackAside(const SelectionEntry &e, const QString &asideName, int asideStep, const QString &newName,
                       bool journaled);

    RenameHost &m_host;
    RenameQuestions &m_questions;
    FileRenamer &m_renamer;
    DirectoryProbe *m_probe = nullptr;
    RenameJournal *m_journal = nullptr;
    DateTakenCache *m_dates = nullptr;
};

} // namespace qm
