#pragma once
// Applies a layout table to a window's controls: the one place where twips
// become pixels.

#include "shell/layout_table.h"

#include <QStringList>

class QAbstractButton;
class QFont;
class QPushButton;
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

// The small sans-serif face the design rectangles were made for; windows
// whose controls must fit those rectangles use it.
QFont designFont();

// Buttons keep their designed size: a caption wider than its button (larger
// fonts, longer translations) gets a smaller font, down to 6 points, instead
// of being cut off. Call after the layout and the captions are set.
void fitCaption(QPushButton *button);
// Also option buttons and check boxes (their indicator counts).
void fitCaption(QAbstractButton *button);
// Every button below root.
void fitButtonCaptions(QWidget *root);

} // namespace qm
