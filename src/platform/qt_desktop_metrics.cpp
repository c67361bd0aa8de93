#include "platform/qt_desktop_metrics.h"

#include "shell/display.h"
#include "shell/screen_rules.h"

#include <QGuiApplication>
#include <QScreen>

namespace qm {

QSizeF QtDesktopMetrics::workAreaTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSizeF();
    const QSize area = screen->availableGeometry().size();
    // Reported in single precision, as the screen rules compare it.
    return QSizeF(static_cast<float>(area.width() * twipsPerPixel(screen->logicalDotsPerInchX())),
                  static_cast<float>(area.height() * twipsPerPixel(screen->logicalDotsPerInchY())));
}

std::optional<int> QtDesktopMetrics::systemFontHeightPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return systemFontHeightForDpi(screen->logicalDotsPerInchY());
}

} // namespace qm
