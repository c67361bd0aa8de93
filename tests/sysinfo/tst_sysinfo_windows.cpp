/*
 * Tests the main system information dialog and its details dialog from outside, on a scripted
 * system API, by reading their widgets. A test makes its own FakeSystemApi, wraps it in
 * SystemInfoServices and hands that to frmSystemInfo, which fills its boxes from the answers while
 * it is being constructed. Tests that open the details must arm a timer first, because the click
 * on Command1 returns only after the modal dialog has closed. Counters in the fake show when the
 * system was asked, and not just what was displayed.
 */
#include "fake_system_api.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/window_placement.h"
#include "sysinfo/drive_report.h"
#include "sysinfo/frmSystemInfo.h"
#include "sysinfo/frmSysteminfo2.h"
#include "sysinfo/system.h"
#include "sysinfo/system_info_services.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTimer>

using namespace qm;
using qm::test::FakeSystemApi;

namespace {

// Gives the fake one drive of each of the five counted kinds, so each drive box of the main window
// must read 1, and then the remaining machine facts. A drive added here changes box values, sums
// and spaceQueries totals in several tests.
void fillFake(FakeSystemApi &api)
{
    // This size comes back in the details as 2.000.398.934.016 Bytes, a number too large for 32
    // bits.
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, quint64(2000398934016), quint64(1000000000000),
                 QStringLiteral("root"), quint32(0xC1F2A07));
    // Without sizes, label or serial number this is a drive with no disk in it, which the report
    // shows as No disk loaded.
    api.addDrive(QStringLiteral("/media/floppy"), SystemApi::DriveRemovable);
    api.addDrive(QStringLiteral("/media/cdrom"), SystemApi::DriveCdRom, quint64(677888000), 0,
                 QStringLiteral("CD"), quint32(0x1234567));
    api.addDrive(QStringLiteral("/tmp"), SystemApi::DriveRamDisk, quint64(1) << 30, quint64(1) << 29, QString(),
                 std::nullopt);
    // The cast to quint64 has to come before the shift, since a plain int cannot be shifted by 40
    // places.
    api.addDrive(QStringLiteral("/net/share"), SystemApi::DriveRemote, quint64(1) << 40, quint64(1) << 39,
                 std::nullopt, std::nullopt);
    setWorkstationFacts(api);
}

