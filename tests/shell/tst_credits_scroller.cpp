#include "shell/credits_scroller.h"

#include <QTest>
#include <algorithm>
#include <stdexcept>

using namespace qm;

class TestCreditsScroller : public QObject
{
    Q_OBJECT
private slots:
    void creditsLines();
    void ticks_data();
    void ticks();
    void wrapsAndReenters_data();
    void wrapsAndReenters();
    void resetStartsAtTop();
    void refusesStepThatMissesTheWrap_data();
    void refusesStepThatMissesTheWrap();
};

void TestCreditsScroller::creditsLines()
{
    const QStringList lines = aboutCredits();
    QCOMPARE(lines.size(), 24);
    for (int i = 0; i < 3; ++i)
        QVERIFY(lines.at(i).isEmpty());
    QCOMPARE(lines.at(3), QString(25, QLatin1Char(' ')) + QStringLiteral("Credits"));
    QCOMPARE(lines.at(4), QString(60, QLatin1Char('-')));
    // Nine credits each after an empty line, the tenth right after the ninth.
    for (int k = 0; k < 9; ++k) {
        QVERIFY2(lines.at(5 + 2 * k).isEmpty(), qPrintable(QString::number(k)));
        QVERIFY2(!lines.at(6 + 2 * k).trimmed().isEmpty(), qPrintable(QString::number(k)));
    }
    QVERIFY(!lines.at(23).trimmed().isEmpty());
    QVERIFY(lines.at(22).contains(QLatin1String("example.org")));
    QVERIFY(lines.at(23).contains(QLatin1String("example.org")));
    QCOMPARE(lines.filter(QStringLiteral("translation")).size(), 3);
}

void TestCreditsScroller::ticks_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("top");
    QTest::newRow("none") << 1 << 0 << 0;
    QTest::newRow("one") << 1 << 1 << -1;
    QTest::newRow("15 ticks is one pixel") << 1 << 15 << -15;
    QTest::newRow("4999") << 1 << 4999 << -4999;
    QTest::newRow("5000 at the wrap") << 1 << 5000 << -5000;
    QTest::newRow("5001 from below") << 1 << 5001 << 2499;
    QTest::newRow("7500 back at top") << 1 << 7500 << 0;
    QTest::newRow("7501 again") << 1 << 7501 << -1;
    QTest::newRow("step 4, one") << 4 << 1 << -4;
    QTest::newRow("step 4, 1250 at the wrap") << 4 << 1250 << -5000;
    QTest::newRow("step 4, 1251 from below") << 4 << 1251 << 2496;
    QTest::newRow("step 4, 1875 back at top") << 4 << 1875 << 0;
}

void TestCreditsScroller::ticks()
{
    QFETCH(int, step);
    QFETCH(int, ticks);
    QFETCH(int, top);
    CreditsScroller scroller(step);
    for (int i = 0; i < ticks; ++i)
        scroller.tick();
    QCOMPARE(scroller.listTop(), top);
}

void TestCreditsScroller::wrapsAndReenters_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("1") << 1;
    QTest::newRow("4") << 4;
}

void TestCreditsScroller::wrapsAndReenters()
{
    QFETCH(int, step);
    CreditsScroller scroller(step);
    // Several full cycles: the top stays between -5000 and 2500 - step and
    // the 16-bit offset never runs away.
    int lowest = 0, highest = 0, wraps = 0, previous = 0;
    for (int i = 0; i < 40000 / step; ++i) {
        const int top = scroller.tick();
        lowest = std::min(lowest, top);
        highest = std::max(highest, top);
        if (top > previous) {
            QCOMPARE(previous, -5000);
            QCOMPARE(top, 2500 - step);
            ++wraps;
        } else {
            QCOMPARE(top, previous - step);
        }
        previous = top;
    }
    QCOMPARE(lowest, -5000);
    QCOMPARE(highest, 2500 - step);
    QVERIFY(wraps >= 5);
}

void TestCreditsScroller::resetStartsAtTop()
{
    CreditsScroller scroller(1);
    for (int i = 0; i < 5100; ++i)
        scroller.tick();
    QVERIFY(scroller.offset() != 0);
    scroller.reset();
    QCOMPARE(scroller.offset(), qint16(0));
    QCOMPARE(scroller.listTop(), 0);
    QCOMPARE(scroller.tick(), -1);
}

void TestCreditsScroller::refusesStepThatMissesTheWrap_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("3 never reaches 5000") << 3;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -4;
}

void TestCreditsScroller::refusesStepThatMissesTheWrap()
{
    QFETCH(int, step);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CreditsScroller{step});
}

QTEST_GUILESS_MAIN(TestCreditsScroller)
#include "tst_credits_scroller.moc"
