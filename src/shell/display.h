#pragma once
// The display class every window lays itself out for, and the twips helpers.

#include <QString>

namespace qm {

// "640", "800" or "1024"; empty until the splash sets it.
QString displayClass();
void setDisplayClass(const QString &value);

// 1440 twips to the inch.
constexpr int kTwipsPerInch = 1440;
inline double twipsPerPixel(double logicalDpi) { return kTwipsPerInch / logicalDpi; }

// Centring rule shared by the small windows: the difference of screen and
// window size, rounded to whole twips, halved by integer division.
int centredOrigin(double screenTwips, double windowTwips);

} // namespace qm