// Closes the modal window that is open when the event loop next runs, after
// handing it to check; gives up after a few seconds.
void closeModalSoon(std::function<void(QWidget *)> check)
{
    // The timer has no parent because it must outlive this call; it deletes itself after its last
    // tick.
    auto *timer = new QTimer;
    int tries = 0;
    // tries is copied into the mutable lambda, so the count lives on from tick to tick inside the
    // stored functor.
    QObject::connect(timer, &QTimer::timeout, [timer, check, tries]() mutable {
        auto *modal = qobject_cast<frmSysteminfo2 *>(QApplication::activeModalWidget());
        // An empty tick just waits for the next one. The 200th, after 200 * 20 ms or about 4
        // seconds, falls through and stops the timer without calling check, so the caller's own
        // flags tell that no dialog came.
        if (!modal && ++tries < 200)
            return;
        // Stopped before check and the click, which may run events, so that another tick cannot
        // enter this lambda meanwhile.
        timer->stop();
        timer->deleteLater();
        if (modal) {
            // A QVERIFY that fails inside check returns from check alone, so the click below still
            // closes the dialog and the waiting test can go on.
            check(modal);
            QTest::mouseClick(modal->Command2, Qt::LeftButton);
        }
    });
    timer->start(20);
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase once at the start
// and init before each test and each data row. A slot ending in _data supplies the rows for the
// slot of the same name without that ending. Fakes and windows are locals of the tests, so what
// passes from one test to the next is global state such as the language and the display class.
class TestSysinfoWindows : public QObject
{
    Q_OBJECT

private slots:
    // The expected captions are English and the language is a global setting, so one call before
    // the first test is enough.
    void initTestCase();
    void init();
    void captionsAndValues();
    void windowShape();
    void controlsWhereTheLayoutPutsThem();
    void placement_data();
    void placement();
    void detailsHoldTheReport();
    void moreInformationShowsDetailsThenDisables();
    void reopeningStartsAfresh();
    void showingTheSameWindowAgainQueriesAgain();
    void escAndCancelClose_data();
    void escAndCancelClose();
    void escInDetailsClosesOnlyThem();
    void closingEmptiesTheWindow();
    void openingDoesNotWaitForAStalledDrive();
    void unreadableFactsShowAsUnknown();
};

void TestSysinfoWindows::initTestCase()
{
    setProgramLanguage(Language::English);
}

// placement changes the global display class. Setting it here keeps the position and size checks
// of later tests from depending on what ran before them.
void TestSysinfoWindows::init()
{
    setDisplayClass(DisplayClass::Screen800);
}

// Looks up each label and box by object name, so the names are tested along with the texts. The
// window is not shown here: the values must be in place when the constructor returns.
void TestSysinfoWindows::captionsAndValues()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);

    // A row holds the object names of a label and its box, the id of the caption and the value
    // expected from the fake. Comparing with str(id) proves only that the label uses that id, so
    // two captions are also compared with literal English text after the loop.
    const QList<std::tuple<const char *, const char *, int, QString>> rows = {
        {"Label1", "Text2", 104, "Linux"},
        {"Label2", "Text3", 105, "6.1"},
        {"Label23", "Text4", 106, "alice"},
        {"Label22", "Text5", 107, "/etc/"},
        {"Label21", "Text6", 108, "/usr/lib/x86_64-linux-gnu/"},
        {"Label20", "Text7", 109, "/tmp/"},
        {"Label19", "Text8", 110, "IBM enhanced (101 or 102 key)"},
        {"Label18", "Text9", 111, "12"},
        {"Label17", "Text10", 112, "workstation"},
        {"Label16", "Text11", 113, "4"},
        {"Label15", "Text12", 114, "#15"},
        {"Label14", "Text13", 115, "Intel Pentium"},
        {"Label13", "Text14", 116, "16777216 Kb"},
        {"Label12", "Text15", 117, "10485760 Kb"},
        {"Label11", "Text16", 118, "37 %"},
        {"Label10", "Text17", 119, "1"},
        {"Label9", "Text18", 120, "1"},
        {"Label3", "Text19", 121, "1"},
        {"Label4", "Text20", 122, "1"},
        {"Label24", "Text21", 123, "1"},
    };
    for (const auto &[label, box, id, value] : rows) {
        auto *l = window.findChild<QLabel *>(QLatin1String(label));
        auto *t = window.findChild<QLineEdit *>(QLatin1String(box));
        // QVERIFY2 leaves the test when it fails, so the lines below never use a null pointer, and
        // label names the missing pair in the log.
        QVERIFY2(l && t, label);
        QCOMPARE(l->text(), str(id));
        QCOMPARE(t->text(), value);
        QVERIFY(t->isReadOnly());
    }
    QCOMPARE(window.Label1->text(), QStringLiteral("Operating System"));
    QCOMPARE(window.Label24->text(), QStringLiteral("Network Drives"));
    // The tall button shows its caption on two lines.
    QCOMPARE(window.Command1->text(), QStringLiteral("More\nInformation"));
    QCOMPARE(window.Command2->text(), QStringLiteral("Cancel"));
    QCOMPARE(window.Command1, window.findChild<QPushButton *>(QStringLiteral("Command1")));
    QVERIFY(window.Command1->isEnabled());
    // The four first queries ran once each.
    QCOMPARE(api.memoryQueries, 1);
    QCOMPARE(api.processorQueries, 1);
    QCOMPARE(api.versionQueries, 1);
}

