#pragma once
// The display class every window lays itself out for, and the twips helpers.

namespace qm {

// The screen size a window's layout was made for. None until the splash has
// decided it; windows then keep their design rectangles. The values are the
// screen widths, so that a test failure prints something readable.
enum class DisplayClass { None = 0, Screen640 = 640, Screen800 = 800, Screen1024 = 1024 };

DisplayClass displayClass();
void setDisplayClass(DisplayClass value);

// 1440 twips to the inch.
constexpr int kTwipsPerInch = 1440;
inline double twipsPerPixel(double logicalDpi) { return kTwipsPerInch / logicalDpi; }

// Centring rule shared by the small windows: the difference of screen and
// window size, rounded to whole twips, halved by integer division.
int centredOrigin(double screenTwips, double windowTwips);

} // namespace qm
