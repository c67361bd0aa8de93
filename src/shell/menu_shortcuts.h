#pragma once
// The menu's keys come first in a main window: a field's own use of a key
// (Ctrl+A selecting its text, Del deleting a character, Ctrl+V pasting) gives
// way when an enabled command of the window's menu bar holds that key.

#include <QKeySequence>
#include <QObject>

class QKeyEvent;
class QMainWindow;

namespace qm {

// True when an enabled, visible item of window's menu bar (submenus
// included) has the key of event as one of its shortcuts.
bool menuHoldsKey(const QMainWindow *window, const QKeyEvent *event);

// Refuses the controls of one window the keys that its menu holds, so that
// Qt runs the menu command instead. Watches the whole application (a
// control's key request may be made to any child, also ones made later) and
// is gone with the window.
class MenuShortcutPriority : public QObject
{
public:
    explicit MenuShortcutPriority(QMainWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
};

// Gives window's menu keys priority over its controls' own.
void giveMenuKeysPriority(QMainWindow *window);

} // namespace qm
