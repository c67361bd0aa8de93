#include "browser/browser_filters.h"

#include "browser/browser_file_list.h"
#include "resources/strings.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

namespace qm {

QList<QAction *> addFilterCommands(QMenu *menu, const FilterTable &table,
                                   const std::function<void(const FilterCommand &)> &onCommand)
{
    QList<QAction *> actions;
    for (const FilterCommand &command : table) {
        QAction *action = menu->addAction(str(command.stringId));
        action->setObjectName(command.objectName);
        if (!command.shortcut.isEmpty())
            action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
        QObject::connect(action, &QAction::triggered, menu, [onCommand, command] { onCommand(command); });
        actions.append(action);
        if (!command.separatorAfter.isEmpty()) {
            QAction *separator = menu->addSeparator();
            separator->setObjectName(command.separatorAfter);
        }
    }
    return actions;
}

void runFilterCommand(const FilterCommand &command, QLineEdit *patternField, FileListBox *files)
{
    // Writing the text the field already holds changes nothing, so the list
    // stays as it is and only the highlighting below happens.
    if (patternField->text() != command.pattern)
        patternField->setText(command.pattern);
    switch (command.selection) {
    case FilterSelection::AllEntries:
        files->highlightAll();
        break;
    case FilterSelection::FirstEntry:
        files->highlightRow(0);
        break;
    case FilterSelection::Nothing:
        break;
    }
}

} // namespace qm
