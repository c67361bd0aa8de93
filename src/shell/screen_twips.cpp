#include "shell/screen_twips.h"

#include "shell/display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace qm {

double screenTwipsPerPixelX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : 96.0);
}

double screenTwipsPerPixelY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
}

int twipsToPixelsX(int twips) { return static_cast<int>(std::lround(twips / screenTwipsPerPixelX())); }
int twipsToPixelsY(int twips) { return static_cast<int>(std::lround(twips / screenTwipsPerPixelY())); }

} // namespace qm
