#include "listing/list_printing.h"

#include "printing/rtf_print.h"

namespace qm {

void ListPrinting::PrintMessage()
{
    m_lastFailure.reset();
    m_lastPageNumber = 0;
    if (m_ports.window.pictureView())
        return;
    if (m_ports.document.textLength() == 0) {
        m_ports.boxes.show(printText::nothingToPrint(), MsgButtons::Ok, MsgIcon::Information,
                           printText::nothingToPrintTitle());
        return;
    }
    m_ports.window.setEnabled(ListControl::Command2, true);
    const Result<void> printed = printDocument();
    if (printed)
        return;
    // Nothing of a failed job goes to the printer.
    m_ports.printer.abortDoc();
    m_lastFailure = printed.error();
    // The printer's message, and what the system said of it where it did.
    QString text = printText::printerFailure();
    if (const QString why = printed.error().text(); !why.isEmpty())
        text += QLatin1Char('\r') + why;
    m_ports.boxes.show(text, MsgButtons::Ok, MsgIcon::None, applicationTitle());
}

Result<void> ListPrinting::printDocument()
{
    RTFPRINT::PrintJob job(m_ports.printer, m_ports.richText, m_ports.clock);
    job.enablePrintButton = [this] { m_ports.window.setEnabled(ListControl::Command2, true); };
    Result<void> printed = job.printFirstHeader();
    if (printed)
        printed = RTFPRINT::PrintRichText(job, RTFPRINT::kMargin, RTFPRINT::kMargin, RTFPRINT::kMargin,
                                          RTFPRINT::kMargin);
    m_lastPageNumber = job.PageNumber();
    return printed;
}

void ListPrinting::printSetup()
{
    m_ports.setup.showPrinter(PrinterDialogForm::Setup);
}

} // namespace qm
