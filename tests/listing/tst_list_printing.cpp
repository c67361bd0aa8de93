// PrintMessage and the page loop on a recording printer and a formatter that
// places a fixed share of the text a page: the header block line by line,
// the content rectangle, page numbers and every failure.

#include "common/fake_message_boxes.h"
#include "common/fake_print_ports.h"
#include "document/fake_document_buffer.h"
#include "listing/fake_list_window.h"
#include "listing/list_printing.h"
#include "printing/rtf_print.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

struct Harness
{
    FakeDocumentBuffer document;
    FakeListWindow window;
    FakeMessageBoxes boxes;
    RecordingPrinter printer;
    FixedPageFormatter formatter;
    FixedClock clock;
    RecordingPrinterSetup setup;
    ListPrinting printing{ListPrintingPorts{document, window, boxes, printer, formatter, clock, setup}};

    // A document of the given length; the formatter places perPage
    // characters a page.
    void text(int length, int perPage)
    {
        document.load(QString(length, QLatin1Char('x')));
        formatter.length = length;
        formatter.perPage = perPage;
    }
};

const QString kFirst = QStringLiteral("  Time= 12:34:56  Date= 01.02.2003     Page=  1");

} // namespace

class ListPrintingTest : public QObject
{
    Q_OBJECT
private slots:
    void headerTexts_data();
    void headerTexts();
    void onePage();
    void threePages();
    void contentRectangleFollowsTheOffsets();
    void headerStartsAtTheWidthOfFiftySpaces_data();
    void headerStartsAtTheWidthOfFiftySpaces();
    void everyPrintStartsAtPageOne();
    void emptyDocument();
    void pictureViewPrintsNothing();
    void failures_data();
    void failures();
    void printSetupShowsTheSetupForm();
};

void ListPrintingTest::headerTexts_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first page") << true << 1 << kFirst;
    QTest::newRow("page 2: four spaces, no time") << false << 2
                                                  << QStringLiteral("  Date= 01.02.2003    Page=  2");
    QTest::newRow("page 12") << false << 12 << QStringLiteral("  Date= 01.02.2003    Page=  12");
}

void ListPrintingTest::headerTexts()
{
    QFETCH(bool, first);
    QFETCH(int, page);
    QFETCH(QString, expected);
    const QString got = first ? RTFPRINT::firstPageHeader(QStringLiteral("12:34:56"), QStringLiteral("01.02.2003"), page)
                              : RTFPRINT::laterPageHeader(QStringLiteral("01.02.2003"), page);
    QCOMPARE(got, expected);
}

void ListPrintingTest::onePage()
{
    Harness h;
    h.text(50, 100);
    h.printing.PrintMessage();
    QVERIFY(h.boxes.shown.isEmpty());
    QCOMPARE(h.printer.jobs, 1);
    QVERIFY(h.printer.ended);
    QVERIFY(!h.printer.aborted);
    // Three lines of one space, the header line, the rule, one line of one space.
    const QList<RecordingPrinter::Line> lines = h.printer.lines;
    QCOMPARE(lines.size(), 5);
    for (int i : {0, 1, 2, 4})
        QCOMPARE(lines.at(i).text, QStringLiteral(" "));
    QCOMPARE(lines.at(3).text, kFirst);
    QCOMPARE(lines.at(3).y, 3 * 240);
    QCOMPARE(h.printer.rules.size(), 1);
    const RecordingPrinter::Rule rule = h.printer.rules.first();
    QCOMPARE(rule.x1, 0);
    QCOMPARE(rule.x2, h.printer.paperW);
    QCOMPARE(rule.y1, 4 * 240); // where the header line left the position
    QCOMPARE(rule.y2, rule.y1);
    QCOMPARE(rule.rgb, 0u);
    QCOMPARE(lines.at(4).y, 4 * 240); // after the rule
    // The formatter once, from the start to the end, on the printer.
    QCOMPARE(h.formatter.calls.size(), 1);
    QCOMPARE(h.formatter.calls.first().from, 0);
    QCOMPARE(h.formatter.calls.first().to, -1);
    QCOMPARE(h.formatter.calls.first().device, &h.printer);
    QCOMPARE(h.formatter.calls.first().measureDevice, &h.printer);
    QCOMPARE(h.formatter.releases, 1);
    QCOMPARE(RTFPRINT::PageNumber, 1);
    QVERIFY(h.printing.lastFailure().isEmpty());
}

void ListPrintingTest::threePages()
{
    Harness h;
    h.text(250, 100);
    h.window.setEnabled(ListControl::Command2, false);
    h.printing.PrintMessage();
    QVERIFY(h.boxes.shown.isEmpty());
    QCOMPARE(RTFPRINT::PageNumber, 3);
    QCOMPARE(h.formatter.calls.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(h.formatter.calls.at(i).from, i * 100);
    const QStringList headers = {kFirst, QStringLiteral("  Date= 01.02.2003    Page=  2"),
                                 QStringLiteral("  Date= 01.02.2003    Page=  3")};
    for (int page = 1; page <= 3; ++page) {
        const auto lines = h.printer.linesOfPage(page);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(3).text, headers.at(page - 1));
        QCOMPARE(lines.at(4).text, QStringLiteral(" "));
    }
    QCOMPARE(h.printer.rules.size(), 3);
    QCOMPARE(h.printer.jobs, 1);
    QVERIFY(h.printer.ended);
    QVERIFY(h.window.isEnabled(ListControl::Command2));
}

