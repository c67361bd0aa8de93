/*
 * Writes the header block of each page and drives the loop that carries a document across pages.
 * The state shared between steps is a range whose start moves to the position the formatter
 * returns, until it reaches the text length. That range and length are set by setMargins, directly
 * or through begin, so one of them has to succeed before a page is printed or measured. A failure
 * while paging releases the formatter and marks the job finished before it reaches the caller.
 */
#include "printing/rtf_print.h"

#include <utility>

namespace qm::RTFPRINT {

namespace {
const QString kOneSpace = QStringLiteral(" ");

// A failure of the loop itself (the paper, the formatter): the printer
// message says all the user can act on.
Failure loopFailure()
{
    return Failure{};
}
} // namespace

// A minus sign takes the place of the space: 7 gives " 7", -7 gives "-7", and 0 gives " 0".
QString pageNumberText(int page)
{
    // The place of the sign: a space before a positive number.
    return page < 0 ? QString::number(page) : kOneSpace + QString::number(page);
}

QString headerFacts(const QString &time, const QString &date)
{
    return QStringLiteral("Time= ") + time + QStringLiteral("  Date= ") + date;
}

QString firstPageHeader(const QString &time, const QString &date, int page)
{
    return QStringLiteral("  ") + headerFacts(time, date) + QStringLiteral("     Page= ") + pageNumberText(page);
}

QString laterPageHeader(const QString &date, int page)
{
    return QStringLiteral("  Date= ") + date + QStringLiteral("    Page= ") + pageNumberText(page);
}

// Margins count from the paper's edge, but the result counts from the printable area's corner, so
// all four sides shift by the offset. With paper 12000 wide, margins of 1440 and an offset of 200,
// left is 1240 and right is 10360; the width stays 9120.
TwipsBox contentRectangle(const PrinterDevice &printer, int left, int top, int right, int bottom)
{
    const int offsetX = printer.pixelsToTwipsX(printer.physicalOffsetX());
    const int offsetY = printer.pixelsToTwipsY(printer.physicalOffsetY());
    return TwipsBox{left - offsetX, top - offsetY, (printer.paperWidth() - right) - offsetX,
                    (printer.paperHeight() - bottom) - offsetY};
}

TwipsBox pageRectangle(const PrinterDevice &printer)
{
    return TwipsBox{0, 0, printer.printableWidth(), printer.printableHeight()};
}

Result<void> printHeaderAndRule(PrinterDevice &printer, const QString &headerLine)
{
    for (int i = 0; i < 3; ++i) {
        if (Result<void> line = printer.printLine(kOneSpace); !line)
            return line;
    }
    printer.setCurrentX(printer.textWidth(QString(kHeaderIndentSpaces, QLatin1Char(' '))));
    if (Result<void> line = printer.printLine(headerLine); !line)
        return line;
    // Read after the header line is printed, so the rule lies below it.
    const int y = printer.currentY();
    printer.drawLine(0, y, printer.paperWidth(), y, 0x000000);
    return {};
}

PrintJob::PrintJob(PrinterDevice &printer, PageFormatter &richText, PrintClock &clock)
    : m_printer(printer), m_richText(richText), m_clock(clock)
{}

// Hands the failure back unchanged, so a caller can clean up and return in one statement.
Failure PrintJob::fail(Failure failure)
{
    m_richText.release();
    m_finished = true;
    return failure;
}

Result<void> PrintJob::printFirstHeader()
{
    m_pageNumber = 1;
    m_finished = false;
    return printHeaderAndRule(m_printer, firstPageHeader(m_clock.timeText(), m_clock.dateText(), m_pageNumber));
}

Result<void> PrintJob::begin(int leftMargin, int topMargin, int rightMargin, int bottomMargin)
{
    // The last line of the first page's header block; it starts the job when
    // nothing was printed before.
    if (Result<void> line = m_printer.printLine(kOneSpace); !line)
        return line;
    return setMargins(leftMargin, topMargin, rightMargin, bottomMargin);
}

Result<void> PrintJob::setMargins(int leftMargin, int topMargin, int rightMargin, int bottomMargin)
{
    m_range = FormatRange{};
    m_range.device = &m_printer;
    m_range.measureDevice = &m_printer;
    m_range.content = contentRectangle(m_printer, leftMargin, topMargin, rightMargin, bottomMargin);
    m_range.page = pageRectangle(m_printer);
    m_range.from = 0;
    // A negative end means up to the end of the text.
    m_range.to = -1;
    // The paper leaves no room inside the margins.
    if (m_range.content.right <= m_range.content.left || m_range.content.bottom <= m_range.content.top)
        return loopFailure();
    m_textLength = m_richText.textLength();
    return {};
}

// With a length of 500 and a start at 200, an answer of 320 or 500 passes, while 200 or -1 fails.
// An empty document passes with 0, because the second check applies only while text is left.
Result<int> PrintJob::formatted(const FormatRange &range)
{
    const int next = m_richText.formatRange(range);
    // The formatter could not draw on the printer.
    if (next < 0)
        return fail(loopFailure());
    // A page that places nothing would be printed again and again.
    if (next < m_textLength && next <= range.from)
        return fail(loopFailure());
    return next;
}

Result<void> PrintJob::printHeaderBlock()
{
    const QString line = m_pageNumber == 1 ? firstPageHeader(m_clock.timeText(), m_clock.dateText(), m_pageNumber)
                                           : laterPageHeader(m_clock.dateText(), m_pageNumber);
    if (Result<void> header = printHeaderAndRule(m_printer, line); !header)
        return header;
    return m_printer.printLine(kOneSpace);
}

Result<bool> PrintJob::printPage()
{
    const Result<int> next = formatted(m_range);
    if (!next)
        return next.error();
    // Checked before a new page is started, so the text's end leaves no page with a header alone.
    if (*next >= m_textLength)
        return false;
    m_range.from = *next;
    if (Result<void> page = m_printer.newPage(); !page)
        return fail(page.error());
    // Raised before the header block is printed, because the header takes its number from here.
    ++m_pageNumber;
    if (Result<void> header = printHeaderBlock(); !header)
        return fail(header.error());
    m_range.device = &m_printer;
    m_range.measureDevice = &m_printer;
    return true;
}

Result<int> PrintJob::printPageAlone(int page, int from)
{
    m_pageNumber = page;
    m_finished = false;
    if (Result<void> header = printHeaderBlock(); !header)
        return fail(header.error());
    // A copy, so the position printPage continues from stays put; the page number does change.
    FormatRange range = m_range;
    range.from = from;
    return formatted(range);
}

Result<int> PrintJob::measurePage(int from)
{
    FormatRange range = m_range;
    range.from = from;
    range.draw = false;
    return formatted(range);
}

Result<void> PrintJob::end()
{
    m_richText.release();
    m_finished = true;
    // The layouts are already released here, so a failing endDoc leaves none held.
    if (Result<void> ended = m_printer.endDoc(); !ended)
        return ended;
    if (enablePrintButton)
        enablePrintButton();
    return {};
}

Result<void> PrintRichText(PrintJob &job, int leftMargin, int topMargin, int rightMargin, int bottomMargin)
{
    if (Result<void> begun = job.begin(leftMargin, topMargin, rightMargin, bottomMargin); !begun)
        return begun;
    // This ends because formatted() rejects a page that makes no progress while text is left.
    for (;;) {
        const Result<bool> more = job.printPage();
        if (!more)
            return more.error();
        if (!*more)
            break;
    }
    return job.end();
}

} // namespace qm::RTFPRINT
