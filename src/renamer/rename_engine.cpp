#include "renamer/rename_engine.h"

#include "renamer/directory_probe.h"
#include "renamer/file_renamer.h"
#include "renamer/rename_journal.h"
#include "renamer/rename_plan.h"

#include <QStringBuilder>

#include <optional>

namespace qm {

namespace {

// Keeps the renamer's batch open for the lifetime of the guard.
class RenameBatch
{
public:
    explicit RenameBatch(FileRenamer &renamer) : m_renamer(renamer) { m_renamer.beginBatch(); }
    ~RenameBatch() { m_renamer.endBatch(); }
    RenameBatch(const RenameBatch &) = delete;
    RenameBatch &operator=(const RenameBatch &) = delete;

private:
    FileRenamer &m_renamer;
};

// The entry's fields OldPath and NewPath: the directory and the name joined
// with one separator, however the directory ends.
QString pathOf(const SelectionEntry &e, const QString &leaf)
{
    return e.Directory % QLatin1Char('/') % leaf;
}

NamedEntry namedEntry(const SelectionList &selection, const NamePlan &plan, const BatchCheck &check, int i)
{
    const SelectionEntry &e = selection.at(i);
    return NamedEntry{e.Directory, e.FileName, plan.newNames.at(i), check.problem.at(i)};
}

QList<NamedEntry> namedEntries(const SelectionList &selection, const NamePlan &plan, const BatchCheck &check,
                               const QList<int> &entries)
{
    QList<NamedEntry> out;
    out.reserve(entries.size());
    for (const int i : entries)
        out.append(namedEntry(selection, plan, check, i));
    return out;
}

} // namespace

RenameEngine::RenameEngine(RenameHost &host, RenameQuestions &questions, FileRenamer &renamer, DirectoryProbe *probe,
                           RenameJournal *journal, DateTakenCache *dates)
    : m_host(host), m_questions(questions), m_renamer(renamer), m_probe(probe), m_journal(journal), m_dates(dates)
{
}

RenameOutcome RenameEngine::RenameSelection(SelectionList &selection, const RenameSettings &settings)
{
    using End = RenameOutcome::End;
    // Only the empty text is refused; blanks are a name like any other. A
    // name template needs no new name.
    if (settings.NewName.isEmpty() && !settings.Recipe) {
        m_questions.newNameMissing();
        m_host.focusNewNameField();
        return {End::Refused};
    }

    deriveOldPaths(selection);

    const std::optional<NamePlan> plan = numberEntries(selection, settings);
    if (!plan)
        return {End::Failed};

    if (!m_questions.confirmRun(selection.size())) {
        m_host.ClearSelection();
        return {End::Cancelled};
    }

    RunSteps run;
    bool journaled = false;
    if (!chooseSteps(selection, *plan, run) || !journalSteps(selection, run.steps, journaled)) {
        m_host.ClearSelection();
        return {End::Cancelled};
    }

    m_host.setWaitPointer();
    int renamed = 0;
    const int leftOut = int(run.leftOut.size());
    if (const Result<void> done = renameSteps(selection, *plan, run.steps, journaled, renamed); !done) {
        ReportRenameError(done.error().number, done.error().text());
        return {End::Failed, renamed, leftOut};
    }
    m_host.restorePointer();

    m_questions.runCompleted(RunCompleted{renamed, std::move(run.leftOut)});
    m_host.refreshFileBrowser();
    m_host.ClearSelection();
    return {End::Completed, renamed, leftOut};
}

void RenameEngine::deriveOldPaths(SelectionList &selection)
{
    m_host.setWaitPointer();
    for (int i = 0; i < selection.size(); ++i) {
        SelectionEntry &e = selection.entry(i);
        e.OldPath = pathOf(e, e.FileName);
    }
    m_host.restorePointer();
}

std::optional<NamePlan> RenameEngine::numberEntries(SelectionList &selection, const RenameSettings &settings)
{
    m_host.setWaitPointer();
    EntryFacts facts;
    if (m_probe)
        readEntryFacts(facts, *m_probe, m_dates, selection, factsNeeded(settings));
    Result<NamePlan> planned = planNewNames(selection, splitNames(selection), settings,
                                            numberingOrderOf(selection, settings.Order, facts), facts);
    if (!planned) {
        // The failure path restores the pointer itself.
        ReportRenameError(planned.error().number, planned.error().text());
        return std::nullopt;
    }
    NamePlan plan = std::move(planned).value();
    for (int i = 0; i < selection.size(); ++i) {
        SelectionEntry &e = selection.entry(i);
        e.NameHead = plan.heads.at(i);
        e.NameTail = plan.tails.at(i);
        e.IndexText = plan.indexTexts.at(i);
    }
    m_host.restorePointer();
    return plan;
}

bool RenameEngine::chooseSteps(const SelectionList &selection, const NamePlan &plan, RunSteps &run)
{
    // Without a conflict, every entry in numbering order, as ever.
    if (m_probe) {
        m_host.setWaitPointer();
        const DirectoryNames names = readDirectoryNames(*m_probe, selection);
        // Where a directory ignores case, the file system says which new
        // names are taken there.
        const BatchCheck check = checkBatch(selection, plan, names, [this](const QString &directory, const QString &leaf) {
            return m_probe->holds(directory, leaf);
        });
        m_host.restorePointer();
        if (!check.conflicts.isEmpty()) {
            const ConflictsFound found{selection.size(), namedEntries(selection, plan, check, check.conflicts),
                                       check.problemCount};
            switch (m_questions.chooseForConflicts(found)) {
            case ConflictChoice::Cancel:
                return false;
            case ConflictChoice::SafeOrder:
                run.steps = safeOrderSteps(selection, plan, check, names);
                for (const int i : plan.order) {
                    if (check.problem.at(i) != RowProblem::None)
                        run.leftOut.append(namedEntry(selection, plan, check, i));
                }
                break;
            case ConflictChoice::Skip:
                run.steps = stepsSkippingConflicts(selection, plan, check);
                run.leftOut = found.conflicts;
                break;
            }
        }
    }
    if (run.steps.isEmpty() && run.leftOut.isEmpty()) {
        run.steps.reserve(selection.size());
        for (const int i : plan.order)
            run.steps.append(RenameStep{i, selection.at(i).FileName, plan.newNames.at(i)});
    }
    return true;
}

bool RenameEngine::journalSteps(const SelectionList &selection, const QList<RenameStep> &steps, bool &journaled)
{
    // A run that renames nothing leaves the last batch as it was.
    if (!m_journal || steps.isEmpty())
        return true;
    QList<JournalStep> planned;
    planned.reserve(steps.size());
    for (const RenameStep &step : steps)
        planned.append(JournalStep{selection.at(step.entry).Directory, step.from, step.to});
    m_host.setWaitPointer();
    const Result<void> begun = m_journal->begin(planned);
    journaled = begun.has_value();
    m_host.restorePointer();
    return journaled || m_questions.renameWithoutJournal(begun.error());
}

Result<void> RenameEngine::renameSteps(SelectionList &selection, const NamePlan &plan, const QList<RenameStep> &steps,
                                       bool journaled, int &renamed)
{
    Result<void> done;
    const RenameBatch batch(m_renamer);
    // Where a cycle put an entry aside, a failure must not leave it
    // under the temporary name.
    int asideEntry = -1;
    qsizetype asideStep = -1;
    QString asideName;
    for (qsizetype k = 0; k < steps.size(); ++k) {
        const RenameStep &step = steps.at(k);
        SelectionEntry &e = selection.entry(step.entry);
        const QString &newName = plan.newNames.at(step.entry);
        e.NewPath = pathOf(e, newName);
        if (journaled)
            m_journal->started(int(k));
        done = m_renamer.rename(e.Directory, step.from, step.to);
        if (!done)
            break;
        if (journaled)
            m_journal->done(int(k));
        if (step.to != newName) {
            asideEntry = step.entry;
            asideStep = k;
            asideName = step.to;
        } else {
            ++renamed;
            if (step.entry == asideEntry)
                asideEntry = -1;
        }
    }
    if (!done && asideEntry >= 0
        && takeBackAside(selection.at(asideEntry), asideName, int(asideStep), plan.newNames.at(asideEntry), journaled))
        ++renamed;
    if (journaled)
        m_journal->finish();
    return done;
}

bool RenameEngine::takeBackAside(const SelectionEntry &e, const QString &asideName, int asideStep,
                                 const QString &newName, bool journaled)
{
    if (m_renamer.rename(e.Directory, asideName, e.FileName)) {
        // Back where it was: the step aside is as if never made.
        if (journaled)
            m_journal->reverted(asideStep);
        return false;
    }
    return m_renamer.rename(e.Directory, asideName, newName).has_value();
}

void RenameEngine::ReportRenameError(int number, const QString &description)
{
    m_questions.runFailed(number, description);
    m_host.ClearSelection();
    m_host.refreshFileBrowser();
    m_host.focusNewNameField();
    m_host.restorePointer();
}

} // namespace qm
