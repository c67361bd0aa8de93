#pragma once

#include <QImage>

// Each painter returns a finished picture at its exact pixel size.
namespace artwork {

QImage splash();           // 200 x 353
QImage title();            // 209 x 34
QImage banner(bool lit);   // 303 x 36
QImage radical();          // 89 x 32
QImage appIcon(int size = 64);  // size x size

// The sizes of the application icon in the desktop's icon theme, as the
// package installs them (QM_ICON_SIZES in packaging/packaging.cmake).
inline constexpr int appIconSizes[] = {QM_ICON_SIZES};

// Toolbar pictures in image-list order: 1 clear, 2 help, 3 about, 4 print,
// 5 quit, 6 save, 7 system info, 8 undo, 9 redo.
QImage toolbarIcon(int index);  // 16 x 16, transparent background

} // namespace artwork
