/*
 * Puts the rename engine's questions and reports into message boxes and turns the button pressed
 * into the typed answer that goes back. Texts are joined from fixed strings, string table entries
 * and the names passed in. The lists of entries in the conflicts question and in the report after
 * a run both come from namedEntries, which takes an entry's reason from problemText. Nothing is
 * kept between calls but the box port and the executable's name.
 */
#include "renamer/rename_question_boxes.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/error_numbers.h"

#include <QStringBuilder>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// Every fixed text the boxes show, in one place.
namespace text {
const QString confirmQuestion = QStringLiteral("Rename the selected file(s)?");
const QString confirmTitle = QStringLiteral("Rename?");
const QString completeMessage = QStringLiteral("Renaiming Complete");
const QString completeTitle = QStringLiteral("Stop");
const QString errorTitlePrefix = QStringLiteral("Error ");
const QString errorNumberPrefix = QStringLiteral("Error Number = ");
const QString errorDescriptionPrefix = QStringLiteral("Error description = ");
} // namespace text

const QChar kLineBreak = QChar(13);
constexpr int kNamedInQuestion = 5;

enum class Why { Said, Unsaid };

// "old -> new" (": why" too) for the first entries, and how many more.
QString namedEntries(const QList<NamedEntry> &entries, Why why)
{
    QString out;
    // With 7 entries, five get a line each and a last line counts the other 2; with 5 or fewer
    // that last line is left out, and an empty list gives empty text.
    const int named = std::min<int>(kNamedInQuestion, int(entries.size()));
    for (int k = 0; k < named; ++k) {
        const NamedEntry &e = entries.at(k);
        out += e.name % QStringLiteral(" \u2192 ") % e.newName;
        if (why == Why::Said) {
            // None still needs a reason here: such an entry has no problem of its own but waits
            // for one renamed later, and problemText would return an empty string for it.
            out += QStringLiteral(": ")
                 % (e.problem == RowProblem::None ? str(sid::WaitsForLaterEntry) : problemText(e.problem));
        }
        out += kLineBreak;
    }
    if (entries.size() > named)
        out += str(sid::AndMore).arg(entries.size() - named) % kLineBreak;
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
    // Reached only by a value outside the enumerators; without a default label above, a compiler
    // can warn when a new enumerator has no case.
    return QString();
}

RenameQuestionBoxes::RenameQuestionBoxes(MessageBoxes &boxes, QString executableName)
    : m_boxes(boxes), m_executableName(std::move(executableName))
{
}

void RenameQuestionBoxes::newNameMissing()
{
    m_boxes.show(str(sid::EnterNewNameMessage), MsgButtons::Ok, MsgIcon::Information, m_executableName);
}

bool RenameQuestionBoxes::confirmRun(int)
{
    // The question names no number: it is asked as it always was.
    return m_boxes.show(text::confirmQuestion, MsgButtons::OkCancel, MsgIcon::Question, text::confirmTitle)
        == MsgAnswer::Ok;
}

ConflictChoice RenameQuestionBoxes::chooseForConflicts(const ConflictsFound &found)
{
    QString question = str(sid::ConflictsHeading, {found.conflicts.size(), found.entries}) % kLineBreak
                     % namedEntries(found.conflicts, Why::Said);
    if (found.problemCount > 0)
        question += str(sid::ConflictsInAnyOrder, {found.problemCount}) % kLineBreak;
    // The text so far ends with a line break, so this one leaves an empty line before the closing
    // question.
    question += kLineBreak % str(sid::ConflictsQuestion);
    // Esc and the close box are the last button: Cancel.
    switch (m_boxes.choose(question, {str(sid::SafeOrder), str(sid::SkipConflicts), str(sid::Cancel)},
                           MsgIcon::Question, str(sid::ConflictsTitle))) {
    // The case numbers are positions in the button list above, so both must change together;
    // whatever is neither 0 nor 1 counts as Cancel.
    case 0: return ConflictChoice::SafeOrder;
    case 1: return ConflictChoice::Skip;
    default: return ConflictChoice::Cancel;
    }
}

bool RenameQuestionBoxes::renameWithoutJournal(const Failure &why)
{
    return m_boxes.show(str(sid::JournalNotWritten).arg(why.text()) % kLineBreak % str(sid::RenameAnyway),
                        MsgButtons::OkCancel, MsgIcon::Exclamation, text::confirmTitle)
        == MsgAnswer::Ok;
}

void RenameQuestionBoxes::runCompleted(const RunCompleted &run)
{
    m_boxes.show(text::completeMessage, MsgButtons::Ok, MsgIcon::Information, text::completeTitle);
    if (!run.leftOut.isEmpty()) {
        m_boxes.show(str(sid::KeptTheirNames, {run.leftOut.size()}) % kLineBreak
                         % namedEntries(run.leftOut, Why::Unsaid),
                     MsgButtons::Ok, MsgIcon::Information, str(sid::ConflictsTitle));
    }
}

void RenameQuestionBoxes::runFailed(int number, const QString &description)
{
    const QString numberText = QString::number(number);
    // Both arms are made a QString because the two concatenations have different builder types,
    // which the conditional could not bring together. For an existing file a text from the string
    // table takes the place of the description.
    const QString message = number == err::FileExists
        ? QString(text::errorTitlePrefix % numberText % kLineBreak % str(sid::FileExists))
        : QString(text::errorNumberPrefix % numberText % kLineBreak % text::errorDescriptionPrefix % description);
    m_boxes.show(message, MsgButtons::Ok, MsgIcon::Critical, text::errorTitlePrefix % numberText);
}

} // namespace qm
