#pragma once
// Which of the three supported screen sizes the desktop work area is, and
// whether the system uses small or large fonts.

#include "shell/display.h"

#include <QString>
#include <optional>

namespace qm {

// The resolution text ("640x480", "800x600", "1024x768") of the largest
// design size whose work area (the screen less a 28-pixel task bar) fits in
// the given one, in twips; empty when even 640 x 452 pixels do not fit.
QString resolutionText(float widthTwips, float heightTwips);

// The display class of a resolution text ("640x480", "800x600", "1024x768");
// None for anything else.
DisplayClass displayClassForResolution(const QString &resolution);

// "Small" or "Large": a system font higher than 16 pixels is large. An
// unknown height (no desktop to ask) counts as small.
QString fontResClass(std::optional<int> fontHeightPixels);

// The system font height of this platform: 16 pixels at 96 DPI, scaled by the
// logical DPI.
int systemFontHeightForDpi(double logicalDpi);

} // namespace qm
