#include "platform/qt_font_dialog.h"

#include <QColor>
#include <QFont>
#include <QFontDialog>

namespace qm {

std::optional<FontDialogState> QtFontDialog::choose(const FontDialogState &state, Options options)
{
    // Qt's dialog lists the fonts the system has, for screen and printer
    // alike, with its effects: what every option asks for anyway.
    Q_UNUSED(options);
    QFont preset;
    if (!state.name.isEmpty())
        preset.setFamily(state.name);
    if (state.size > 0)
        preset.setPointSizeF(state.size);
    preset.setBold(state.bold);
    preset.setItalic(state.italic);
    preset.setUnderline(state.underline);
    preset.setStrikeOut(state.strikethrough);

    QFontDialog dialog(preset, m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    FontDialogState out = state;
    out.name = chosen.family();
    out.size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : state.size;
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikethrough = chosen.strikeOut();
    // Qt's dialog has no colour choice: it chose none, so every run of the
    // selection keeps its colour.
    out.color.reset();
    return out;
}

} // namespace qm
