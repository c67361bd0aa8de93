#include "shell/screen_rules.h"

#include <array>
#include <cmath>

namespace qm {

namespace {

struct ScreenRule
{
    enum class Compare { Exactly, MoreThan };
    Compare compare;
    float height;
    float width;
    const char *resolution;
};

// The work areas each supported screen size gives, with and without a
// 28-pixel task bar at top or bottom (15 twips to the pixel); any larger
// screen counts as 1024 x 768.
constexpr std::array<ScreenRule, 7> kScreenRules{{
    {ScreenRule::Compare::Exactly, 8580, 12000, "800x600"},
    {ScreenRule::Compare::Exactly, 9000, 12000, "800x600"},
    {ScreenRule::Compare::Exactly, 6780, 9600, "640x480"},
    {ScreenRule::Compare::Exactly, 7200, 9600, "640x480"},
    {ScreenRule::Compare::Exactly, 11100, 15360, "1024x768"},
    {ScreenRule::Compare::Exactly, 11520, 15360, "1024x768"},
    {ScreenRule::Compare::MoreThan, 11520, 15360, "1024x768"},
}};

bool holds(const ScreenRule &rule, float width, float height)
{
    if (rule.compare == ScreenRule::Compare::Exactly)
        return height == rule.height && width == rule.width;
    return height > rule.height && width > rule.width;
}

} // namespace

QString resolutionText(float widthTwips, float heightTwips)
{
    // The rules exclude each other; each one that holds writes its text.
    QString text;
    for (const ScreenRule &rule : kScreenRules) {
        if (holds(rule, widthTwips, heightTwips))
            text = QLatin1String(rule.resolution);
    }
    return text;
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
