#pragma once
// The engine's questions answered from a script, as a caller without a
// display answers them, with every question and report recorded in order.

#include "renamer/rename_questions.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace qm::test {

class ScriptedQuestions : public RenameQuestions
{
public:
    bool confirm = true;
    ConflictChoice conflictChoice = ConflictChoice::Cancel;
    bool withoutJournal = false;

    QStringList asked;  // "missing", "confirm", "conflicts", "journal", "completed", "failed"
    int confirmedEntries = -1;
    std::optional<ConflictsFound> conflicts;
    std::optional<RunCompleted> completed;
    int failedNumber = 0;
    QString failedDescription;

    void newNameMissing() override { asked << QStringLiteral("missing"); }
    bool confirmRun(int entries) override
    {
        asked << QStringLiteral("confirm");
        confirmedEntries = entries;
        return confirm;
    }
    ConflictChoice chooseForConflicts(const ConflictsFound &found) override
    {
        asked << QStringLiteral("conflicts");
        conflicts = found;
        return conflictChoice;
    }
    bool renameWithoutJournal(const Failure &) override
    {
        asked << QStringLiteral("journal");
        return withoutJournal;
    }
    void runCompleted(const RunCompleted &run) override
    {
        asked << QStringLiteral("completed");
        completed = run;
    }
    void runFailed(int number, const QString &description) override
    {
        asked << QStringLiteral("failed");
        failedNumber = number;
        failedDescription = description;
    }
};

} // namespace qm::test
