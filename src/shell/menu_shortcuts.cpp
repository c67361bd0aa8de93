#include "shell/menu_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace qm {

namespace {

bool holdsKey(const QList<QAction *> &actions, const QKeySequence &pressed)
{
    for (const QAction *action : actions) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        if (const QMenu *menu = action->menu()) {
            if (holdsKey(menu->actions(), pressed))
                return true;
            continue;
        }
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut == pressed)
                return true;
        }
    }
    return false;
}

} // namespace

bool menuHoldsKey(const QMainWindow *window, const QKeyEvent *event)
{
    // Only the menu bar of a window that has one: creating one here would
    // add a bar to a window that shows none.
    const QMenuBar *bar = window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return false;
    // The keypad's Del and Enter are the same keys to the user.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(event->key())));
    return holdsKey(bar->actions(), pressed);
}

MenuShortcutPriority::MenuShortcutPriority(QMainWindow *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool MenuShortcutPriority::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Dialogs and popups opened from the window are windows of their own and
    // keep their keys.
    if (!widget || widget->window() != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!menuHoldsKey(m_window, key))
        return false;
    // Not accepted: the control does not claim the key, the menu command runs.
    key->ignore();
    return true;
}

void giveMenuKeysPriority(QMainWindow *window)
{
    new MenuShortcutPriority(window);
}

} // namespace qm
