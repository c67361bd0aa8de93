#pragma once
// The pattern field and the file list as a file type command sees them, and
// the one rule of every window's file type commands: write the pattern, then
// highlight as the command says.

#include "browser/browser_filter_command.h"

#include <QString>

namespace qm {

class FilterTarget
{
public:
    virtual ~FilterTarget() = default;
    virtual QString patternText() const = 0;
    // Writes the field; its change handler refilters the list.
    virtual void setPatternText(const QString &pattern) = 0;
    virtual void highlightAll() = 0;
    // Nothing when the list has no such row.
    virtual void highlightRow(int row) = 0;
};

// Writing the text the field already holds changes nothing, so the list stays
// as it is and only the highlighting happens.
void applyFilterCommand(const FilterCommand &command, FilterTarget &target);

} // namespace qm
