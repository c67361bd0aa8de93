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

QString pageNumberText(int page)
{
    // The place of the sign: a space before a positive number.
    return page < 0 ? QString::number(page) : kOneSpace + QString::number(page);
}

QString firstPageHeader(const QString &time, const QString &date, int page)
{
    return QStringLiteral("  Time= ") + time + QStringLiteral("  Date= ") + date + QStringLiteral("     Page= ")
        + pageNumberText(page);
}

QString laterPageHeader(const QString &date, int page)
{
    return QStringLiteral("  Date= ") + date + QStringLiteral("    Page= ") + pageNumberText(page);
}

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
    const int y = printer.currentY();
    printer.drawLine(0, y, printer.paperWidth(), y, 0x000000);
    return {};
}

PrintJob::PrintJob(PrinterDevice &printer, PageFormatter &richText, PrintClock &clock)
    : m_printer(printer), m_richText(richText), m_clock(clock)
{}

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
    m_range = FormatRange{};
    m_range.device = &m_printer;
    m_range.measureDevice = &m_printer;
    m_range.content = contentRectangle(m_printer, leftMargin, topMargin, rightMargin, bottomMargin);
    m_range.page = pageRectangle(m_printer);
    m_range.from = 0;
    m_range.to = -1;
    // The paper leaves no room inside the margins.
    if (m_range.content.right <= m_range.content.left || m_range.content.bottom <= m_range.content.top)
        return loopFailure();
    m_textLength = m_richText.textLength();
    return {};
}

Result<bool> PrintJob::printPage()
{
    const int next = m_richText.formatRange(m_range);
    // The formatter could not draw on the printer.
    if (next < 0)
        return fail(loopFailure());
    if (next >= m_textLength)
        return false;
    // A page that places nothing would be printed again and again.
    if (next <= m_range.from)
        return fail(loopFailure());
    m_range.from = next;
    if (Result<void> page = m_printer.newPage(); !page)
        return fail(page.error());
    ++m_pageNumber;
    Result<void> header = printHeaderAndRule(m_printer, laterPageHeader(m_clock.dateText(), m_pageNumber));
    if (header)
        header = m_printer.printLine(kOneSpace);
    if (!header)
        return fail(header.error());
    m_range.device = &m_printer;
    m_range.measureDevice = &m_printer;
    return true;
}

Result<void> PrintJob::end()
{
    m_richText.release();
    m_finished = true;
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
