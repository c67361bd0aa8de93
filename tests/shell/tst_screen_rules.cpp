#include "shell/screen_rules.h"

#include <QTest>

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

    QTest::newRow("800 with task bar") << 12000.f << 8580.f << "800x600";
    QTest::newRow("800 bar hidden") << 12000.f << 9000.f << "800x600";
    QTest::newRow("640 with task bar") << 9600.f << 6780.f << "640x480";
    QTest::newRow("640 bar hidden") << 9600.f << 7200.f << "640x480";
    QTest::newRow("1024 with task bar") << 15360.f << 11100.f << "1024x768";
    QTest::newRow("1024 bar hidden is rule 6") << 15360.f << 11520.f << "1024x768";
    QTest::newRow("1280x1024 with task bar") << 19200.f << 14940.f << "1024x768";
    QTest::newRow("larger by one twip each") << 15361.f << 11521.f << "1024x768";
    QTest::newRow("one twip wider only") << 15361.f << 11520.f << "";
    QTest::newRow("one twip higher only") << 15360.f << 11521.f << "";
    QTest::newRow("800 task bar at the side") << 11400.f << 9000.f << "";
    QTest::newRow("800 taller task bar") << 12000.f << 8400.f << "";
    QTest::newRow("smaller than 640") << 9000.f << 6000.f << "";
    QTest::newRow("1100x700 screen") << 16500.f << 10500.f << "";
    QTest::newRow("wide but low") << 30000.f << 9000.f << "";
    QTest::newRow("swapped 800") << 8580.f << 12000.f << "";
    QTest::newRow("fraction of a twip off") << 12000.5f << 9000.f << "";
    QTest::newRow("empty desktop") << 0.f << 0.f << "";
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
