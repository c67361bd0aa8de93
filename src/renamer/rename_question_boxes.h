#pragma once
// The rename engine's questions answered with message boxes, as the rename
// window asks them: "Rename the selected file(s)?", the conflicts with their
// three buttons, "Renaiming Complete" and the "Error Number = " message.

#include "renamer/rename_questions.h"
#include "shell/message_boxes.h"

namespace qm {

// Why an entry cannot be renamed, as the preview and the question say it.
QString problemText(RowProblem problem);

class RenameQuestionBoxes : public RenameQuestions
{
public:
    // executableName titles the message about a missing name.
    RenameQuestionBoxes(MessageBoxes &boxes, QString executableName);

    void newNameMissing() override;
    bool confirmRun(int entries) override;
    ConflictChoice chooseForConflicts(const ConflictsFound &found) override;
    bool renameWithoutJournal(const Failure &why) override;
    void runCompleted(const RunCompleted &run) override;
    void runFailed(int number, const QString &description) override;

private:
    MessageBoxes &m_boxes;
    QString m_executableName;
};

} // namespace qm
