#pragma once
// Twips and the primary screen's pixels: what the layouts and the window
// placement both convert by.

namespace qm {

// Twips per pixel of the primary screen (15 at 96 DPI).
double screenTwipsPerPixelX();
double screenTwipsPerPixelY();

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

} // namespace qm
