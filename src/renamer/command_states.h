#pragma once
// The enabled states of the three commands that follow the selection list:
// RENAME (Command3), "Clear the list" (Command4) and the menu item "New"
// (clear). One rule says what each selection command leaves them at; the
// window only shows the result.

#include <QtGlobal>

namespace qm {

struct CommandStates
{
    bool rename = true;
    bool clearList = false;
    bool newList = false;

    friend bool operator==(const CommandStates &, const CommandStates &) = default;
};

enum class SelectionCommand {
    Load,      // the window opens
    Select,    // SELECT, or a double click in the file list
    Unselect,  // UNSELECT
    Clear,     // ClearSelection: "Clear the list", "New", or the end of a rename run
};

// The states after command, from the states before it and the number of
// entries in the selection list before and after it.
// SELECT enables "Clear the list" and "New" even when it adds nothing, and
// leaves RENAME as it was then; UNSELECT on an empty list changes nothing.
CommandStates commandStatesAfter(SelectionCommand command, CommandStates before, qsizetype entriesBefore,
                                 qsizetype entriesAfter);

} // namespace qm
