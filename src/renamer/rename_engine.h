#pragma once
// The RENAME command: numbers every selected file and renames it on disk.

#include "renamer/rename_plan.h"
#include "renamer/selection_entry.h"
#include "shell/message_boxes.h"

#include <optional>

namespace qm {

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
    // The running program's file name without extension.
    virtual QString executableName() const = 0;
};

// Why an entry cannot be renamed, as the preview and the question say it.
QString problemText(RowProblem problem);

class RenameEngine
{
public:
    RenameEngine(RenameHost &host, MessageBoxes &boxes, FileRenamer &renamer);
    // With a probe, the batch is checked against itself and its directories
    // once confirmed; where entries would fail, the user chooses a safe
    // order, skipping them, or nothing, before the first rename.
    // With a journal, the planned renames are written to disk before the
    // first one, so that the batch can be undone, even after a killed run.
    RenameEngine(RenameHost &host, MessageBoxes &boxes, FileRenamer &renamer, DirectoryProbe *probe,
                 RenameJournal *journal = nullptr);

    // Checks the name, numbers the entries, asks for confirmation and renames
    // every entry in order; the first failure ends the run in ReportRenameError.
    // Every end except the refused name leaves the selection cleared.
    void RenameSelection(SelectionList &selection, const RenameSettings &settings);
    // Shows the failure, then clears the selection, refreshes the browser,
    // focuses the new-name field and restores the pointer.
    void ReportRenameError(int number, const QString &description);

private:
    // The renames of a run, and the entries left out of it.
    struct RunSteps
    {
        QList<RenameStep> steps;
        QList<int> leftOut;
    };
    enum class ConflictChoice { SafeOrder, Skip, Cancel };

    // The steps of RenameSelection, in its order. Each one that asks the
    // user says false when the run stops there.
    void deriveOldPaths(SelectionList &selection);
    // No plan: the run failed and was reported.
    std::optional<NamePlan> numberEntries(SelectionList &selection, const RenameSettings &settings);
    bool chooseSteps(const SelectionList &selection, const NamePlan &plan, RunSteps &run);
    ConflictChoice askAboutConflicts(const SelectionList &selection, const NamePlan &plan,
                                     const BatchCheck &check);
    bool journalSteps(const SelectionList &selection, const QList<RenameStep> &steps, bool &journaled);
    Result<void> renameSteps(SelectionList &selection, const NamePlan &plan, const QList<RenameStep> &steps,
                             bool journaled);
    // After a failure: an entry set aside goes back to its old name, else on to its new one.
    void takeBackAside(const SelectionEntry &e, const QString &asideName, int asideStep, const QString &newName,
                       bool journaled);

    RenameHost &m_host;
    MessageBoxes &m_boxes;
    FileRenamer &m_renamer;
    DirectoryProbe *m_probe = nullptr;
    RenameJournal *m_journal = nullptr;
};

} // namespace qm
