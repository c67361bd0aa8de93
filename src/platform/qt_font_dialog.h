#pragma once
// The platform's font dialog, with the effects (underline, strikethrough,
// colour) the document's font command offers.

#include "listing/list_window_port.h"

class QWidget;

namespace qm {

class QtFontDialog : public FontDialogPort
{
public:
    // owner: the window the dialog is modal to (may be null).
    explicit QtFontDialog(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }

    std::optional<FontDialogState> choose(const FontDialogState &state, Options options) override;

private:
    QWidget *m_owner;
};

} // namespace qm
