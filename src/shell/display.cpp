#include "shell/display.h"

#include <cmath>

namespace qm {

namespace {
DisplayClass &displayClassValue()
{
    static DisplayClass value = DisplayClass::None;
    return value;
}
} // namespace

DisplayClass displayClass() { return displayClassValue(); }
void setDisplayClass(DisplayClass value) { displayClassValue() = value; }

int centredOrigin(double screenTwips, double windowTwips)
{
    // Rounded half to even, then truncated towards zero when halved.
    const long rounded = std::lrint(screenTwips - windowTwips);
    return static_cast<int>(rounded / 2);
}

} // namespace qm
