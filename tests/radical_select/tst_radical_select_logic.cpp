// The Start run of Radical Select with its ports faked: the transfer as one
// change, the messages, the pointer, the time taken, and the window's time
// slices during the walk (by the clock, not per entry), Start again and
// Cancel during a walk.

#include "common/fake_message_boxes.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/radical_select_logic.h"
#include "resources/strings.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace qm;
using namespace qm::test;

Q_DECLARE_METATYPE(qm::RadicalSelectLogic::Outcome)

namespace {

using Tree = QHash<QString, DirectoryEntries>;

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

    // One file found, in one second: both say one, not "1 files".
    void oneFileInOneSecond()
    {
        Harness h;
        h.lister.tree = {{QStringLiteral("/r"), {{}, {QStringLiteral("only")}}}};
        h.lister.onList = [&h] { h.clock.now += 1000; };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QCOMPARE(h.window.statusTexts.last(), QStringLiteral("Time Taken: 1 second"));
        QCOMPARE(h.boxes.shown.size(), 1);
        QCOMPARE(h.boxes.shown[0].text, QStringLiteral("File Transference: 1 file"));
    }

    // A transfer that does not go in: no message says the files went over,
    // and the document is as it was. Called off by Cancel (or Esc) at the
    // step after it, the window goes as Cancel makes it go; taken back
    // because memory ran out, it stays open for another try.
    void transferNotDoneInsertsNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<RadicalSelectLogic::Outcome>("outcome");
        QTest::addColumn<int>("closes");
        QTest::newRow("Cancel during the transfer") << true << RadicalSelectLogic::Outcome::Cancelled << 1;
        QTest::newRow("taken back: memory ran out") << false << RadicalSelectLogic::Outcome::NotTransferred << 0;
    }
    void transferNotDoneInsertsNothing()
    {
        QFETCH(bool, cancel);
        QFETCH(RadicalSelectLogic::Outcome, outcome);
        QFETCH(int, closes);
        Harness h;
        h.list.document.setSelText(QStringLiteral("kept"));
        const int changesBefore = h.list.documentChanges;
        h.list.steps = 5;
        h.list.takeBack = !cancel;
        h.list.onStep = [&h, cancel](int i) {
            if (cancel && i == 3)
                h.logic.cancel();
        };
        QCOMPARE(h.logic.start(), outcome);
        QCOMPARE(h.list.reported.size(), cancel ? 3 : 5);
        QCOMPARE(h.list.document.text(), QStringLiteral("kept"));
        QCOMPARE(h.list.documentChanges, changesBefore);
        QCOMPARE(h.list.scratchBox.text(), QString());
        QVERIFY(h.boxes.shown.isEmpty());
        QCOMPARE(h.window.closes, closes);
        QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));
        QVERIFY(!h.logic.walking());
    }

    // A long transfer runs the window's events at every step (so that its
    // Cancel is live) and moves the window's own bar, by the clock, to its end.
    void transferShowsInTheWindowsOwnBar()
    {
        Harness h;
        h.wideTree(100, 0);
        h.list.steps = 8;
        int eventsAtStart = -1;
        h.list.onStep = [&h, &eventsAtStart](int i) {
            if (i == 1)
                eventsAtStart = h.window.eventRuns;
            h.clock.now += 25;
        };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QCOMPARE(h.window.eventRuns - eventsAtStart, 8);
        QCOMPARE(h.window.progressMaximum, 100);
        QCOMPARE(h.window.progressValues.last(), 99);
        // Every 40 ms of 200: about five values, rising.
        QVERIFY2(h.window.progressValues.size() >= 4 && h.window.progressValues.size() <= 7,
                 qPrintable(QString::number(h.window.progressValues.size())));
        QVERIFY(std::is_sorted(h.window.progressValues.begin(), h.window.progressValues.end()));
        QCOMPARE(h.boxes.shown.size(), 1);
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

    // Directories that could not be read are counted in the closing message,
    // and in the one that says nothing was found.
    void unreadableDirectoriesAreCounted_data()
    {
        QTest::addColumn<QStringList>("readable");  // of /r/u1, /r/u2, /r/s
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QStringList{"/r/u1", "/r/u2", "/r/s"} << "File Transference: 2 files";
        QTest::newRow("one") << QStringList{"/r/u1", "/r/s"}
                             << "File Transference: 2 files\r1 directory could not be read; its files are not in the list.";
        QTest::newRow("two") << QStringList{"/r/s"}
                             << "File Transference: 2 files\r2 directories could not be read; their files are not in the list.";
        QTest::newRow("nothing found") << QStringList{"/r/u1", "/r/u2"}
                                       << "No files found to send\r1 directory could not be read; its files are not in the list.";
    }
    void unreadableDirectoriesAreCounted()
    {
        QFETCH(QStringList, readable);
        QFETCH(QString, message);
        Harness h;
        const Tree all{{"/r", {{"u1", "u2", "s"}, {}}}, {"/r/u1", {}}, {"/r/u2", {}}, {"/r/s", {{}, {"a", "b"}}}};
        h.lister.tree = {{"/r", all.value("/r")}};
        for (const QString &d : readable)
            h.lister.tree.insert(d, all.value(d));
        h.logic.start();
        QCOMPARE(h.boxes.shown.size(), 1);
        QCOMPARE(h.boxes.shown[0].text, message);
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

    // The walk is on a thread of its own: while one listing stalls, the
    // window's events keep running, and its label, written by the clock,
    // names the directory that stalls.
    void eventsRunWhileAListingStalls()
    {
        Harness h;
        h.wideTree(20, 0);
        h.lister.stallAt = QStringLiteral("/r/d7");
        int runsWhileStalled = 0;
        h.window.onEvents = [&] {
            h.clock.now += 10;  // the window's own clock moves; the walk's stands
            if (h.lister.stalled.available() > 0 && ++runsWhileStalled == 12) {
                h.lister.stalled.acquire();
                h.lister.release.release();
            }
        };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QCOMPARE(runsWhileStalled, 12);
        QVERIFY(h.window.statusTexts.contains(QStringLiteral("Searching . . . /r/d7")));
        // Every 40 ms of the clock, not at every run: 12 runs of 10 ms give about 3.
        const qsizetype searching = h.window.statusTexts.count() - 1;  // and Time Taken
        QVERIFY2(searching >= 2 && searching <= 6, qPrintable(QString::number(searching)));
        QCOMPARE(h.list.document.text().count(QLatin1Char('\n')), 20);
    }

    // However fast the walk, the label goes by the clock and ends on the last
    // directory listed before the time taken; during a slow one it shows no
    // more than one text a slice.
    void labelAtTheClocksPaceEndsOnTheLastDirectory_data()
    {
        QTest::addColumn<double>("msPerListing");
        QTest::addColumn<int>("mostTexts"); // "Searching" texts, the first and the last included
        QTest::newRow("faster than a slice") << 0.0 << 2;
        QTest::newRow("a slice every 8 directories") << 5.0 << 2 + 200 * 5 / 40;
    }
    void labelAtTheClocksPaceEndsOnTheLastDirectory()
    {
        QFETCH(double, msPerListing);
        QFETCH(int, mostTexts);
        Harness h;
        h.wideTree(200, msPerListing);
        h.window.onEvents = [&] { h.clock.now += 1; };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QStringList texts = h.window.statusTexts;
        QVERIFY(texts.takeLast().startsWith(QStringLiteral("Time Taken: ")));
        QCOMPARE(texts.first(), QStringLiteral("Searching . . . /r"));
        QCOMPARE(texts.last(), QStringLiteral("Searching . . . /r/d199"));
        QVERIFY2(texts.size() <= mostTexts, qPrintable(QString::number(texts.size())));
        QCOMPARE(texts.removeDuplicates(), 0);
    }

    void startDuringAWalkDoesNothing()
    {
        Harness h;
        h.wideTree(100, 0);
        h.lister.stallAt = QStringLiteral("/r/d50");
        QList<RadicalSelectLogic::Outcome> again;
        h.window.onEvents = [&] {
            again << h.logic.start();
            if (h.lister.stalled.tryAcquire())
                h.lister.release.release();
        };
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Transferred);
        QVERIFY(!again.isEmpty());
        for (auto o : again)
            QCOMPARE(o, RadicalSelectLogic::Outcome::Ignored);
        QCOMPARE(h.list.transfers, 1);
        QCOMPARE(h.boxes.shown.size(), 1);
        QCOMPARE(h.list.document.text().count(QLatin1Char('\n')), 100);
    }

    // Cancel while a listing stalls: Start returns at once, though the
    // listing has not, and nothing of the walk reaches the document, then
    // or when the listing ends.
    void cancelDuringAStalledListing()
    {
        Harness h;
        h.wideTree(1000, 0);
        h.lister.stallAt = QStringLiteral("/r/d3");
        h.list.document.setSelText(QStringLiteral("doc"));
        const int changesBefore = h.list.documentChanges;
        h.window.onEvents = [&] {
            if (h.lister.stalled.available() > 0)
                h.logic.cancel();
        };
        QElapsedTimer took;
        took.start();
        QCOMPARE(h.logic.start(), RadicalSelectLogic::Outcome::Cancelled);
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));  // the stall lasts 10 s
        QCOMPARE(h.lister.readersAlive.load(), 1);  // still inside the listing
        QVERIFY(!h.logic.walkInFlight());
        QCOMPARE(h.list.document.text(), QStringLiteral("doc"));
        QCOMPARE(h.list.documentChanges, changesBefore);
        QCOMPARE(h.list.transfers, 0);
        QCOMPARE(h.list.scratchBox.text(), QString());
        QVERIFY(h.boxes.shown.isEmpty());
        QCOMPARE(h.window.closes, 1);
        QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));
        QVERIFY(!h.logic.walking());

        // The listing ends: the walk stops there and is gone, and it listed
        // no further directory.
        h.lister.release.release();
        QTRY_COMPARE(h.lister.readersAlive.load(), 0);
        QCOMPARE(h.lister.listed.size(), 5);  // /r, d0 .. d3
        QCOMPARE(h.list.document.text(), QStringLiteral("doc"));
        QCOMPARE(h.list.transfers, 0);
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
