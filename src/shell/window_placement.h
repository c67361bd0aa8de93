#pragma once
// Placing the small windows: centred on the primary screen by the twips rule
// of display.h, optionally raised by some twips.

#include <QPoint>
#include <QSize>

class QWidget;

namespace qm {

// The primary screen's full size in twips.
QSizeF screenSizeTwips();

// Moves window so that a window of windowTwips sits centred on the primary
// screen, raised by raiseTwips and moved right by rightTwips. Returns the
// top-left corner in twips.
QPoint placeCentred(QWidget *window, const QSize &windowTwips, int raiseTwips = 0, int rightTwips = 0);

// Gives window the fixed client size of windowTwips.
void setClientSizeTwips(QWidget *window, const QSize &windowTwips);

} // namespace qm
