#include "shell/layout_table.h"

namespace qm {

namespace {
const LayoutChange *changeFor(const ControlLayout &control, DisplayClass displayClass)
{
    switch (displayClass) {
    case DisplayClass::Screen640: return &control.at640;
    case DisplayClass::Screen800: return &control.at800;
    case DisplayClass::Screen1024: return &control.at1024;
    case DisplayClass::None: break;
    }
    return nullptr;
}
} // namespace

TwipsRect resolve(const ControlLayout &control, DisplayClass displayClass)
{
    TwipsRect r = control.design;
    if (const LayoutChange *c = changeFor(control, displayClass)) {
        r.left = c->left.value_or(r.left);
        r.top = c->top.value_or(r.top);
        r.width = c->width.value_or(r.width);
        r.height = c->height.value_or(r.height);
    }
    return r;
}

std::optional<bool> resolveVisible(const ControlLayout &control, DisplayClass displayClass)
{
    switch (displayClass) {
    case DisplayClass::Screen640: return control.visible640;
    case DisplayClass::Screen800: return control.visible800;
    case DisplayClass::Screen1024: return control.visible1024;
    case DisplayClass::None: break;
    }
    return std::nullopt;
}

} // namespace qm
