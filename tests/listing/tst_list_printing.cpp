// PrintMessage and the page loop on a recording printer and a formatter that
// places a fixed share of the text a page: the header block line by line,
// the content rectangle, page numbers and every failure.

#include "common/fake_message_boxes.h"
#include "common/fake_print_ports.h"
#include "document/fake_document_buffer.h"
#include "listing/fake_list_window.h"
#include "listing/list_printing.h"
#include "printing/rtf_print.h"
#include "shell/error_numbers.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// One print set-up with every port replaced by a fake. The printing object is built from the
// members above it, and members are initialised in order of declaration, so it has to stay last.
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
        // The formatter is told the length separately from the document, so both are set here
        // together. A length of 250 with 100 a page gives pages starting at 0, 100 and 200.
        document.load(QString(length, QLatin1Char('x')));
        formatter.length = length;
        formatter.perPage = perPage;
    }
};

// The header of page 1 at the fixed clock's time and date. The spaces are part of what is tested:
// five stand before "Page=" here, four on later pages.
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
    void twoJobsNumberTheirOwnPages();
    void aPageAloneIsWhatThePrintPutsThere_data();
    void aPageAloneIsWhatThePrintPutsThere();
    void pageSetupMargins_data();
    void pageSetupMargins();
    void printPreviewAsPrint();
};

void ListPrintingTest::headerTexts_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first page") << true << 1 << kFirst;
    QTest::newRow("page 2: four spaces, no time") << false << 2
                                                  << QStringLiteral("  Date= 01.02.2003    Page=  2");
    // The number is not padded to a width: two spaces follow "Page=" for 12 just as they do for 2.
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
    // Half a page of text, so the print must finish without asking for a second page.
    h.text(50, 100);
    h.printing.PrintMessage();
    QVERIFY(h.boxes.shown.isEmpty());
    QCOMPARE(h.printer.jobs, 1);
    QVERIFY(h.printer.ended);
    QVERIFY(!h.printer.aborted);
    // Three lines of one space, the header line, the rule, one line of one space.
    const QList<RecordingPrinter::Line> lines = h.printer.lines;
    // Three blank lines, the header and one more blank line make up the block. The rule is
    // recorded apart from the lines.
    QCOMPARE(lines.size(), 5);
    for (int i : {0, 1, 2, 4})
        QCOMPARE(lines.at(i).text, QStringLiteral(" "));
    QCOMPARE(lines.at(3).text, kFirst);
    // Each line moves the position down by 240 twips, so the fourth line starts at 720.
    QCOMPARE(lines.at(3).y, 3 * 240);
    QCOMPARE(h.printer.rules.size(), 1);
    const RecordingPrinter::Rule rule = h.printer.rules.first();
    QCOMPARE(rule.x1, 0);
    QCOMPARE(rule.x2, h.printer.paperW);
    QCOMPARE(rule.y1, 4 * 240); // where the header line left the position
    QCOMPARE(rule.y2, rule.y1);
    QCOMPARE(rule.rgb, 0u);
    // The rule and the line after it share y = 960, which shows that drawing the rule does not
    // move the position.
    QCOMPARE(lines.at(4).y, 4 * 240); // after the rule
    // The formatter once, from the start to the end, on the printer.
    QCOMPARE(h.formatter.calls.size(), 1);
    QCOMPARE(h.formatter.calls.first().from, 0);
    QCOMPARE(h.formatter.calls.first().to, -1);
    // Layout is measured on the device it is drawn on, so the line breaks are those of the printer
    // itself.
    QCOMPARE(h.formatter.calls.first().device, &h.printer);
    QCOMPARE(h.formatter.calls.first().measureDevice, &h.printer);
    // The formatter's cached layout has to be let go once when the print is over, not once a page.
    QCOMPARE(h.formatter.releases, 1);
    QCOMPARE(h.printing.lastPageNumber(), 1);
    QVERIFY(!h.printing.lastFailure());
}

