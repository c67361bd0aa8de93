#pragma once
// A window's layout as data: its client size and every control's design
// rectangle in twips, with the values that each display class changes.
// resolve() is the whole rule; the windows layer applies the result
// (setUpWindow in apply_layout.h).
//
// Rows are written with designated initializers, naming only what differs:
//   {.name = "Dir1", .design = {180, 450, 3255, 1215}, .at1024 = {.top = 650, .height = 3115}}

#include "shell/display.h"

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

namespace qm {

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// The values one display class changes; unset ones keep the design value.
struct LayoutChange
{
    std::optional<int> left{}, top{}, width{}, height{};
};

struct ControlLayout
{
    QString name{};        // the control's objectName
    TwipsRect design{};    // relative to its container
    LayoutChange at640{}, at800{}, at1024{};
    std::optional<bool> visible640{}, visible800{}, visible1024{};
};

using LayoutTable = QList<ControlLayout>;

struct WindowLayout
{
    QString window{};      // the window's objectName, named in every fault
    QSize clientTwips{};   // fixed client size; an empty size leaves the size to the window
    LayoutTable controls{};
};

// The rectangle of a control for a display class; DisplayClass::None keeps
// the design.
TwipsRect resolve(const ControlLayout &control, DisplayClass displayClass);
// Whether the class hides or shows the control; empty when it keeps its state.
std::optional<bool> resolveVisible(const ControlLayout &control, DisplayClass displayClass);

} // namespace qm
