#pragma once
// Applies a layout to a window and its controls: the one place where twips
// become pixels, and the one way every window is set up.

#include "shell/layout_table.h"
#include "shell/screen_twips.h"

#include <QStringList>

class QAbstractButton;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

namespace qm {

// Looks every control of the table up by objectName below root and gives it
// the rectangle of the display class. Returns the names it did not find.
QStringList applyLayout(QWidget *root, const LayoutTable &table, DisplayClass displayClass);

// What is wrong between a window and its layout, one message each ("frmMain:
// the layout row Textl names no control"); empty when they fit.
QStringList layoutFaults(const QWidget *window, const WindowLayout &layout);

// Sets a window up from its layout: the fixed client size (when the layout
// has one) and every control's rectangle for the display class. A layout that
// does not fit its window is a programming error; it stops the program with
// the messages of layoutFaults, so that no window opens with a control left
// where the designer did not put it.
void setUpWindow(QWidget *window, const WindowLayout &layout, DisplayClass displayClass);

// The small sans-serif face the design rectangles were made for; windows
// whose controls must fit those rectangles use it.
QFont designFont();

// Buttons keep their designed size: a caption wider than its button (larger
// fonts, longer translations) gets a smaller font, down to 6 points, instead
// of being cut off; a push button tall enough for two lines breaks a caption
// of several words at a space first. Call after the layout and the captions
// are set.
void fitCaption(QPushButton *button);
// Also option buttons and check boxes (their indicator counts).
void fitCaption(QAbstractButton *button);
// Every button below root.
void fitButtonCaptions(QWidget *root);
// A one-line label keeps its place as well: a caption wider than the room it
// shows in gets a smaller font, down to 6 points. The room is the label's
// width, ended by the edge of its container and by a visible control made
// after it (so drawn over it) that covers the caption's line further right.
void fitLabelCaption(QLabel *label);
int labelCaptionRoom(const QLabel *label);

} // namespace qm
