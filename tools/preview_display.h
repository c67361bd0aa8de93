#pragma once
// For the window preview tools: the display class the splash would choose
// for this screen's work area, reported on standard error.

#include "shell/display.h"
#include "shell/apply_layout.h"
#include "shell/screen_rules.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace qm::test {

inline void useThisScreensDisplayClass()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString resolution = resolutionText(float(area.width() * screenTwipsPerPixelX()),
                                              float(area.height() * screenTwipsPerPixelY()));
    setDisplayClass(displayClassForResolution(resolution));
    std::fprintf(stderr, "work area %dx%d px: display class %d\n", area.width(), area.height(),
                 static_cast<int>(displayClass()));
}

} // namespace qm::test
