#include "shell/display.h"

#include <cmath>

namespace qm {

namespace {
QString &displayClassValue()
{
    static QString value;
    return value;
}
} // namespace

QString displayClass() { return displayClassValue(); }
void setDisplayClass(const QString &value) { displayClassValue() = value; }

int centredOrigin(double screenTwips, double windowTwips)
{
    // Rounded half to even, then truncated towards zero when halved.
    const long rounded = std::lrint(screenTwips - windowTwips);
    return static_cast<int>(rounded / 2);
}

} // namespace qm
