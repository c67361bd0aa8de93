#pragma once
// What assistive tools (screen readers) are told about controls that only
// look like something: a button drawn as a frame is no button to them.

#include <QPushButton>

namespace qm {

// A button that is decoration only: no Tab stop, and assistive tools see a
// border, not a control that can be pressed.
class DecorativeButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DecorativeButton(QWidget *parent = nullptr) : DecorativeButton(QString(), parent) {}
    DecorativeButton(const QString &text, QWidget *parent);
};

} // namespace qm