void ListPrintingTest::threePages()
{
    Harness h;
    h.text(250, 100);
    // The button starts disabled so that the last check of this test can show that printing
    // enables it.
    h.window.setEnabled(ListControl::Command2, false);
    h.printing.PrintMessage();
    QVERIFY(h.boxes.shown.isEmpty());
    QCOMPARE(h.printing.lastPageNumber(), 3);
    QCOMPARE(h.formatter.calls.size(), 3);
    // Each request starts where the page before it stopped: 0, 100, 200.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(h.formatter.calls.at(i).from, i * 100);
    const QStringList headers = {kFirst, QStringLiteral("  Date= 01.02.2003    Page=  2"),
                                 QStringLiteral("  Date= 01.02.2003    Page=  3")};
    // Every page gets the whole five-line block again; only the header text differs, with the time
    // on page 1 alone.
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
    // The rectangle is measured from the corner of the printable area, not of the paper, so the
    // offset comes off all four coordinates. With margins of 1440 this gives 1080, 1080, 10440 and
    // 14040.
    QCOMPARE(r.content, (TwipsBox{1440 - 360, 1440 - 360, 12240 - 1440 - 360, 15840 - 1440 - 360}));
    // The page rectangle loses the offset on both sides, 2 x 360 = 720 twips, and starts at 0.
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
    // Text for two pages, so that both the first and the later form of the header are placed.
    h.text(150, 100);
    h.printer.charWidth = charWidth;
    h.printing.PrintMessage();
    for (int page = 1; page <= 2; ++page) {
        const auto lines = h.printer.linesOfPage(page);
        // The start follows the font: 50 x 60 = 3000 twips for the small one, 50 x 140 = 7000 for
        // the larger. Only the header line is moved; the blank lines checked below stay at 0.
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
    QCOMPARE(h.printing.lastPageNumber(), 3);
    // The recorder keeps adding lines from job to job. Clearing them makes index 3 the header of
    // the second print, which must again be that of page 1.
    h.printer.lines.clear();
    h.printing.PrintMessage();
    QCOMPARE(h.printer.jobs, 2);
    QCOMPARE(h.printer.lines.at(3).text, kFirst);
    // The count is 3 again, not 6: the page number starts afresh with each print.
    QCOMPARE(h.printing.lastPageNumber(), 3);
}

void ListPrintingTest::emptyDocument()
{
    Harness h;
    // The document is left without text, so the message has to come before the printer or the
    // formatter is touched.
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
    // Text is loaded so that the empty document cannot be what stops the print. The picture view
    // stops it without a message.
    h.text(50, 100);
    h.window.picture = true;
    h.printing.PrintMessage();
    QVERIFY(h.boxes.shown.isEmpty());
    QCOMPARE(h.printer.jobs, 0);
}

void ListPrintingTest::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // what the printer says of it, if anything
    const QString full = QStringLiteral("Cannot write \"/tmp/list.pdf\": No space left on device");
    // The fault is a small code that the test below takes apart: "line N" makes the printer refuse
    // the line with that index, counted from 0 over the whole job.
    QTest::newRow("no printer: the first line fails") << "line 0" << QString();
    QTest::newRow("a line of the later header") << "line 7" << QString();
    QTest::newRow("a line of the later header, with the system's reason") << "line 7" << full;
    QTest::newRow("new page refused") << "new page" << QString();
    QTest::newRow("new page refused, with the system's reason") << "new page" << full;
    QTest::newRow("job refused at the end") << "end" << QString();
    QTest::newRow("job refused at the end: the disk is full") << "end" << full;
    QTest::newRow("formatter cannot draw") << "cannot draw" << QString();
    QTest::newRow("formatter places nothing") << "stall" << QString();
    // Margins of 1440 on both sides need 2880 twips, more than the 2000 of this paper, so no width
    // is left for the text.
    QTest::newRow("no room inside the margins") << "tiny paper" << QString();
}

