#pragma once
// What the start-up checks need to know about the desktop.

#include <QSizeF>
#include <optional>

namespace qm {

class DesktopMetrics
{
public:
    virtual ~DesktopMetrics() = default;
    // The desktop less the task bar, width and height in twips.
    virtual QSizeF workAreaTwips() = 0;
    // The height in pixels of the system's text font; empty when the desktop
    // cannot be asked (which counts as small fonts).
    virtual std::optional<int> systemFontHeightPixels() = 0;
};

} // namespace qm
