#include "renamer/rename_engine.h"

#include "renamer/directory_probe.h"
#include "renamer/file_renamer.h"
#include "renamer/rename_journal.h"
#include "renamer/rename_plan.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/error_numbers.h"

#include <QStringBuilder>

#include <algorithm>
#include <optional>

namespace qm {

namespace {

// Every fixed text the engine shows, in one place.
namespace text {
const QString confirmQuestion = QStringLiteral("Rename the selected file(s)?");
const QString confirmTitle = QStringLiteral("Rename?");
const QString completeMessage = QStringLiteral("Renaiming Complete");
const QString completeTitle = QStringLiteral("Stop");
const QString errorTitlePrefix = QStringLiteral("Error ");
const QString errorNumberPrefix = QStringLiteral("Error Number = ");
const QString errorDescriptionPrefix = QStringLiteral("Error description = ");
} // namespace text

const QChar kSeparator = QLatin1Char('/');
const QChar kLineBreak = QChar(13);
constexpr int kNamedInQuestion = 5;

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

QString pathOf(const SelectionEntry &e, const QString &leaf)
{
    return e.Directory % kSeparator % leaf;
}

// "old -> new: why" for the first entries of list, and how many more.
QString namedEntries(const SelectionList &selection, const NamePlan &plan, const BatchCheck *check,
                     const QList<int> &list)
{
    QString out;
    const int named = std::min<int>(kNamedInQuestion, int(list.size()));
    for (int k = 0; k < named; ++k) {
        const int i = list.at(k);
        out += selection.at(i).FileName % QStringLiteral(" \u2192 ") % plan.newNames.at(i);
        if (check) {
            const RowProblem problem = check->problem.at(i);
            out += QStringLiteral(": ")
                 % (problem == RowProblem::None ? str(sid::WaitsForLaterEntry) : problemText(problem));
        }
        out += kLineBreak;
    }
    if (list.size() > named)
        out += str(sid::AndMore).arg(list.size() - named) % kLineBreak;
    return out;
}

} // namespace

QString problemText(RowProblem problem)
{
    switch (problem) {
    case RowProblem::None: return QString();
    case RowProblem::SameNewName: return str(sid::ProblemSameNewName);
    case RowProblem::NameExists: return str(sid::ProblemNameExists);
    case RowProblem::InvalidName: return str(sid::ProblemInvalidName);
    case RowProblem::NameTooLong: return str(sid::ProblemNameTooLong);
    }
    return QString();
}

RenameEngine::RenameEngine(RenameHost &host, MessageBoxes &boxes, FileRenamer &renamer)
    : m_host(host), m_boxes(boxes), m_renamer(renamer)
{
}

RenameEngine::RenameEngine(RenameHost &host, MessageBoxes &boxes, FileRenamer &renamer, DirectoryProbe *probe,
                           RenameJournal *journal)
    : m_host(host), m_boxes(boxes), m_renamer(renamer), m_probe(probe), m_journal(journal)
{
}

RenameEngine::ConflictChoice RenameEngine::askAboutConflicts(const SelectionList &selection, const NamePlan &plan,
                                                             const BatchCheck &check)
{
    QString question = str(sid::ConflictsHeading, {check.conflicts.size(), selection.size()}) % kLineBreak
                     % namedEntries(selection, plan, &check, check.conflicts);
    if (check.problemCount > 0)
        question += str(sid::ConflictsInAnyOrder, {check.problemCount}) % kLineBreak;
    question += kLineBreak % str(sid::ConflictsQuestion);
    const int answer = m_boxes.choose(question, {str(sid::SafeOrder), str(sid::SkipConflicts), str(sid::Cancel)},
                                      MsgIcon::Question, str(sid::ConflictsTitle));
    switch (answer) {
    case 0: return ConflictChoice::SafeOrder;
    case 1: return ConflictChoice::Skip;
    default: return ConflictChoice::Cancel;
    }
}

void RenameEngine::RenameSelection(SelectionList &selection, const RenameSettings &settings)
{
    // Only the empty text is refused; blanks are a name like any other.
    if (settings.NewName.isEmpty()) {
        m_boxes.show(str(sid::EnterNewNameMessage), MsgButtons::Ok, MsgIcon::Information,
                     m_host.executableName());
        m_host.focusNewNameField();
        return;
    }

    deriveOldPaths(selection);

    const std::optional<NamePlan> plan = numberEntries(selection, settings);
    if (!plan)
        return;

    if (m_boxes.show(text::confirmQuestion, MsgButtons::OkCancel, MsgIcon::Question,
                     text::confirmTitle) != MsgAnswer::Ok) {
        m_host.ClearSelection();
        return;
    }

    RunSteps run;
    if (!chooseSteps(selection, *plan, run)) {
        m_host.ClearSelection();
        return;
    }

    bool journaled = false;
    if (!journalSteps(selection, run.steps, journaled)) {
        m_host.ClearSelection();
        return;
    }

    m_host.setWaitPointer();
    if (const std::optional<Failure> failure = renameSteps(selection, *plan, run.steps, journaled)) {
        ReportRenameError(failure->number, failure->text());
        return;
    }
    m_host.restorePointer();

    m_boxes.show(text::completeMessage, MsgButtons::Ok, MsgIcon::Information, text::completeTitle);
    if (!run.leftOut.isEmpty()) {
        m_boxes.show(str(sid::KeptTheirNames, {run.leftOut.size()}) % kLineBreak
                         % namedEntries(selection, *plan, nullptr, run.leftOut),
                     MsgButtons::Ok, MsgIcon::Information, str(sid::ConflictsTitle));
    }
    m_host.refreshFileBrowser();
    m_host.ClearSelection();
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
    const bool needsFacts = m_probe && (settings.Order == NumberingOrder::ByModified
                                        || settings.Order == NumberingOrder::BySize);
    NamePlan plan = planNewNames(
        selection, settings,
        numberingOrder(selection, settings.Order, needsFacts ? readFacts(*m_probe, selection) : QList<FileFacts>()));
    if (plan.failure) {
        // The failure path restores the pointer itself.
        ReportRenameError(plan.failure->number, plan.failure->text());
        return std::nullopt;
    }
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
        const BatchCheck check = checkBatch(selection, plan, names);
        m_host.restorePointer();
        if (!check.conflicts.isEmpty()) {
            switch (askAboutConflicts(selection, plan, check)) {
            case ConflictChoice::Cancel:
                return false;
            case ConflictChoice::SafeOrder:
                run.steps = safeOrderSteps(selection, plan, check, names);
                for (const int i : plan.order) {
                    if (check.problem.at(i) != RowProblem::None)
                        run.leftOut.append(i);
                }
                break;
            case ConflictChoice::Skip:
                run.steps = stepsSkippingConflicts(selection, plan, check);
                run.leftOut = check.conflicts;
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
    return journaled
        || m_boxes.show(str(sid::JournalNotWritten).arg(begun.error().text()) % kLineBreak
                            % str(sid::RenameAnyway),
                        MsgButtons::OkCancel, MsgIcon::Exclamation, text::confirmTitle) == MsgAnswer::Ok;
}

std::optional<Failure> RenameEngine::renameSteps(SelectionList &selection, const NamePlan &plan,
                                                 const QList<RenameStep> &steps, bool journaled)
{
    std::optional<Failure> failure;
    const RenameBatch batch(m_renamer);
    // Where a cycle put an entry aside, a failure must not leave it
    // under the temporary name.
    int asideEntry = -1;
    qsizetype asideStep = -1;
    QString asideName;
    for (qsizetype k = 0; k < steps.size() && !failure; ++k) {
        const RenameStep &step = steps.at(k);
        SelectionEntry &e = selection.entry(step.entry);
        e.NewPath = pathOf(e, plan.newNames.at(step.entry));
        if (journaled)
            m_journal->started(int(k));
        failure = m_renamer.rename(pathOf(e, step.from), pathOf(e, step.to));
        if (failure)
            break;
        if (journaled)
            m_journal->done(int(k));
        if (step.to != plan.newNames.at(step.entry)) {
            asideEntry = step.entry;
            asideStep = k;
            asideName = step.to;
        } else if (step.entry == asideEntry) {
            asideEntry = -1;
        }
    }
    if (failure && asideEntry >= 0)
        takeBackAside(selection.at(asideEntry), asideName, int(asideStep), journaled);
    if (journaled)
        m_journal->finish();
    return failure;
}

void RenameEngine::takeBackAside(const SelectionEntry &e, const QString &asideName, int asideStep, bool journaled)
{
    if (!m_renamer.rename(pathOf(e, asideName), e.OldPath)) {
        // Back where it was: the step aside is as if never made.
        if (journaled)
            m_journal->reverted(asideStep);
    } else {
        m_renamer.rename(pathOf(e, asideName), e.NewPath);
    }
}

void RenameEngine::ReportRenameError(int number, const QString &description)
{
    const QString numberText = QString::number(number);
    const QString message = number == err::FileExists
        ? QString(text::errorTitlePrefix % numberText % kLineBreak % str(sid::FileExists))
        : QString(text::errorNumberPrefix % numberText % kLineBreak % text::errorDescriptionPrefix
                  % description);
    m_boxes.show(message, MsgButtons::Ok, MsgIcon::Critical, text::errorTitlePrefix % numberText);
    m_host.ClearSelection();
    m_host.refreshFileBrowser();
    m_host.focusNewNameField();
    m_host.restorePointer();
}

} // namespace qm