void ListPrintingTest::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    Harness h;
    // Three pages are needed for the faults that show up only after the first, such as a refused
    // new page.
    h.text(250, 100);
    if (!reason.isEmpty())
        h.printer.refusal = Failure{err::PathFileAccess, 0, reason};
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
    // However far the job got, the user sees one message, not one for each page or line.
    QCOMPARE(h.boxes.shown.size(), 1);
    const ShownBox box = h.boxes.shown.first();
    // The printer's message, and the system's reason on a line of its own
    // where there is one.
    const QString message = QStringLiteral("Your selected deafult printer does not want to work with Quillmark");
    // The reason is added only when the printer gives one, so without it the text must not end in
    // an empty line.
    QCOMPARE(box.text, reason.isEmpty() ? message : message + QLatin1Char('\r') + reason);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(box.icon, MsgIcon::None);
    QCOMPARE(box.title, QStringLiteral("Quillmark 3"));
    QVERIFY(!h.printer.ended);
    // The failure stays readable after the message. Without a reason from the printer its number
    // is 0 and its detail empty.
    QVERIFY(h.printing.lastFailure());
    QCOMPARE(h.printing.lastFailure()->detail, reason);
    QCOMPARE(h.printing.lastFailure()->number, reason.isEmpty() ? 0 : err::PathFileAccess);
    // A started job is discarded, and the formatter lets go of its layout.
    if (h.printer.jobs > 0)
        QVERIFY(h.printer.aborted);
    // A fault before the first request to the formatter leaves no layout to release, so the count
    // is checked only once the formatter has been called.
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

// A print and a preview of one document laid out side by side, page by
// page: each numbers its own pages from 1.
void ListPrintingTest::twoJobsNumberTheirOwnPages()
{
    // Each job has its own printer and formatter but shares the clock. Taking pages in turn would
    // show up a page number kept in common, which separate runs would not.
    RecordingPrinter paper, preview;
    FixedPageFormatter first, second;
    first.length = 250;
    second.length = 450;
    FixedClock clock;
    RTFPRINT::PrintJob a(paper, first, clock);
    RTFPRINT::PrintJob b(preview, second, clock);
    // The order each job needs: the first header, then begin with the margins, then one printPage
    // for each page, then end.
    QVERIFY(a.printFirstHeader());
    QVERIFY(b.printFirstHeader());
    QVERIFY(a.begin(1440, 1440, 1440, 1440));
    QVERIFY(b.begin(1440, 1440, 1440, 1440));
    bool aMore = true, bMore = true;
    while (aMore || bMore) {
        if (aMore) {
            const Result<bool> more = a.printPage();
            // The result is tested for failure before its value is read. A value of false means
            // that the page just printed was the last.
            QVERIFY(more);
            aMore = *more;
        }
        // The second job has five pages against three, so it goes on alone after the first has
        // finished.
        if (bMore) {
            const Result<bool> more = b.printPage();
            QVERIFY(more);
            bMore = *more;
        }
    }
    QVERIFY(a.end());
    QVERIFY(b.end());
    QCOMPARE(a.PageNumber(), 3);
    QCOMPARE(b.PageNumber(), 5);
    auto headers = [](const RecordingPrinter &printer, int pages) {
        QStringList out;
        for (int page = 1; page <= pages; ++page)
            out << printer.linesOfPage(page).value(3).text;
        return out;
    };
    auto expected = [](int pages) {
        QStringList out{kFirst};
        for (int page = 2; page <= pages; ++page)
            out << QStringLiteral("  Date= 01.02.2003    Page=  %1").arg(page);
        return out;
    };
    QCOMPARE(headers(paper, 3), expected(3));
    QCOMPARE(headers(preview, 5), expected(5));
    QVERIFY(paper.ended);
    QVERIFY(preview.ended);
}

void ListPrintingTest::aPageAloneIsWhatThePrintPutsThere_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("the first, with the time") << 1;
    QTest::newRow("a later one") << 3;
    QTest::newRow("the last") << 4;
}