// Neither window is shown here, so sizes, fonts, flags and pictures must already be set by
// construction.
void TestSysinfoWindows::windowShape()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    QCOMPARE(window.windowTitle(), QStringLiteral("System Information"));
    QCOMPARE(window.objectName(), QStringLiteral("frmSystemInfo"));
    // The whole window type is compared, because Qt::Tool shares bits with Qt::Dialog and
    // Qt::Popup and a test of single bits would also accept those.
    QCOMPARE(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(window.size(), QSize(twipsToPixelsX(9480), twipsToPixelsY(6255)));
    QVERIFY(!window.Picture1->pixmap().isNull());
    QCOMPARE(window.Picture1->pixmap().size(), QSize(303, 36));
    QVERIFY(!window.Image1->pixmap().isNull());
    // The captions fit their buttons of designed size, smaller type if need be.
    for (QPushButton *button : {window.Command1, window.Command2}) {
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width());
        QVERIFY(button->font().pointSizeF() >= 6.0);
    }
    // The side picture lies behind the right column.
    const QObjectList children = window.children();
    // Qt paints sibling widgets in the order of the children list, so a lower index means further
    // back. Were the picture created after the labels and boxes, it would cover them.
    QVERIFY(children.indexOf(window.Image1) < children.indexOf(window.Label3));
    QVERIFY(children.indexOf(window.Image1) < children.indexOf(window.Text19));

    // The details dialog exists, hidden, as soon as the main window does; its text is added later
    // by Drives.
    frmSysteminfo2 *details = window.details();
    QVERIFY(details);
    QVERIFY(!details->isVisible());
    QCOMPARE(details->windowTitle(), QStringLiteral("System Information"));
    QVERIFY(details->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(details->size(), QSize(twipsToPixelsX(7560), twipsToPixelsY(6540)));
    QCOMPARE(details->Command2->text(), QStringLiteral("Cancel"));
    QVERIFY(details->Text1->isReadOnly());
    QCOMPARE(details->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(details->Text1->font().bold());
    QCOMPARE(details->Text1->font().pointSize(), 12);
    // The font family actually found can differ between machines, so the test asks for the serif
    // hint instead of a name.
    QCOMPARE(details->Text1->font().styleHint(), QFont::Serif);
    for (QFrame *line : {details->Line1, details->Line2, details->Line3, details->Line4})
        QCOMPARE(line->palette().color(QPalette::Window), QColor(Qt::yellow));
    QCOMPARE(details->Picture1->pixmap().size(), QSize(303, 36));
}

void TestSysinfoWindows::controlsWhereTheLayoutPutsThem()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    // Converts the four numbers one by one, so the expected width is the rounded width itself and
    // not the difference of two rounded edges.
    auto rect = [](int l, int t, int w, int h) {
        return QRect(twipsToPixelsX(l), twipsToPixelsY(t), twipsToPixelsX(w), twipsToPixelsY(h));
    };
    QCOMPARE(window.Text2->geometry(), rect(2190, 765, 2985, 285));
    QCOMPARE(window.Text18->geometry(), rect(2190, 5085, 2985, 285));
    // Where only topLeft is compared, the 1s for width and height are fillers and play no part in
    // the result.
    QCOMPARE(window.Label9->geometry().topLeft(), rect(180, 5085, 1, 1).topLeft());
    QCOMPARE(window.Text19->geometry(), rect(7500, 975, 1605, 285));
    QCOMPARE(window.Text20->geometry(), rect(7500, 1260, 1605, 285));
    QCOMPARE(window.Text21->geometry(), rect(7500, 1530, 1605, 285));
    QCOMPARE(window.Label24->geometry().topLeft(), rect(5340, 1530, 1, 1).topLeft());
    QCOMPARE(window.Image1->geometry(), rect(6030, 765, 3000, 5295));
    QCOMPARE(window.Picture1->geometry().topLeft(), rect(3120, 60, 1, 1).topLeft());
    QCOMPARE(window.Command1->geometry(), rect(5760, 5490, 1320, 465));
    QCOMPARE(window.Command2->geometry(), rect(7875, 5445, 1320, 465));
    frmSysteminfo2 *details = window.details();
    QCOMPARE(details->Text1->geometry(), rect(1440, 990, 4965, 5190));
    QCOMPARE(details->Command2->geometry(), rect(6540, 5820, 825, 375));
    // The lines frame the dialog 60 twips in from the sides and 120 from top and bottom. With a
    // size of 7560 by 6540 that puts Line2 at 7560 - 60 = 7500 and Line3 at 6540 - 120 = 6420.
    QCOMPARE(details->Line1->geometry().topLeft(), rect(60, 120, 1, 1).topLeft());
    QCOMPARE(details->Line3->geometry().topLeft(), rect(60, 6420, 1, 1).topLeft());
    QCOMPARE(details->Line2->geometry().left(), twipsToPixelsX(7500));
}

