#include "listing/list_printing.h"

#include "printing/rtf_print.h"

namespace qm {

void ListPrinting::PrintMessage()
{
    m_lastFailure.clear();
    if (m_ports.window.pictureView())
        return;
    RTFPRINT::PageNumber = 1;
    if (m_ports.document.textLength() == 0) {
        m_ports.boxes.show(printText::nothingToPrint(), MsgButtons::Ok, MsgIcon::Information,
                           printText::nothingToPrintTitle());
        return;
    }
    m_ports.window.setEnabled(ListControl::Command2, true);
    PrinterDevice &printer = m_ports.printer;
    try {
        RTFPRINT::printHeaderAndRule(
            printer, RTFPRINT::firstPageHeader(m_ports.clock.timeText(), m_ports.clock.dateText(), RTFPRINT::PageNumber));
        const RTFPRINT::PrintTarget target{printer, m_ports.richText, m_ports.clock,
                                           [this] { m_ports.window.setEnabled(ListControl::Command2, true); }};
        RTFPRINT::PrintRichText(target, RTFPRINT::kMargin, RTFPRINT::kMargin, RTFPRINT::kMargin, RTFPRINT::kMargin);
    } catch (const RTFPRINT::PrintFailure &failure) {
        // Nothing of a failed job goes to the printer.
        printer.abortDoc();
        m_lastFailure = QString::fromStdString(failure.what());
        m_ports.boxes.show(printText::printerFailure(), MsgButtons::Ok, MsgIcon::None, applicationTitle());
    }
}

void ListPrinting::printSetup()
{
    m_ports.setup.showPrinter(PrinterDialogForm::Setup);
}

} // namespace qm
