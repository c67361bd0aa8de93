#include "browser/filter_target.h"

namespace qm {

void applyFilterCommand(const FilterCommand &command, FilterTarget &target)
{
    if (target.patternText() != command.pattern)
        target.setPatternText(command.pattern);
    switch (command.selection) {
    case FilterSelection::AllEntries:
        target.highlightAll();
        break;
    case FilterSelection::FirstEntry:
        target.highlightRow(0);
        break;
    case FilterSelection::Nothing:
        break;
    }
}

} // namespace qm