// shift is in twips and moves the window right and up by the same amount; 0 leaves it centred.
void TestSysinfoWindows::placement_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<int>("shift");
    QTest::newRow("640") << DisplayClass::Screen640 << 100;
    QTest::newRow("800") << DisplayClass::Screen800 << 0;
    QTest::newRow("1024") << DisplayClass::Screen1024 << 0;
}

void TestSysinfoWindows::placement()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(int, shift);
    // Must come before the window is built, since the position is compared straight after
    // construction.
    setDisplayClass(displayClass);
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    const QSizeF screen = screenSizeTwips();
    // In the 640 class the window sits 100 twips right of the centre and 100 above it. The shift
    // is added before the conversion to pixels, because rounding origin and shift separately could
    // end one pixel off.
    QCOMPARE(window.pos(), QPoint(twipsToPixelsX(centredOrigin(screen.width(), 9480) + shift),
                                  twipsToPixelsY(centredOrigin(screen.height(), 6255) - shift)));
    // The details are centred whatever the class.
    QCOMPARE(window.details()->pos(), QPoint(twipsToPixelsX(centredOrigin(screen.width(), 7560)),
                                             twipsToPixelsY(centredOrigin(screen.height(), 6540))));
}

// The expected text comes from a second System on the same fake, so the fake also counts the
// queries made by the test itself.
void TestSysinfoWindows::detailsHoldTheReport()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    System system(api);
    const QString report = driveReport(system, system.DriveList());
    // Made when asked for, not while the window opens.
    QCOMPARE(window.details()->text(), QString());
    // Called directly, Drives fills the hidden details without opening a modal dialog, so no timer
    // is needed.
    window.Drives();
    QCOMPARE(window.details()->text(), report);
    QString shown = report;
    // text() keeps the line ends of the report, while QPlainTextEdit gives its text back with a
    // bare newline, so the expected text is converted for the widget alone.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(window.details()->Text1->toPlainText(), shown);
    QVERIFY(report.contains(QStringLiteral("Disk /media/floppy :\r\nDrive Type        = Removable drive\r\n"
                                           "Total disk space  = No disk loaded")));
    // The report is appended to what the details already hold.
    window.Drives();
    QCOMPARE(window.details()->text(), report + report);
    // Three reports, one built by the test and two by Drives, ask each of the five drives for its
    // space once, which makes 15. Opening the window adds none.
    QCOMPARE(api.spaceQueries, 3 * 5);
}

// Follows one click through to its end: the details appear filled, close and are destroyed, the
// button is disabled and the main window stays open.
void TestSysinfoWindows::moreInformationShowsDetailsThenDisables()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool seen = false;
    QString seenText;
    // Armed before the click, because the click blocks in the event loop of the details and the
    // timer fires in there. The locals captured by reference are still alive at that point.
    closeModalSoon([&](QWidget *modal) {
        auto *details = static_cast<frmSysteminfo2 *>(modal);
        seen = details->isVisible();
        seenText = details->Text1->toPlainText();
        QVERIFY(window.Command1->isEnabled()); // still enabled while the details are open
    });
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(seenText.contains(QStringLiteral("Total disk space  = 2.000.398.934.016 Bytes")));
    QVERIFY(!window.Command1->isEnabled());
    // Closing the details destroys the object as well as hiding it, so details() stays null until
    // the main window is shown anew.
    QVERIFY(window.details() == nullptr);
    QVERIFY(window.findChildren<frmSysteminfo2 *>().isEmpty());
    QVERIFY(window.isVisible());
}

