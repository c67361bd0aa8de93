#include "renamer/command_states.h"

namespace qm {

CommandStates commandStatesAfter(SelectionCommand command, CommandStates before, qsizetype entriesBefore,
                                 qsizetype entriesAfter)
{
    switch (command) {
    case SelectionCommand::Load:
        // RENAME may be pressed on an empty list: the run still asks first.
        return {.rename = true, .clearList = false, .newList = false};
    case SelectionCommand::Select:
        return {.rename = entriesAfter > entriesBefore || before.rename, .clearList = true, .newList = true};
    case SelectionCommand::Unselect: {
        if (entriesBefore == 0)
            return before;
        const bool any = entriesAfter > 0;
        return {.rename = any, .clearList = any, .newList = any};
    }
    case SelectionCommand::Clear:
        return {.rename = false, .clearList = false, .newList = false};
    }
    Q_UNREACHABLE();
    return before;
}

} // namespace qm
