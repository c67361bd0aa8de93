#pragma once
// Applies a layout table to a window's controls: the one place where twips
// become pixels.

#include "shell/layout_table.h"

#include <QStringList>

class QWidget;

namespace qm {

// Twips per pixel of the primary screen (15 at 96 DPI).
double screenTwipsPerPixelX();
double screenTwipsPerPixelY();

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

// Looks every control of the table up by objectName below root and gives it
// the rectangle of the display class. Returns the names it did not find.
QStringList applyLayout(QWidget *root, const LayoutTable &table, const QString &displayClass);

} // namespace qm
