#pragma once
// The list window's print commands: PrintMessage (the document with a
// header on every page) and the printer setup. The window's three print
// entries and the confirmation dialog's Ok call PrintMessage.

#include "document/document_buffer.h"
#include "listing/list_window_port.h"
#include "printing/print_ports.h"
#include "shell/failure.h"
#include "shell/message_boxes.h"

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

    // Why the last print failed (nothing after a print that worked).
    const std::optional<Failure> &lastFailure() const { return m_lastFailure; }
    // The page number the last print reached (0 before any print).
    int lastPageNumber() const { return m_lastPageNumber; }

private:
    Result<void> printDocument();

    ListPrintingPorts m_ports;
    std::optional<Failure> m_lastFailure;
    int m_lastPageNumber = 0;
};

} // namespace qm