// Opens two window objects in turn on one fake; nothing of the first, neither its disabled button
// nor its values, may reach the second.
void TestSysinfoWindows::reopeningStartsAfresh()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    {
        frmSystemInfo first(services);
        first.show();
        closeModalSoon([](QWidget *) {});
        QTest::mouseClick(first.Command1, Qt::LeftButton);
        QVERIFY(!first.Command1->isEnabled());
        first.reject();
    }
    // The facts change between the two windows, so a value kept from the first would show up. For
    // memory, 2048 * 1024 bytes must read 2048 Kb.
    api.user = QStringLiteral("bob");
    api.memory = SystemApi::MemoryStatus{50, quint64(2048) * 1024, quint64(1024) * 1024};
    api.addDrive(QStringLiteral("/media/new"), SystemApi::DriveRemovable, 4096, 0, QStringLiteral("NEW"), 5);

    frmSystemInfo second(services);
    QVERIFY(second.Command1->isEnabled());
    QCOMPARE(second.Text4->text(), QStringLiteral("bob"));
    QCOMPARE(second.Text14->text(), QStringLiteral("2048 Kb"));
    QCOMPARE(second.Text16->text(), QStringLiteral("50 %"));
    QCOMPARE(second.Text17->text(), QStringLiteral("2")); // removable drives
    // One query per window: opening the details and closing the first window asked for no further
    // memory status.
    QCOMPARE(api.memoryQueries, 2);
    QCOMPARE(api.versionQueries, 2);
    QVERIFY(second.details());
    second.Drives();
    QVERIFY(second.details()->text().contains(QStringLiteral("Disk /media/new :")));
    // Counters start at 0 again: five drives before, six now, each counted once.
    const int sum = second.Text17->text().toInt() + second.Text18->text().toInt() + second.Text19->text().toInt()
                    + second.Text20->text().toInt() + second.Text21->text().toInt();
    QCOMPARE(sum, 6);
}

// Hides and shows a single window object, where reopeningStartsAfresh builds a second one. The new
// show must redo the work of the constructor, with captions, values, empty details and an enabled
// button.
void TestSysinfoWindows::showingTheSameWindowAgainQueriesAgain()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    window.show();
    closeModalSoon([](QWidget *) {});
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    window.reject();
    QVERIFY(!window.isVisible());

    api.computer = QStringLiteral("renamed-host");
    window.show();
    QVERIFY(window.Command1->isEnabled());
    QCOMPARE(window.Text10->text(), QStringLiteral("renamed-host"));
    QCOMPARE(window.Label17->text(), QStringLiteral("Computer Name"));
    // One query comes from the constructor and one from the second show; the first show adds none.
    QCOMPARE(api.memoryQueries, 2);
    QVERIFY(window.details());
    QCOMPARE(window.details()->text(), QString());
    window.Drives();
    QVERIFY(window.details()->text().startsWith(QStringLiteral("\r\nDisk / :\r\n")));
    // Drives appends, so details kept from the first showing would now hold the block for / twice.
    QCOMPARE(window.details()->text().count(QStringLiteral("Disk / :")), 1);
}

void TestSysinfoWindows::escAndCancelClose_data()
{
    QTest::addColumn<bool>("useEsc");
    QTest::newRow("Esc") << true;
    QTest::newRow("Cancel") << false;
}

// Both ways out must make exec return Rejected. The zero timer is set beforehand because exec
// blocks; it fires once the dialog's event loop is running.
void TestSysinfoWindows::escAndCancelClose()
{
    QFETCH(bool, useEsc);
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    int result = -1;
    QTimer::singleShot(0, &window, [&] {
        if (useEsc)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            QTest::mouseClick(window.Command2, Qt::LeftButton);
    });
    // With window as its context the timer is dropped when the window is destroyed, so it cannot
    // fire into a later test.
    QTimer::singleShot(5000, &window, [&] { window.done(99); }); // safety net: fails the compare below
    result = window.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
}

// Has a timer of its own because closeModalSoon closes the details by clicking Command2, and here
// Esc must do it. The result has to be the same: details gone, button disabled, main window still
// visible.
void TestSysinfoWindows::escInDetailsClosesOnlyThem()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    window.show();
    bool sawDetails = false;
    QTimer::singleShot(100, &window, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        sawDetails = qobject_cast<frmSysteminfo2 *>(modal) != nullptr;
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    QVERIFY(sawDetails);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Command1->isEnabled());
}

