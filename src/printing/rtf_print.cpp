#include "printing/rtf_print.h"

namespace qm::RTFPRINT {

int PageNumber = 1;

namespace {
const QString kOneSpace = QStringLiteral(" ");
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

void printLineOrFail(PrinterDevice &printer, const QString &text)
{
    if (!printer.printLine(text))
        throw PrintFailure("the printer refused a line: " + printer.lastError().toStdString());
}

void printHeaderAndRule(PrinterDevice &printer, const QString &headerLine)
{
    for (int i = 0; i < 3; ++i)
        printLineOrFail(printer, kOneSpace);
    printer.setCurrentX(printer.textWidth(QString(kHeaderIndentSpaces, QLatin1Char(' '))));
    printLineOrFail(printer, headerLine);
    const int y = printer.currentY();
    printer.drawLine(0, y, printer.paperWidth(), y, 0x000000);
}

void PrintRichText(const PrintTarget &target, int leftMargin, int topMargin, int rightMargin, int bottomMargin)
{
    PrinterDevice &printer = target.printer;
    PageFormatter &richText = target.richText;
    // The last line of the first page's header block; it starts the job when
    // nothing was printed before.
    printLineOrFail(printer, kOneSpace);

    FormatRange fr;
    fr.device = &printer;
    fr.measureDevice = &printer;
    fr.content = contentRectangle(printer, leftMargin, topMargin, rightMargin, bottomMargin);
    fr.page = pageRectangle(printer);
    fr.from = 0;
    fr.to = -1;
    if (fr.content.right <= fr.content.left || fr.content.bottom <= fr.content.top)
        throw PrintFailure("the paper leaves no room inside the margins");

    const int textLength = richText.textLength();
    for (;;) {
        const int next = richText.formatRange(fr);
        if (next < 0) {
            richText.release();
            throw PrintFailure("the page formatter could not draw on the printer");
        }
        if (next >= textLength)
            break;
        // A page that places nothing would be printed again and again.
        if (next <= fr.from) {
            richText.release();
            throw PrintFailure("the page formatter placed nothing on a page");
        }
        fr.from = next;
        if (!printer.newPage()) {
            richText.release();
            throw PrintFailure("the printer refused a new page: " + printer.lastError().toStdString());
        }
        ++PageNumber;
        try {
            printHeaderAndRule(printer, laterPageHeader(target.clock.dateText(), PageNumber));
            printLineOrFail(printer, kOneSpace);
        } catch (...) {
            richText.release();
            throw;
        }
        fr.device = &printer;
        fr.measureDevice = &printer;
    }
    richText.release();
    if (!printer.endDoc())
        throw PrintFailure("the printer did not take the job: " + printer.lastError().toStdString());
    if (target.enablePrintButton)
        target.enablePrintButton();
}

} // namespace qm::RTFPRINT