void ListPrintingTest::contentRectangleFollowsTheOffsets()
{
    Harness h;
    h.text(10, 100);
    h.printer.dpi = 600;
    h.printer.offsetPixels = 150; // a quarter inch: 360 twips
    h.printing.PrintMessage();
    const FormatRange r = h.formatter.calls.first();
    QCOMPARE(r.content, (TwipsBox{1440 - 360, 1440 - 360, 12240 - 1440 - 360, 15840 - 1440 - 360}));
    QCOMPARE(r.page, (TwipsBox{0, 0, 12240 - 720, 15840 - 720}));
}

void ListPrintingTest::headerStartsAtTheWidthOfFiftySpaces_data()
{
    QTest::addColumn<int>("charWidth");
    QTest::newRow("small font") << 60;
    QTest::newRow("larger font starts further right") << 140;
}

void ListPrintingTest::headerStartsAtTheWidthOfFiftySpaces()
{
    QFETCH(int, charWidth);
    Harness h;
    h.text(150, 100);
    h.printer.charWidth = charWidth;
    h.printing.PrintMessage();
    for (int page = 1; page <= 2; ++page) {
        const auto lines = h.printer.linesOfPage(page);
        QCOMPARE(lines.at(3).x, 50 * charWidth);
        QCOMPARE(lines.at(0).x, 0);
        QCOMPARE(lines.at(4).x, 0);
    }
}

void ListPrintingTest::everyPrintStartsAtPageOne()
{
    Harness h;
    h.text(250, 100);
    h.printing.PrintMessage();
    QCOMPARE(RTFPRINT::PageNumber, 3);
    h.printer.lines.clear();
    h.printing.PrintMessage();
    QCOMPARE(h.printer.jobs, 2);
    QCOMPARE(h.printer.lines.at(3).text, kFirst);
    QCOMPARE(RTFPRINT::PageNumber, 3);
}

void ListPrintingTest::emptyDocument()
{
    Harness h;
    h.printing.PrintMessage();
    QCOMPARE(h.boxes.shown.size(), 1);
    QCOMPARE(h.boxes.shown.first().text, QStringLiteral("Nothing to print!"));
    QCOMPARE(h.boxes.shown.first().title, QStringLiteral("Empty list..."));
    QCOMPARE(h.boxes.shown.first().icon, MsgIcon::Information);
    QCOMPARE(h.printer.jobs, 0);
    QVERIFY(h.printer.lines.isEmpty());
    QVERIFY(h.formatter.calls.isEmpty());
}

void ListPrintingTest::pictureViewPrintsNothing()
{
    Harness h;
    h.text(50, 100);
    h.window.picture = true;
    h.printing.PrintMessage();
    QVERIFY(h.boxes.shown.isEmpty());
    QCOMPARE(h.printer.jobs, 0);
}

void ListPrintingTest::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no printer: the first line fails") << "line 0";
    QTest::newRow("a line of the later header") << "line 7";
    QTest::newRow("new page refused") << "new page";
    QTest::newRow("job refused at the end") << "end";
    QTest::newRow("formatter cannot draw") << "cannot draw";
    QTest::newRow("formatter places nothing") << "stall";
    QTest::newRow("no room inside the margins") << "tiny paper";
}

void ListPrintingTest::failures()
{
    QFETCH(QString, fault);
    Harness h;
    h.text(250, 100);
    if (fault.startsWith(QLatin1String("line ")))
        h.printer.refuseLineAt = fault.mid(5).toInt();
    else if (fault == QLatin1String("new page"))
        h.printer.refuseNewPage = true;
    else if (fault == QLatin1String("end"))
        h.printer.refuseEnd = true;
    else if (fault == QLatin1String("cannot draw"))
        h.formatter.cannotDraw = true;
    else if (fault == QLatin1String("stall"))
        h.formatter.stall = true;
    else if (fault == QLatin1String("tiny paper"))
        h.printer.paperW = 2000;
    h.printing.PrintMessage();
    QCOMPARE(h.boxes.shown.size(), 1);
    const ShownBox box = h.boxes.shown.first();
    QCOMPARE(box.text, QStringLiteral("Your selected deafult printer does not want to work with Quillmark"));
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(box.icon, MsgIcon::None);
    QCOMPARE(box.title, QStringLiteral("Quillmark 3"));
    QVERIFY(!h.printer.ended);
    QVERIFY(!h.printing.lastFailure().isEmpty());
    // A started job is discarded, and the formatter lets go of its layout.
    if (h.printer.jobs > 0)
        QVERIFY(h.printer.aborted);
    if (!h.formatter.calls.isEmpty() && fault != QLatin1String("end"))
        QCOMPARE(h.formatter.releases, 1);
    // A formatter that places nothing is not asked again and again.
    QVERIFY(h.formatter.calls.size() <= 3);
}

void ListPrintingTest::printSetupShowsTheSetupForm()
{
    Harness h;
    h.window.picture = true; // no guard here
    h.printing.printSetup();
    QCOMPARE(h.setup.shown, QList<PrinterDialogForm>{PrinterDialogForm::Setup});
}

QTEST_GUILESS_MAIN(ListPrintingTest)
#include "tst_list_printing.moc"
