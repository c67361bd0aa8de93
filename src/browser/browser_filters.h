#pragma once
// Turns a window's filter table into menu items and carries a command out on
// the window's browser.

#include "browser/browser_filter_command.h"

#include <QList>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;

namespace qm {

class FileListBox;

// Adds one item per command (objectName, caption from the string table,
// shortcut) and the named separators; triggered calls onCommand.
QList<QAction *> addFilterCommands(QMenu *menu, const FilterTable &table,
                                   const std::function<void(const FilterCommand &)> &onCommand);

// Writes the pattern into the field (whose change handler refills the list;
// the same text changes nothing), then highlights as the command says.
void runFilterCommand(const FilterCommand &command, QLineEdit *patternField, FileListBox *files);

} // namespace qm