// reject empties the captions as well as the boxes and lets go of the details, so a later show has
// to fill everything again.
void TestSysinfoWindows::closingEmptiesTheWindow()
{
    FakeSystemApi api;
    fillFake(api);
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    window.show();
    QVERIFY(!window.Text2->text().isEmpty());
    window.reject();
    for (QLineEdit *box : window.findChildren<QLineEdit *>())
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QVERIFY(window.Label1->text().isEmpty());
    QVERIFY(window.Command1->text().isEmpty());
    // Objects handed to deleteLater go when an event loop gets to them, and none runs here, so
    // pending deletions are carried out by hand before the search for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.findChildren<frmSysteminfo2 *>().isEmpty());
}

// Opening may use the list of drives and their types but must not question a disk. The hook makes
// each such question slow and notes its root, so a breach shows both in the list and in the time
// taken.
void TestSysinfoWindows::openingDoesNotWaitForAStalledDrive()
{
    FakeSystemApi api;
    fillFake(api);
    api.addDrive(QStringLiteral("/mnt/stalled"), SystemApi::DriveRemote, quint64(1) << 30, 0);
    // Any question about a disk waits as a stalled mount would (bounded, so
    // the test cannot hang) and is recorded.
    QStringList askedWhileOpening;
    bool opening = true;
    api.onDriveQuery = [&](const QString &root) {
        if (!opening)
            return;
        askedWhileOpening << root;
        // The semaphore starts with nothing to acquire and nobody releases it, so tryAcquire waits
        // out its full 3000 ms.
        QSemaphore never;
        never.tryAcquire(1, 3000);
    };
    const SystemInfoServices services{.systemApi = api};
    QElapsedTimer timer;
    timer.start();
    frmSystemInfo window(services);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(askedWhileOpening, QStringList());
    // The limit is below the 3000 ms of one stalled question, so even a single one would exceed
    // it.
    QVERIFY(timer.elapsed() < 2500);
    QCOMPARE(window.Text21->text(), QStringLiteral("2")); // counted from the mount table alone

    // Asking for the details is asking the drives.
    opening = false;
    QString seenText;
    closeModalSoon([&](QWidget *modal) { seenText = static_cast<frmSysteminfo2 *>(modal)->Text1->toPlainText(); });
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    QVERIFY(seenText.contains(QStringLiteral("Disk /mnt/stalled :")));
    // One report over six drives, the five from fillFake and the stalled one, with nothing added
    // by opening.
    QCOMPARE(api.spaceQueries, 6);
}

void TestSysinfoWindows::unreadableFactsShowAsUnknown()
{
    // As with /proc unreadable: no memory status, no processor count or mask,
    // "/" listed but of no known type.
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveUnknown, quint64(4096), 0);
    // Type 586 is still known here, so the processor name appears although count and mask, both 0,
    // read unknown.
    api.processor = SystemApi::ProcessorInfo{586, 0, 0};
    const SystemInfoServices services{.systemApi = api};
    frmSystemInfo window(services);
    const QString unknown = QStringLiteral("unknown");
    // The drive boxes, Text17 to Text21, must read unknown and not 0 when the one drive listed
    // belongs to none of their kinds.
    for (QLineEdit *box : {window.Text2, window.Text3, window.Text11, window.Text12, window.Text14, window.Text15,
                           window.Text16, window.Text17, window.Text18, window.Text19, window.Text20, window.Text21})
        QCOMPARE(box->text(), unknown);
    QCOMPARE(window.Text13->text(), QStringLiteral("Intel Pentium"));
    window.Drives();
    // System::DriveType gives an empty string for a type without a name; the report puts the word
    // unknown in its place.
    QVERIFY(window.details()->text().startsWith(QStringLiteral("\r\nDisk / :\r\nDrive Type        = unknown\r\n")));
}

// Widgets need an application object, which QTEST_MAIN creates before the tests run.
QTEST_MAIN(TestSysinfoWindows)
#include "tst_sysinfo_windows.moc"
