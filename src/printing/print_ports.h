#pragma once
// What printing needs of the platform: the printer as a line printer in
// twips with a page formatter beside it, the clock's texts for the header,
// and the printer setup dialog. The real adapters are in platform/qt_printer;
// tests use fakes that record every call.

#include "shell/failure.h"

#include <QString>

#include <cstdint>

namespace qm {

// Printer coordinates: twips (1440 to the inch) from the top-left corner of
// the printable area. A call that fails says so as the file ports do: its
// failure's detail holds what the user should read besides the printer
// message (the system's own reason, such as a full disk), empty where the
// system gave none.
class PrinterDevice
{
public:
    virtual ~PrinterDevice() = default;

    // Prints text at the print position and moves the position to the start
    // of the next line. The first text printed starts the print job; fails
    // when the printer cannot print (no printer, refused job).
    virtual Result<void> printLine(const QString &text) = 0;
    virtual int currentX() const = 0;
    virtual void setCurrentX(int x) = 0;
    virtual int currentY() const = 0;
    // The printed width of text in the printer's current font.
    virtual int textWidth(const QString &text) const = 0;
    // How far a printed line moves the print position down.
    virtual int textHeight() const = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb) = 0;

    // The distance from the paper's edges to the printable area, in printer
    // pixels, and the conversion of printer pixels to twips.
    virtual int physicalOffsetX() const = 0;
    virtual int physicalOffsetY() const = 0;
    virtual int pixelsToTwipsX(int pixels) const = 0;
    virtual int pixelsToTwipsY(int pixels) const = 0;
    // The full paper and the printable area, in twips.
    virtual int paperWidth() const = 0;
    virtual int paperHeight() const = 0;
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;

    virtual Result<void> newPage() = 0;
    // Ends the job and sends it to the printer.
    virtual Result<void> endDoc() = 0;
    // Discards a job that failed half-way, so that no part of it is sent.
    virtual void abortDoc() = 0;
    // Why the last call failed in the developer's words, for a log.
    virtual QString lastError() const = 0;
};

struct TwipsBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TwipsBox &) const = default;
};

// The margins of the list's text on the paper, in twips from its edges: one
// inch on every side unless the page setup chose others.
struct PageMargins
{
    int left = 1440;
    int top = 1440;
    int right = 1440;
    int bottom = 1440;
    bool operator==(const PageMargins &) const = default;
};

// The formatter's request: the device to draw on and the one to measure
// fonts for, the content and page rectangles in twips (relative to the
// printable area), and the characters from `from` to `to` - 1 (`to` -1: to
// the end). With draw false the page is only measured: nothing is drawn
// and the device needs no job (the preview counts its pages so).
struct FormatRange
{
    PrinterDevice *device = nullptr;
    PrinterDevice *measureDevice = nullptr;
    TwipsBox content;
    TwipsBox page;
    int from = 0;
    int to = -1;
    bool draw = true;
};

// The rich-text control's page formatter. Positions count the document's
// plain text with CR LF line breaks.
class PageFormatter
{
public:
    virtual ~PageFormatter() = default;
    // The length of the document's plain text.
    virtual int textLength() const = 0;
    // Draws (or, with range.draw false, only measures) the part of the
    // document from range.from that fits into range.content and returns the position of the first character that did
    // not fit (the text length when everything did); a negative value when
    // it could not draw on range.device.
    virtual int formatRange(const FormatRange &range) = 0;
    // Drops what the formatter kept between calls.
    virtual void release() = 0;
};

// The current time and date as the header shows them, in the system's time
// and short date formats.
class PrintClock
{
public:
    virtual ~PrintClock() = default;
    virtual QString timeText() const = 0;
    virtual QString dateText() const = 0;
};

// The forms the platform's printer dialog is shown in.
enum class PrinterDialogForm {
    // Chooses the printer (or a file) and its paper; prints nothing.
    Setup,
};

// The platform's printer dialog; what the user chooses there (a printer, or
// printing to a file) is what the printer device prints on afterwards.
class PrinterSetupPort
{
public:
    virtual ~PrinterSetupPort() = default;
    virtual void showPrinter(PrinterDialogForm form) = 0;
    // The page setup dialog: the paper and its orientation, which the
    // printer device prints on afterwards, and the margins of the list's
    // text, shown from `margins` and written back there. False when the
    // user cancelled: nothing changed.
    virtual bool showPageSetup(PageMargins &margins) = 0;
};

} // namespace qm
