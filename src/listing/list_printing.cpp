#include "listing/list_printing.h"

#include "printing/rtf_print.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <algorithm>

namespace qm {

bool ListPrinting::somethingToPrint()
{
    if (m_ports.window.pictureView())
        return false;
    if (m_ports.document.textLength() == 0) {
        m_ports.boxes.show(printText::nothingToPrint(), MsgButtons::Ok, MsgIcon::Information,
                           printText::nothingToPrintTitle());
        return false;
    }
    return true;
}

void ListPrinting::showPrinterFailure(const Failure &failure)
{
    // The printer's message, and what the system said of it where it did.
    QString text = printText::printerFailure();
    if (const QString why = failure.text(); !why.isEmpty())
        text += QLatin1Char('\r') + why;
    m_ports.boxes.show(text, MsgButtons::Ok, MsgIcon::None, applicationTitle());
}

void ListPrinting::PrintMessage()
{
    m_lastFailure.reset();
    m_lastPageNumber = 0;
    if (!somethingToPrint())
        return;
    m_ports.window.setEnabled(ListControl::Command2, true);
    const Result<void> printed = printDocument();
    if (printed)
        return;
    // Nothing of a failed job goes to the printer.
    m_ports.printer.abortDoc();
    m_lastFailure = printed.error();
    showPrinterFailure(printed.error());
}

void ListPrinting::PrintPreview(const std::function<bool()> &open)
{
    if (!somethingToPrint())
        return;
    if (!open())
        showPrinterFailure(Failure{});
}

Result<void> ListPrinting::printDocument()
{
    RTFPRINT::PrintJob job(m_ports.printer, m_ports.richText, m_ports.clock);
    job.enablePrintButton = [this] { m_ports.window.setEnabled(ListControl::Command2, true); };
    Result<void> printed = job.printFirstHeader();
    if (printed)
        printed = RTFPRINT::PrintRichText(job, m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
    m_lastPageNumber = job.PageNumber();
    return printed;
}

void ListPrinting::printSetup()
{
    m_ports.setup.showPrinter(PrinterDialogForm::Setup);
}

bool ListPrinting::pageSetup()
{
    PageMargins chosen = m_margins;
    if (!m_ports.setup.showPageSetup(chosen))
        return false;
    // The paper chosen there is the printer's now; the margins are measured
    // on it.
    const PrinterDevice &printer = m_ports.printer;
    const int offsetX = printer.pixelsToTwipsX(printer.physicalOffsetX());
    const int offsetY = printer.pixelsToTwipsY(printer.physicalOffsetY());
    const int unprintableRight = printer.paperWidth() - printer.printableWidth() - offsetX;
    const int unprintableBottom = printer.paperHeight() - printer.printableHeight() - offsetY;
    // The header block (three blank lines, the header line and its rule, a
    // blank line) stands in the top margin from the printable area's top.
    const int headerBlock = offsetY + 5 * printer.textHeight();
    chosen.left = std::max(chosen.left, offsetX);
    chosen.right = std::max(chosen.right, unprintableRight);
    chosen.top = std::max(chosen.top, headerBlock);
    chosen.bottom = std::max(chosen.bottom, unprintableBottom);
    static constexpr int kLeastRoom = 1440;
    if (printer.paperWidth() - chosen.left - chosen.right < kLeastRoom
        || printer.paperHeight() - chosen.top - chosen.bottom < kLeastRoom) {
        m_ports.boxes.show(str(sid::MarginsLeaveNoRoom), MsgButtons::Ok, MsgIcon::Exclamation);
        return true;
    }
    m_margins = chosen;
    return true;
}

} // namespace qm