// A preview draws a page by itself, from where it starts: the header block
// and the formatter's request are those the whole print gives that page,
// and measuring a page prints nothing.
void ListPrintingTest::aPageAloneIsWhatThePrintPutsThere()
{
    QFETCH(int, page);
    RecordingPrinter whole, alone;
    FixedPageFormatter printed, drawn;
    // 350 characters make four pages, the last one only half full, which lets the last row test a
    // page that ends with the text.
    printed.length = drawn.length = 350;
    FixedClock clock;
    RTFPRINT::PrintJob job(whole, printed, clock);
    QVERIFY(job.printFirstHeader());
    // The margins differ from side to side, so mixing up two of them would change the rectangle
    // compared further down.
    QVERIFY(RTFPRINT::PrintRichText(job, 1440, 2000, 1000, 1440));
    QCOMPARE(job.PageNumber(), 4);

    RTFPRINT::PrintJob preview(alone, drawn, clock);
    QVERIFY(preview.setMargins(1440, 2000, 1000, 1440));
    // Setting the margins may not put anything on the printer, since a preview does it before it
    // draws.
    QVERIFY(alone.lines.isEmpty());
    const Result<int> next = preview.printPageAlone(page, (page - 1) * 100);
    QVERIFY(next);
    // The returned value is where the next page starts. Page 3 runs from 200 to 300; page 4 starts
    // at 300 and stops at 350, the end of the text.
    QCOMPARE(*next, std::min(350, page * 100));
    QCOMPARE(preview.PageNumber(), page);
    const auto texts = [](const QList<RecordingPrinter::Line> &lines) {
        QStringList out;
        for (const RecordingPrinter::Line &l : lines)
            out << QStringLiteral("%1,%2 %3").arg(l.x).arg(l.y).arg(l.text);
        return out;
    };
    // The page drawn alone is the first on its own printer, whatever its number, so page 1 there
    // is compared with the numbered page of the whole print.
    QCOMPARE(texts(alone.linesOfPage(1)), texts(whole.linesOfPage(page)));
    QCOMPARE(alone.rules.size(), 1);
    QCOMPARE(alone.rules.first().y1, whole.rules.at(page - 1).y1);
    // The whole print made one request a page, so page N is found at index N - 1.
    const FormatRange asPrinted = printed.calls.at(page - 1);
    const FormatRange asDrawn = drawn.calls.last();
    QCOMPARE(asDrawn.content, asPrinted.content);
    QCOMPARE(asDrawn.page, asPrinted.page);
    QCOMPARE(asDrawn.from, asPrinted.from);
    QVERIFY(asDrawn.draw);

    const int before = int(alone.lines.size());
    // Measuring from 100 has to find the next start, 200, through a request with draw off, and
    // leave the lines and the job count as they were.
    const Result<int> measured = preview.measurePage(100);
    QVERIFY(measured);
    QCOMPARE(*measured, 200);
    QVERIFY(!drawn.calls.last().draw);
    QCOMPARE(int(alone.lines.size()), before);
    QCOMPARE(alone.jobs, 1);
}

void ListPrintingTest::pageSetupMargins_data()
{
    // The recording printer: Letter (12240 x 15840 twips), a quarter inch
    // (360 twips) unprintable on every side, lines of 240 twips: the
    // header block ends at 360 + 5 x 240 = 1560 twips from the top.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<PageMargins>("answer");
    QTest::addColumn<PageMargins>("kept");
    QTest::addColumn<bool>("refused");
    QTest::newRow("wider margins") << true << PageMargins{2880, 2000, 720, 1800} << PageMargins{2880, 2000, 720, 1800}
                                   << false;
    // A top margin of 600 would put the list over the header, so it is raised to 1560, the end of
    // the header block. The other sides stay as answered.
    QTest::newRow("a top margin inside the header block")
        << true << PageMargins{1440, 600, 1440, 1440} << PageMargins{1440, 1560, 1440, 1440} << false;
    // Left 100, right 0 and bottom 200 are each raised to 360, the edge the printer cannot reach;
    // the top of 2000 is already clear of the header.
    QTest::newRow("into the unprintable edge")
        << true << PageMargins{100, 2000, 0, 200} << PageMargins{360, 2000, 360, 360} << false;
    // 12240 - 5500 - 5500 leaves 1240 twips across, below the inch of 1440, so the whole answer is
    // refused and not adjusted.
    QTest::newRow("less than an inch left across")
        << true << PageMargins{5500, 2000, 5500, 1440} << PageMargins{} << true;
    // 15840 - 7000 - 7500 leaves 1340 twips down, again less than 1440.
    QTest::newRow("less than an inch left down")
        << true << PageMargins{1440, 7000, 1440, 7500} << PageMargins{} << true;
    // The answer in this row is never handed to the dialog; it differs from the default so that
    // taking it over by mistake would be noticed.
    QTest::newRow("cancelled") << false << PageMargins{2880, 2880, 2880, 2880} << PageMargins{} << false;
}

