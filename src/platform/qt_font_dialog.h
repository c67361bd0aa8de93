#pragma once
// The platform's font dialog, with the effects (underline, strikethrough,
// colour) the document's font command offers: Qt's own dialog, whose
// effects lack a colour, with a choice of the sixteen standard colours
// added beside underline and strikethrough.

#include "listing/list_window_port.h"

class QComboBox;
class QFontDialog;
class QWidget;

namespace qm {

class QtFontDialog : public FontDialogPort
{
public:
    // owner: the window the dialog is modal to (may be null).
    explicit QtFontDialog(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }

    std::optional<FontDialogState> choose(const FontDialogState &state, Options options) override;

    // The colour choice, named "fontColour", among the dialog's effects,
    // showing colour (a blank entry first when it is none of the sixteen).
    static QComboBox *addColourChoice(QFontDialog &dialog, std::optional<std::uint32_t> colour);

private:
    QWidget *m_owner;
};

} // namespace qm
