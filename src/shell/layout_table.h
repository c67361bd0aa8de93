#pragma once
// A window's layout as data: every control's design rectangle in twips and the
// values that each display class changes. resolve() is the whole rule; the
// windows layer applies the result (apply_layout.h).

#include <QList>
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
    std::optional<int> left, top, width, height;
};

struct ControlLayout
{
    QString name;          // the control's objectName
    TwipsRect design;      // relative to its container
    LayoutChange c640, c800, c1024;
    std::optional<bool> visible640, visible800, visible1024;
};

// The rectangle of a control for a display class; a class other than "640",
// "800" and "1024" keeps the design.
TwipsRect resolve(const ControlLayout &control, const QString &displayClass);
// Whether the class hides or shows the control; empty when it keeps its state.
std::optional<bool> resolveVisible(const ControlLayout &control, const QString &displayClass);

using LayoutTable = QList<ControlLayout>;

} // namespace qm
