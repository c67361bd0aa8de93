#pragma once
// The page loop of printing: the header block of every page and the pages
// of the document laid out by the rich-text control's page formatter inside
// a rectangle one inch from the paper's edges.

#include "printing/print_ports.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace qm::RTFPRINT {

// One inch: the margin on every side of the content rectangle.
inline constexpr int kMargin = 1440;
// The header line starts at the printed width of this many spaces.
inline constexpr int kHeaderIndentSpaces = 50;

// The page being printed: 1 at the start of every print, one more for every
// further page.
extern int PageNumber;

// The page number as the header writes it: a space for the sign, then the
// digits.
QString pageNumberText(int page);
// "  Time= 12:00:00  Date= 01.02.2003     Page=  1"
QString firstPageHeader(const QString &time, const QString &date, int page);
// "  Date= 01.02.2003    Page=  2"
QString laterPageHeader(const QString &date, int page);

// The content rectangle for the margins, relative to the printable area.
TwipsBox contentRectangle(const PrinterDevice &printer, int left, int top, int right, int bottom);
TwipsBox pageRectangle(const PrinterDevice &printer);

// A printer that failed: ends the print. what() says where.
class PrintFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Prints a line and fails loudly where the printer refused it.
void printLineOrFail(PrinterDevice &printer, const QString &text);
// The header block up to and including the rule under the header line.
void printHeaderAndRule(PrinterDevice &printer, const QString &headerLine);

struct PrintTarget
{
    PrinterDevice &printer;
    PageFormatter &richText;
    PrintClock &clock;
    // Enables the list window's Print button.
    std::function<void()> enablePrintButton;
};

// Prints the document's pages (the first page's header up to its rule is
// already printed) and ends the job. Throws PrintFailure; the caller
// discards the job then.
void PrintRichText(const PrintTarget &target, int leftMargin, int topMargin, int rightMargin, int bottomMargin);

} // namespace qm::RTFPRINT
