// The Start run of Radical Select with its ports faked: the transfer as one
// change, the messages, the pointer, the time taken, and the window's time
// slices during the walk (by the clock, not per entry), Start again and
// Cancel during a walk.

#include "common/fake_message_boxes.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/radical_select_logic.h"
#include "resources/strings.h"

#include <QtTest>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

struct Harness
{
    MemoryLister lister;
    FakeSearchWindow window;
    FakeListLink list;
    FakeMessageBoxes boxes;
    LoggingPointer pointer;
    FakeClock clock;
    RadicalSelectLogic logic{RadicalSelectPorts{window, list, lister, boxes, pointer, clock}, QLocale(QLocale::English)};

    Harness()
    {
        window.start = QStringLiteral("/r");
        lister.tree = {{"/r", {{"s"}, {"b", "a"}}}, {"/r/s", {{}, {"c"}}}};
    }
    // A tree of n directories below /r, one file each; listing a directory
    // takes msPerListing on the clock.
    void wideTree(int n, double msPerListing)
    {
        DirectoryEntries top;
        for (int i = 0; i < n; ++i) {
            top.directories << QStringLiteral("d%1").arg(i);
            lister.tree.insert(QStringLiteral("/r/d%1").arg(i), {{}, {QStringLiteral("f")}});
        }
        lister.tree.insert(QStringLiteral("/r"), top);
        lister.onList = [this, msPerListing] { clock.now += msPerListing; };
    }
};

} // namespace

class TestRadicalSelectLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setProgramLanguage(Language::English); }

    void transferAsOneChange()
    {
        Harness h;
        h.list.document.setSelText(QStringLiteral("before\nafter"));
        h.list.document.setSelStart(8);  // at the start of "after"
        const int changesBefore = h.list.documentChanges;
        h.lister.onList = [&h] { h.clock.now += 750; };

        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);

        QCOMPARE(h.list.document.text(), QStringLiteral("before\r\n/r/b\r\n/r/a\r\n/r/s/c\r\nafter"));
        QCOMPARE(h.list.documentChanges - changesBefore, 1);
        QCOMPARE(h.list.transfers, 1);
        QCOMPARE(h.list.scratchBox.text(), QString());
        QCOMPARE(h.window.statusTexts.first(), QStringLiteral("Searching . . . /r"));
        QCOMPARE(h.window.statusTexts.last(), QStringLiteral("Time Taken: 1.5 seconds"));
        QVERIFY(h.window.progressShown);
        QCOMPARE(h.window.progressMaximum, 3);
        QCOMPARE(h.window.progressValues.last(), 2);
        QCOMPARE(h.boxes.shown.size(), 1);
        QCOMPARE(h.boxes.shown[0].text, QStringLiteral("File Transference: 3 files"));
        QCOMPARE(h.boxes.shown[0].buttons, MsgButtons::Ok);
        QCOMPARE(h.boxes.shown[0].icon, MsgIcon::Information);
        QCOMPARE(h.boxes.shown[0].title, QStringLiteral("Ok"));
        // The saved pointer is back before the message.
        QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));
        QCOMPARE(h.window.closes, 1);
        QVERIFY(!h.logic.walking());
    }

    void cancelledTransferSaysNothing()
    {
        // The user cancels the transfer's progress: no message claims the
        // files went over, and the window stays open for another try.
        Harness h;
        h.list.document.setSelText(QStringLiteral("kept"));
        h.list.takeBack = true;
        const int changesBefore = h.list.documentChanges;
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::NotTransferred);
        QCOMPARE(h.list.document.text(), QStringLiteral("kept"));
        QCOMPARE(h.list.documentChanges, changesBefore);
        QCOMPARE(h.list.scratchBox.text(), QString());
        QVERIFY(h.boxes.shown.isEmpty());
        QCOMPARE(h.window.closes, 0);
        QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));
        QVERIFY(!h.logic.walking());
    }

    void scratchBoxContentIsReplaced()
    {
        Harness h;
        h.list.scratchBox.setSelText(QStringLiteral("left over"));
        h.logic.start();
        QCOMPARE(h.list.document.text(), QStringLiteral("/r/b\r\n/r/a\r\n/r/s/c\r\n"));
    }

    void nothingFound()
    {
        Harness h;
        h.lister.tree = {{"/r", {{".git"}, {}}}, {"/r/.git", {{}, {"x"}}}};
        h.list.document.setSelText(QStringLiteral("kept"));
        h.list.document.setSelStart(0);
        h.list.document.setSelLength(4);
        const int changesBefore = h.list.documentChanges;

        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::NothingFound);

        QCOMPARE(h.boxes.shown.size(), 1);
        QCOMPARE(h.boxes.shown[0].text, QStringLiteral("No files found to send"));
        QCOMPARE(h.boxes.shown[0].buttons, MsgButtons::Ok);
        QCOMPARE(h.boxes.shown[0].title, QString());  // the application title
        QCOMPARE(h.list.document.text(), QStringLiteral("kept"));
        QCOMPARE(h.list.documentChanges, changesBefore);
        QCOMPARE(h.list.transfers, 0);
        QCOMPARE(h.window.closes, 0);
        QVERIFY(h.window.progressShown);
        QVERIFY(h.window.statusTexts.last().startsWith(QStringLiteral("Time Taken: ")));
        QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));

        // The window stays open and can run again.
        h.lister.tree.insert(QStringLiteral("/r"), {{}, {QStringLiteral("new")}});
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QCOMPARE(h.list.document.text(), QStringLiteral("/r/new\r\n"));
    }

    void timeTakenInTheLocale()
    {
        Harness h;
        RadicalSelectLogic german(RadicalSelectPorts{h.window, h.list, h.lister, h.boxes, h.pointer, h.clock},
                                  QLocale(QLocale::German));
        h.lister.onList = [&h] { h.clock.now += 1250; };
        german.start();
        QCOMPARE(h.window.statusTexts.last(), QStringLiteral("Time Taken: 2,5 seconds"));
    }

    // The window runs about every 10 ms of walking and its label is written
    // every few tens of ms, however many directories go by.
    void timeSlices_data()
    {
        QTest::addColumn<double>("msPerListing");
        QTest::addColumn<int>("minEvents");
        QTest::addColumn<int>("maxEvents");
        QTest::addColumn<int>("maxStatus");
        QTest::newRow("fast listings") << 0.01 << 1 << 3 << 3;      // 20 ms in all
        QTest::newRow("1 ms listings") << 1.0 << 180 << 200 << 52;  // 2 s in all
        QTest::newRow("slow listings") << 30.0 << 2000 << 2001 << 2002;  // each listing is a slice
    }
    void timeSlices()
    {
        QFETCH(double, msPerListing);
        QFETCH(int, minEvents);
        QFETCH(int, maxEvents);
        QFETCH(int, maxStatus);
        Harness h;
        h.wideTree(2000, msPerListing);
        h.logic.start();
        QVERIFY2(h.window.eventRuns >= minEvents && h.window.eventRuns <= maxEvents,
                 qPrintable(QString::number(h.window.eventRuns)));
        const qsizetype searching = h.window.statusTexts.count() - 1;  // and Time Taken
        QVERIFY2(searching >= 1 && searching <= maxStatus, qPrintable(QString::number(searching)));
        QCOMPARE(h.list.document.text().count(QLatin1Char('\n')), 2000);
    }

    void startDuringAWalkDoesNothing()
    {
        Harness h;
        h.wideTree(100, 1.0);
        QList<RadicalSelectLogic::Outcome> again;
        h.window.onEvents = [&] { again << h.logic.start(); };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QVERIFY(!again.isEmpty());
        for (auto o : again)
            QCOMPARE(o, RadicalSelectLogic::Outcome::Ignored);
        QCOMPARE(h.list.transfers, 1);
        QCOMPARE(h.boxes.shown.size(), 1);
        QCOMPARE(h.list.document.text().count(QLatin1Char('\n')), 100);
    }

    void cancelDuringAWalk()
    {
        Harness h;
        h.wideTree(1000, 1.0);
        h.list.document.setSelText(QStringLiteral("doc"));
        const int changesBefore = h.list.documentChanges;
        h.window.onEvents = [&] {
            if (h.clock.now > 1100)
                h.logic.cancel();
        };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Cancelled);
        // At once: within the slice after the press, not at the end of the tree.
        QVERIFY2(h.lister.listed.size() < 130, qPrintable(QString::number(h.lister.listed.size())));
        QCOMPARE(h.list.document.text(), QStringLiteral("doc"));
        QCOMPARE(h.list.documentChanges, changesBefore);
        QCOMPARE(h.list.transfers, 0);
        QCOMPARE(h.list.scratchBox.text(), QString());
        QVERIFY(h.boxes.shown.isEmpty());
        QCOMPARE(h.window.closes, 1);
        QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));
        QVERIFY(!h.logic.walking());
        QCOMPARE(h.logic.walk().fileCount(), 0);
    }

    void cancelWhenIdleCloses()
    {
        Harness h;
        h.logic.cancel();
        QCOMPARE(h.window.closes, 1);
        QVERIFY(h.lister.listed.isEmpty());
        QVERIFY(h.pointer.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRadicalSelectLogic)
#include "tst_radical_select_logic.moc"
