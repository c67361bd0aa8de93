#pragma once
// The list window's file type commands of its Select menu, in menu order.
// Radical Select and its separator stand before them and are not filters.

#include "browser/browser_filter_command.h"

#include <QList>

namespace qm {

struct ListFilterCommand
{
    FilterCommand command;
    // The command state refresh runs after the selection (in list view).
    bool refreshAfter = false;
    // A step that fails is passed over and the next one runs.
    bool ignoreErrors = false;
};

using ListFilterTable = QList<ListFilterCommand>;

const ListFilterTable &listWindowFilters();
// The same commands as the browser's table, for building the menu.
FilterTable listWindowFilterCommands();

} // namespace qm
