#pragma once
// A file type command of a main window's Options/Select menu, as data: each
// window keeps its own table and the browser turns it into menu items.

#include <QList>
#include <QString>

namespace qm {

// What a filter command highlights in the file list after the pattern is set.
enum class FilterSelection { AllEntries, FirstEntry, Nothing };

struct FilterCommand
{
    QString objectName;      // the menu item's name
    int stringId = 0;        // its caption
    QString pattern;         // written into the pattern field
    QString separatorAfter;  // objectName of the separator that follows; empty for none
    FilterSelection selection = FilterSelection::AllEntries;
    QString shortcut;        // portable key text such as "Ctrl+A"; empty for none
};

using FilterTable = QList<FilterCommand>;

} // namespace qm