// The margins chosen in the page setup are every later print's, kept clear
// of the header block and the printer's unprintable edge; margins without
// room for the list are refused, and the margins stay as they were.
void ListPrintingTest::pageSetupMargins()
{
    QFETCH(bool, answered);
    QFETCH(PageMargins, answer);
    QFETCH(PageMargins, kept);
    QFETCH(bool, refused);
    Harness h;
    // A dialog left without an answer acts as cancelled.
    if (answered)
        h.setup.pageSetupAnswer = answer;
    // Only cancelling returns false. The refused rows were answered too, so they return true
    // although the margins stay unchanged.
    QCOMPARE(h.printing.pageSetup(), answered);
    // The dialog showed the margins in force: an inch on every side.
    QCOMPARE(h.setup.pageSetupsShown, QList<PageMargins>{PageMargins{}});
    QCOMPARE(h.printing.margins(), kept);
    QCOMPARE(h.boxes.shown.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(h.boxes.shown.first().text,
                 QStringLiteral("The margins leave too little room for the list on this paper. The margins stay as "
                                "they were."));
        QCOMPARE(h.boxes.shown.first().icon, MsgIcon::Exclamation);
    }

    // The next print lays the list out inside them.
    h.text(10, 100);
    h.printing.PrintMessage();
    // The kept margins are compared, not the answered ones. With a top raised to 1560 the content
    // starts at 1200, directly below the five header lines of 240.
    QCOMPARE(h.formatter.calls.first().content,
             (TwipsBox{kept.left - 360, kept.top - 360, 12240 - kept.right - 360, 15840 - kept.bottom - 360}));
    // And the next page setup starts from them.
    h.setup.pageSetupAnswer.reset();
    h.printing.pageSetup();
    QCOMPARE(h.setup.pageSetupsShown.last(), kept);
}

// File, Print Preview as File, Print: the guard, the empty list's message,
// and the printer's message when there are no pages to show.
void ListPrintingTest::printPreviewAsPrint()
{
    Harness h;
    int opened = 0;
    // Makes the callback that opens the preview. It counts its calls, and its result says whether
    // there were pages to show. The flag is captured by value because the inner function outlives
    // this call.
    const auto open = [&opened](bool shows) {
        return [&opened, shows] {
            ++opened;
            return shows;
        };
    };
    h.printing.PrintPreview(open(true));
    QCOMPARE(opened, 0);
    QCOMPARE(h.boxes.shown.size(), 1);
    QCOMPARE(h.boxes.shown.first().text, QStringLiteral("Nothing to print!"));
    h.text(10, 100);
    h.window.picture = true;
    h.printing.PrintPreview(open(true));
    QCOMPARE(opened, 0);
    // The count is still 1 from the empty document before, so the picture view added no message.
    QCOMPARE(h.boxes.shown.size(), 1);
    h.window.picture = false;
    h.printing.PrintPreview(open(true));
    QCOMPARE(opened, 1);
    QCOMPARE(h.boxes.shown.size(), 1);
    // A callback that returns false has been called, but its answer is treated as a printer
    // failure, so the second message appears.
    h.printing.PrintPreview(open(false));
    QCOMPARE(opened, 2);
    QCOMPARE(h.boxes.shown.size(), 2);
    QCOMPARE(h.boxes.shown.last().text, printText::printerFailure());
    QCOMPARE(h.boxes.shown.last().title, QStringLiteral("Quillmark 3"));
    // The preview itself prints nothing.
    QCOMPARE(h.printer.jobs, 0);
}

// Everything here runs on fakes without a window, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(ListPrintingTest)
#include "tst_list_printing.moc"
