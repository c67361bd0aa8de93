#pragma once
// The page loop of printing: the header block of every page and the pages
// of the document laid out by the rich-text control's page formatter inside
// a rectangle one inch from the paper's edges.

#include "printing/print_ports.h"
#include "shell/failure.h"

#include <QString>

#include <functional>

namespace qm::RTFPRINT {

// One inch: the margin on every side of the content rectangle.
inline constexpr int kMargin = 1440;
// The header line starts at the printed width of this many spaces.
inline constexpr int kHeaderIndentSpaces = 50;

// The page number as the header writes it: a space for the sign, then the
// digits.
QString pageNumberText(int page);
// The facts of the first page's header, the time and the date, as it
// writes them: "Time= 12:00:00  Date= 01.02.2003".
QString headerFacts(const QString &time, const QString &date);
// "  Time= 12:00:00  Date= 01.02.2003     Page=  1"
QString firstPageHeader(const QString &time, const QString &date, int page);
// "  Date= 01.02.2003    Page=  2"
QString laterPageHeader(const QString &date, int page);

// The content rectangle for the margins, relative to the printable area.
TwipsBox contentRectangle(const PrinterDevice &printer, int left, int top, int right, int bottom);
TwipsBox pageRectangle(const PrinterDevice &printer);

// The header block up to and including the rule under the header line.
Result<void> printHeaderAndRule(PrinterDevice &printer, const QString &headerLine);

// One print of a document: the printer it goes to, the formatter that lays
// its pages out, and how far it has come. Each job counts its own pages, so
// that two layouts of one document (a print and a preview of it) can run
// side by side, page by page.
class PrintJob
{
public:
    PrintJob(PrinterDevice &printer, PageFormatter &richText, PrintClock &clock);

    // The page being printed: 1 from the start, one more for every further
    // page.
    int PageNumber() const { return m_pageNumber; }
    bool finished() const { return m_finished; }

    // The first page's header block up to and including its rule.
    Result<void> printFirstHeader();
    // The last line of the first page's header block, and the rectangles
    // for the margins (twips from the paper's edges).
    Result<void> begin(int leftMargin, int topMargin, int rightMargin, int bottomMargin);
    // Draws the current page's share of the document. Where text is left, it
    // starts the next page with its header block and answers true; false
    // after the last page. A failure lets go of the formatter's layouts.
    Result<bool> printPage();
    // Lets go of the formatter's layouts and ends the job.
    Result<void> end();

    // Pages one at a time, in any order, for a preview. The rectangles for
    // the margins, as begin() sets them, without printing anything.
    Result<void> setMargins(int leftMargin, int topMargin, int rightMargin, int bottomMargin);
    // The page `page`, which starts at `from`, drawn on the printer's
    // current page with its header block: what the print puts on that page.
    // Returns where the next page starts (the text length after the last).
    Result<int> printPageAlone(int page, int from);
    // Where the page that starts at `from` ends, drawing nothing.
    Result<int> measurePage(int from);
    // The text length, as the loop reads it once.
    int textLength() const { return m_textLength; }

    // Called when the job has ended well (the list window enables its Print
    // button).
    std::function<void()> enablePrintButton;

private:
    // Lets go of the formatter's layouts; the job is over.
    Failure fail(Failure failure);
    // The whole header block of the current page, its last line included.
    Result<void> printHeaderBlock();
    // The formatter's answer for the range, or the failure it stands for.
    Result<int> formatted(const FormatRange &range);

    PrinterDevice &m_printer;
    PageFormatter &m_richText;
    PrintClock &m_clock;
    FormatRange m_range;
    int m_textLength = 0;
    int m_pageNumber = 1;
    bool m_finished = false;
};

// Prints the document's pages (the first page's header up to its rule is
// already printed) and ends the job. On a failure the caller discards the
// job.
Result<void> PrintRichText(PrintJob &job, int leftMargin, int topMargin, int rightMargin, int bottomMargin);

} // namespace qm::RTFPRINT
