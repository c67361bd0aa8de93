#include "browser/browser_filters.h"

#include "browser/browser_file_list.h"
#include "browser/filter_target.h"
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
        QAction *action = menu->addAction(menuText(command.stringId));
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
    struct Widgets : FilterTarget
    {
        QLineEdit *field;
        FileListBox *list;
        Widgets(QLineEdit *f, FileListBox *l) : field(f), list(l) {}
        QString patternText() const override { return field->text(); }
        void setPatternText(const QString &pattern) override { field->setText(pattern); }
        void highlightAll() override { list->highlightAll(); }
        void highlightRow(int row) override { list->highlightRow(row); }
    } widgets(patternField, files);
    applyFilterCommand(command, widgets);
}

} // namespace qm
