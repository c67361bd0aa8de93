#include "shell/screen_rules.h"

#include <array>
#include <cmath>

namespace qm {

namespace {

struct DesignSize
{
    float width;
    float height;
    const char *resolution;
};

// The work area each design size leaves beside a 28-pixel task bar (15 twips
// to the pixel), largest first. Linux panels have any height on any edge, so
// a work area gets the largest layout it holds rather than an exact match.
constexpr std::array<DesignSize, 3> kDesignSizes{{
    {15360, 11100, "1024x768"},
    {12000, 8580, "800x600"},
    {9600, 6780, "640x480"},
}};

} // namespace

QString resolutionText(float widthTwips, float heightTwips)
{
    for (const DesignSize &size : kDesignSizes) {
        if (widthTwips >= size.width && heightTwips >= size.height)
            return QLatin1String(size.resolution);
    }
    return QString();
}

DisplayClass displayClassForResolution(const QString &resolution)
{
    if (resolution == QLatin1String("640x480")) return DisplayClass::Screen640;
    if (resolution == QLatin1String("800x600")) return DisplayClass::Screen800;
    if (resolution == QLatin1String("1024x768")) return DisplayClass::Screen1024;
    return DisplayClass::None;
}

QString fontResClass(std::optional<int> fontHeightPixels)
{
    if (fontHeightPixels && *fontHeightPixels > 16)
        return QStringLiteral("Large");
    return QStringLiteral("Small");
}

int systemFontHeightForDpi(double logicalDpi)
{
    return static_cast<int>(std::lround(16.0 * logicalDpi / 96.0));
}

} // namespace qm
