#pragma once
// The desktop as the primary screen reports it.

#include "shell/desktop_metrics.h"

namespace qm {

class QtDesktopMetrics : public DesktopMetrics
{
public:
    // The primary screen's available geometry in twips.
    QSizeF workAreaTwips() override;
    // 16 pixels at 96 logical DPI, scaled by the screen's logical DPI.
    std::optional<int> systemFontHeightPixels() override;
};

} // namespace qm
