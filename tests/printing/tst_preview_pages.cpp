// The print preview's pages on a printer of known paper: the count grows as
// pages are measured and is the print's once the last is known, a page
// looks the same however it was reached, the header keeps the time the
// preview opened at, and paper without room has no pages.

#include "common/fake_paint_target.h"
#include "printing/page_picture_device.h"
#include "printing/preview_pages.h"
#include "printing/rich_text_formatter.h"
#include "printing/rtf_print.h"

#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// The screen's resolution the pictures are compared at.
constexpr double kDpi = 96;

std::unique_ptr<QTextDocument> listOf(int lines)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.25);
    doc->setDefaultFont(font);
    QTextCursor cursor(doc.get());
    for (int i = 1; i <= lines; ++i) {
        if (i > 1)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("/home/anna/Pictures/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
    }
    return doc;
}

// The pages a print of the document makes on the printer: the page loop to
// its end, drawn on pictures nobody looks at.
int printedPages(const QTextDocument &doc, MeasuringPrinter &printer, const PageMargins &margins)
{
    RichTextFormatter formatter(doc);
    PagePictureDevice device(printer, printer);
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    device.startPage(&painter);
    FixedClock clock;
    RTFPRINT::PrintJob job(device, formatter, clock);
    if (!job.printFirstHeader()
        || !RTFPRINT::PrintRichText(job, margins.left, margins.top, margins.right, margins.bottom))
        return -1;
    return job.PageNumber();
}

} // namespace

class PreviewPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void theCountGrowsAsPagesAreMeasured_data();
    void theCountGrowsAsPagesAreMeasured();
    void aPageLooksTheSameHoweverItWasReached();
    void nothingPastTheLastPage();
    void theHeaderKeepsTheTimeItOpenedAt();
    void paperWithoutRoomHasNoPages();
    void thePictureIsThePaper();
};

void PreviewPagesTest::theCountGrowsAsPagesAreMeasured_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<PageMargins>("margins");
    QTest::newRow("one page") << 10 << PageMargins{};
    QTest::newRow("many pages") << 700 << PageMargins{};
    QTest::newRow("wide margins") << 700 << PageMargins{2880, 2880, 2880, 2880};
    QTest::newRow("a page exactly full") << 0 << PageMargins{};
    QTest::newRow("a page full and a line") << -1 << PageMargins{};
}

void PreviewPagesTest::theCountGrowsAsPagesAreMeasured()
{
    QFETCH(int, lines);
    QFETCH(PageMargins, margins);
    MeasuringPrinter printer;
    const bool oneMore = lines < 0;
    if (lines <= 0) {
        // As many lines as the first page holds, and the last one's break
        // not after it: the count must not take an empty page 2.
        const std::unique_ptr<QTextDocument> probe = listOf(400);
        PreviewPages pages(*probe, printer, printer, FixedClock{}, margins);
        QVERIFY(pages.learnUpTo(2));
        const int line = int(QStringLiteral("/home/anna/Pictures/IMG_00001.JPG\r\n").size());
        QCOMPARE(pages.pageStart(2) % line, 0);
        lines = pages.pageStart(2) / line + (oneMore ? 1 : 0);
    }
    const std::unique_ptr<QTextDocument> doc = listOf(lines);
    const int expected = printedPages(*doc, printer, margins);
    QVERIFY(expected >= 1);
    PreviewPages pages(*doc, printer, printer, FixedClock{}, margins);
    QVERIFY(pages.usable());
    // What is known before anything was measured: there is a first page.
    QCOMPARE(pages.knownPages(), 1);
    QVERIFY(!pages.pageCount() || expected == 1);
    // One page at a time with no time to spend.
    int steps = 0;
    while (!pages.countOn(0)) {
        ++steps;
        QCOMPARE(pages.knownPages(), steps + 1);
        QVERIFY(!pages.pageCount());
        QVERIFY(steps < 1000);
    }
    QCOMPARE(pages.pageCount(), std::optional<int>(expected));
    QCOMPARE(pages.knownPages(), expected);
}

