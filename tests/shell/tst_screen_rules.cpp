#include "shell/screen_rules.h"

#include <QTest>

#include <utility>

using namespace qm;

class TestScreenRules : public QObject
{
    Q_OBJECT
private slots:
    void resolution_data();
    void resolution();
    void displayClassOfResolution_data();
    void displayClassOfResolution();
    void fontClass_data();
    void fontClass();
    void fontHeightForDpi_data();
    void fontHeightForDpi();
};

void TestScreenRules::resolution_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QString>("expected");

    // Work areas at 15 twips to the pixel: px(w, h) converts.
    const auto px = [](int w, int h) { return std::pair<float, float>(w * 15.f, h * 15.f); };
    const auto row = [&](const char *name, std::pair<float, float> area, const char *expected) {
        QTest::newRow(name) << area.first << area.second << QString::fromLatin1(expected);
    };

    // The design sizes, with a 28-pixel task bar and with it hidden.
    row("800 with task bar", px(800, 572), "800x600");
    row("800 bar hidden", px(800, 600), "800x600");
    row("640 with task bar", px(640, 452), "640x480");
    row("640 bar hidden", px(640, 480), "640x480");
    row("1024 with task bar", px(1024, 740), "1024x768");
    row("1024 bar hidden", px(1024, 768), "1024x768");
    row("1280x1024 with task bar", px(1280, 996), "1024x768");
    row("larger by one twip each", {15361.f, 11521.f}, "1024x768");
    row("one twip wider than 1024", {15361.f, 11520.f}, "1024x768");
    row("one twip higher than 1024", {15360.f, 11521.f}, "1024x768");
    // Common Linux desktops: panels of other heights, on any edge.
    row("1366x768 with 27 px panel", px(1366, 741), "1024x768");
    row("1366x768 with 32 px panel", px(1366, 736), "800x600");
    row("1280x720", px(1280, 720), "800x600");
    row("2560x1440 at scale 2", px(1280, 720), "800x600");
    row("1280x800 with 32 px panel", px(1280, 768), "1024x768");
    row("1024x768 with 32 px panel", px(1024, 736), "800x600");
    row("1600x900 with 32 px panel", px(1600, 868), "1024x768");
    row("1920x1080 with 2 panels", px(1920, 1016), "1024x768");
    row("800 task bar at the side", {11400.f, 9000.f}, "640x480");
    row("800 taller task bar", {12000.f, 8400.f}, "640x480");
    row("1100x700 screen", px(1100, 700), "800x600");
    row("wide but low", {30000.f, 9000.f}, "800x600");
    row("800 task bar with a twip less", {12000.f, 8579.f}, "640x480");
    row("1024 with a twip less in width", {15359.f, 11100.f}, "800x600");
    // Below 640 x 452 nothing fits: the resolution error.
    row("640 with a twip less in height", {9600.f, 6779.f}, "");
    row("640 with a twip less in width", {9599.f, 6780.f}, "");
    row("smaller than 640", {9000.f, 6000.f}, "");
    row("swapped 800", {8580.f, 12000.f}, "");
    row("empty desktop", {0.f, 0.f}, "");
}

void TestScreenRules::resolution()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QString, expected);
    QCOMPARE(resolutionText(width, height), expected);
}

void TestScreenRules::displayClassOfResolution_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<DisplayClass>("expected");
    QTest::newRow("640") << "640x480" << DisplayClass::Screen640;
    QTest::newRow("800") << "800x600" << DisplayClass::Screen800;
    QTest::newRow("1024") << "1024x768" << DisplayClass::Screen1024;
    QTest::newRow("none") << "" << DisplayClass::None;
    QTest::newRow("other") << "1280x1024" << DisplayClass::None;
}

void TestScreenRules::displayClassOfResolution()
{
    QFETCH(QString, resolution);
    QFETCH(DisplayClass, expected);
    QCOMPARE(displayClassForResolution(resolution), expected);
}

void TestScreenRules::fontClass_data()
{
    QTest::addColumn<std::optional<int>>("height");
    QTest::addColumn<QString>("expected");
    QTest::newRow("16 px") << std::optional<int>(16) << "Small";
    QTest::newRow("17 px") << std::optional<int>(17) << "Large";
    QTest::newRow("20 px at 120 DPI") << std::optional<int>(20) << "Large";
    QTest::newRow("13 px") << std::optional<int>(13) << "Small";
    QTest::newRow("no desktop") << std::optional<int>() << "Small";
}

void TestScreenRules::fontClass()
{
    QFETCH(std::optional<int>, height);
    QFETCH(QString, expected);
    QCOMPARE(fontResClass(height), expected);
}

void TestScreenRules::fontHeightForDpi_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("expected");
    QTest::newRow("96") << 96.0 << 16;
    QTest::newRow("120") << 120.0 << 20;
    QTest::newRow("144") << 144.0 << 24;
    QTest::newRow("72") << 72.0 << 12;
    // 16 * 102 / 96 = 17: already large.
    QTest::newRow("102") << 102.0 << 17;
}

void TestScreenRules::fontHeightForDpi()
{
    QFETCH(double, dpi);
    QFETCH(int, expected);
    QCOMPARE(systemFontHeightForDpi(dpi), expected);
}

QTEST_GUILESS_MAIN(TestScreenRules)
#include "tst_screen_rules.moc"
