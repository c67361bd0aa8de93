#include "platform/qt_font_dialog.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

#include <array>

#include <algorithm>

namespace qm {

namespace {

// The sixteen colours of the classic font dialog, and their names.
struct StandardColour
{
    std::uint32_t rgb;
    int name;
};

constexpr std::array<StandardColour, 16> kColours{{
    {0x000000, sid::ColourBlack},
    {0x800000, sid::ColourMaroon},
    {0x008000, sid::ColourGreen},
    {0x808000, sid::ColourOlive},
    {0x000080, sid::ColourNavy},
    {0x800080, sid::ColourPurple},
    {0x008080, sid::ColourTeal},
    {0x808080, sid::ColourGrey},
    {0xC0C0C0, sid::ColourSilver},
    {0xFF0000, sid::ColourRed},
    {0x00FF00, sid::ColourLime},
    {0xFFFF00, sid::ColourYellow},
    {0x0000FF, sid::ColourBlue},
    {0xFF00FF, sid::ColourFuchsia},
    {0x00FFFF, sid::ColourAqua},
    {0xFFFFFF, sid::ColourWhite},
}};

QPixmap swatch(std::uint32_t rgb)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(QColor(QRgb(0xFF000000u | rgb)));
    return pixmap;
}

// The group of Qt's effects: the box that holds its check boxes.
QGroupBox *effectsOf(QFontDialog &dialog)
{
    for (QGroupBox *box : dialog.findChildren<QGroupBox *>()) {
        if (!box->findChildren<QCheckBox *>().isEmpty() && qobject_cast<QBoxLayout *>(box->layout()))
            return box;
    }
    return nullptr;
}

} // namespace

QComboBox *QtFontDialog::addColourChoice(QFontDialog &dialog, std::optional<std::uint32_t> colour)
{
    auto *choice = new QComboBox;
    choice->setObjectName(QStringLiteral("fontColour"));
    // A selection of mixed colours, or one of none of the sixteen, shows a
    // blank entry: left there, every run keeps its own.
    const auto standard = std::find_if(kColours.begin(), kColours.end(),
                                       [&](const StandardColour &c) { return colour && c.rgb == *colour; });
    if (standard == kColours.end())
        choice->addItem(QString());
    for (const StandardColour &c : kColours)
        choice->addItem(QIcon(swatch(c.rgb)), str(c.name), QVariant::fromValue(uint(c.rgb)));
    choice->setCurrentIndex(standard == kColours.end() ? 0 : int(standard - kColours.begin()));

    auto *label = new QLabel(str(sid::FontColourLabel));
    label->setObjectName(QStringLiteral("fontColourLabel"));
    label->setBuddy(choice);
    choice->setAccessibleName(label->text());
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(choice, 1);
    if (QGroupBox *effects = effectsOf(dialog)) {
        static_cast<QBoxLayout *>(effects->layout())->addLayout(row);
    } else if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        // A dialog laid out otherwise: the choice goes below the rest.
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    } else {
        dialog.layout()->addItem(row);
    }
    return choice;
}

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
    // Qt's own dialog, into which the colour choice goes.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QComboBox *colours = addColourChoice(dialog, state.color);
    const int shown = colours->currentIndex();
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
    // A colour only when the user chose another than the one shown: left as
    // it was, every run of the selection keeps its own.
    out.color.reset();
    if (colours->currentIndex() != shown && colours->currentData().isValid())
        out.color = std::uint32_t(colours->currentData().toUInt());
    return out;
}

} // namespace qm