// Pages drawn in any order, each after others, come out alike: what the
// formatter keeps from one page to the next never leaks into another.
void PreviewPagesTest::aPageLooksTheSameHoweverItWasReached()
{
    MeasuringPrinter printer;
    const std::unique_ptr<QTextDocument> doc = listOf(500);
    PreviewPages inOrder(*doc, printer, printer, FixedClock{}, PageMargins{});
    QList<QImage> pictures;
    for (int page = 1; page <= 4; ++page)
        pictures << inOrder.page(page, kDpi, kDpi);
    PreviewPages jumping(*doc, printer, printer, FixedClock{}, PageMargins{});
    // Page 4 first: the pages before it are measured, not drawn.
    QCOMPARE(jumping.page(4, kDpi, kDpi), pictures.at(3));
    QVERIFY(jumping.knownPages() >= 4);
    QCOMPARE(jumping.page(2, kDpi, kDpi), pictures.at(1));
    QCOMPARE(jumping.page(1, kDpi, kDpi), pictures.at(0));
    QCOMPARE(jumping.page(3, kDpi, kDpi), pictures.at(2));
    QCOMPARE(jumping.page(4, kDpi, kDpi), pictures.at(3));
    // Every page is a page of its own.
    for (int i = 1; i < 4; ++i)
        QVERIFY(pictures.at(i) != pictures.at(i - 1));
}

void PreviewPagesTest::nothingPastTheLastPage()
{
    MeasuringPrinter printer;
    const std::unique_ptr<QTextDocument> doc = listOf(200);
    PreviewPages pages(*doc, printer, printer, FixedClock{}, PageMargins{});
    const int count = printedPages(*doc, printer, PageMargins{});
    QVERIFY(!pages.page(count, kDpi, kDpi).isNull());
    QCOMPARE(pages.pageCount(), std::optional<int>(count));
    QVERIFY(pages.page(count + 1, kDpi, kDpi).isNull());
    QVERIFY(pages.page(0, kDpi, kDpi).isNull());
    QVERIFY(!pages.learnUpTo(count + 1));
    QVERIFY(pages.learnUpTo(count));
}

// The first page's header carries the time: the time the preview opened at,
// however late the page is drawn.
void PreviewPagesTest::theHeaderKeepsTheTimeItOpenedAt()
{
    MeasuringPrinter printer;
    const std::unique_ptr<QTextDocument> doc = listOf(20);
    FixedClock clock;
    PreviewPages opened(*doc, printer, printer, clock, PageMargins{});
    clock.time = QStringLiteral("23:59:59");
    const QImage first = opened.page(1, 2 * kDpi, 2 * kDpi);
    PreviewPages later(*doc, printer, printer, clock, PageMargins{});
    const QImage second = later.page(1, 2 * kDpi, 2 * kDpi);
    QVERIFY(first != second);
    clock.time = QStringLiteral("12:34:56");
    PreviewPages again(*doc, printer, printer, clock, PageMargins{});
    QCOMPARE(again.page(1, 2 * kDpi, 2 * kDpi), first);
}

void PreviewPagesTest::paperWithoutRoomHasNoPages()
{
    MeasuringPrinter printer;
    const std::unique_ptr<QTextDocument> doc = listOf(20);
    PreviewPages pages(*doc, printer, printer, FixedClock{}, PageMargins{7000, 1440, 7000, 1440});
    QVERIFY(!pages.usable());
    QVERIFY(pages.page(1, kDpi, kDpi).isNull());
    QVERIFY(!pages.countOn(10) || !pages.usable());
}

// The picture is the whole paper at the resolution asked for, white where
// nothing is printed, with the header's rule across it under the header.
void PreviewPagesTest::thePictureIsThePaper()
{
    MeasuringPrinter printer;
    const std::unique_ptr<QTextDocument> doc = listOf(5);
    PreviewPages pages(*doc, printer, printer, FixedClock{}, PageMargins{});
    QCOMPARE(pages.paperTwips(), QSize(12240, 15840));
    const QImage page = pages.page(1, 100, 100);
    QCOMPARE(page.size(), QSize(850, 1100));
    // The margins are blank: nothing left of the text's inch but the rule.
    int ruleRow = -1;
    for (int y = 0; y < page.height() && ruleRow < 0; ++y) {
        if (qGray(page.pixel(page.width() / 2, y)) < 128 && qGray(page.pixel(page.width() - 5, y)) < 128)
            ruleRow = y;
    }
    QVERIFY2(ruleRow > 25 && ruleRow < 100, qPrintable(QString::number(ruleRow)));
    for (int y = ruleRow + 2; y < page.height(); ++y) {
        for (int x = 0; x < 95; ++x)
            QVERIFY2(qGray(page.pixel(x, y)) > 250, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    // The text starts an inch from the top, under the rule.
    int firstInk = -1;
    for (int y = ruleRow + 2; y < page.height() && firstInk < 0; ++y) {
        for (int x = 100; x < 400 && firstInk < 0; ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                firstInk = y;
        }
    }
    QVERIFY2(firstInk >= 100 && firstInk < 115, qPrintable(QString::number(firstInk)));
}

QTEST_MAIN(PreviewPagesTest)
#include "tst_preview_pages.moc"
