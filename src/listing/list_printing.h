#pragma once
// The list window's print commands: PrintMessage (the document with a
// header on every page) and the printer setup. The window's three print
// entries and the confirmation dialog's Ok call PrintMessage.

#include "document/document_buffer.h"
#include "listing/list_window_port.h"
#include "printing/print_ports.h"
#include "shell/failure.h"
#include "shell/message_boxes.h"

#include <functional>
#include <optional>

namespace qm {

struct ListPrintingPorts
{
    DocumentBuffer &document; // RichTextBox2
    ListWindowPort &window;
    MessageBoxes &boxes;
    PrinterDevice &printer;
    PageFormatter &richText;  // RichTextBox2's page formatter
    PrintClock &clock;
    PrinterSetupPort &setup;
};

// The messages of printing, as the program shows them.
namespace printText {
inline QString nothingToPrint() { return QStringLiteral("Nothing to print!"); }
inline QString nothingToPrintTitle() { return QStringLiteral("Empty list..."); }
inline QString printerFailure()
{
    return QStringLiteral("Your selected deafult printer does not want to work with Quillmark");
}
} // namespace printText

class ListPrinting
{
public:
    explicit ListPrinting(const ListPrintingPorts &ports) : m_ports(ports) {}

    void PrintMessage();
    // printsetup: the printer dialog; no picture-mode guard.
    void printSetup();
    // File, Print Preview: the guard and the empty document's message as
    // for Print; then `open` shows the preview. False from it (the printer
    // has no pages to show) gets the printer's message.
    void PrintPreview(const std::function<bool()> &open);
    // The print preview's page setup: the paper and its orientation, and the
    // margins of the list's text, for every later print of this run. A top
    // margin keeps room for the header block, and no margin reaches into
    // the printer's unprintable edge; margins that leave the list less than
    // an inch either way are refused with a message. True when something
    // was chosen.
    bool pageSetup();
    // The margins every print lays the text out inside: one inch on every
    // side until the page setup chose others.
    const PageMargins &margins() const { return m_margins; }

    // Why the last print failed (nothing after a print that worked).
    const std::optional<Failure> &lastFailure() const { return m_lastFailure; }
    // The page number the last print reached (0 before any print).
    int lastPageNumber() const { return m_lastPageNumber; }

private:
    Result<void> printDocument();
    // The picture-mode guard and the empty document's message: whether
    // there is anything to print.
    bool somethingToPrint();
    void showPrinterFailure(const Failure &failure);

    ListPrintingPorts m_ports;
    PageMargins m_margins;
    std::optional<Failure> m_lastFailure;
    int m_lastPageNumber = 0;
};

} // namespace qm
