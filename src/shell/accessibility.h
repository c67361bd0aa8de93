#pragma once
// What assistive tools (screen readers) are told about controls and windows
// where Qt's own guess from the class would mislead them: a button drawn as
// a frame is no button, a line is a separator, a control that only holds
// the focus for a moment is nothing to read out, and a window made of a
// plain widget is a window or a dialog, not a filler.

#include <QAccessible>
#include <QFrame>
#include <QPushButton>

namespace qm {

// A button that is decoration only: no Tab stop, and to assistive tools a
// plain area without a name, not a control that can be pressed.
class DecorativeButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DecorativeButton(QWidget *parent = nullptr) : DecorativeButton(QString(), parent) {}
    DecorativeButton(const QString &text, QWidget *parent);
};

// A line drawn between parts of a window: a separator without a name (Qt
// would read it as a frame, named after the group box it stands in).
class SeparatorLine : public QFrame
{
    Q_OBJECT
public:
    explicit SeparatorLine(QWidget *parent = nullptr);
};

// A button the user never sees (another control covers it) that takes the
// focus for a moment while the program works: no Tab stop, and to assistive
// tools invisible and without a name, so nothing is read out for it.
class FocusHolder : public QPushButton
{
    Q_OBJECT
public:
    explicit FocusHolder(QWidget *parent = nullptr) : FocusHolder(QString(), parent) {}
    FocusHolder(const QString &text, QWidget *parent);
};

// The role assistive tools are given for a window or a container that is a
// plain widget or frame (Qt reads the first as a filler, the second as a
// frame): QAccessible::Dialog or Window, QAccessible::Client for a container.
// Set before the widget is first shown.
void setAccessibleRole(QWidget *plain, QAccessible::Role role);

} // namespace qm
