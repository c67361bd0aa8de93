#include "shell/layout_table.h"

namespace qm {

namespace {
const LayoutChange *changeFor(const ControlLayout &control, const QString &displayClass)
{
    if (displayClass == QLatin1String("640")) return &control.c640;
    if (displayClass == QLatin1String("800")) return &control.c800;
    if (displayClass == QLatin1String("1024")) return &control.c1024;
    return nullptr;
}
} // namespace

TwipsRect resolve(const ControlLayout &control, const QString &displayClass)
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

std::optional<bool> resolveVisible(const ControlLayout &control, const QString &displayClass)
{
    if (displayClass == QLatin1String("640")) return control.visible640;
    if (displayClass == QLatin1String("800")) return control.visible800;
    if (displayClass == QLatin1String("1024")) return control.visible1024;
    return std::nullopt;
}

} // namespace qm
