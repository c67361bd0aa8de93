#pragma once
// The list window's print commands: PrintMessage (the document with a
// header on every page) and the printer setup. The window's three print
// entries and the confirmation dialog's Ok call PrintMessage.

#include "document/document_buffer.h"
#include "listing/list_window_port.h"
#include "printing/print_ports.h"
#include "shell/message_boxes.h"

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

    // Why the last print failed (empty after a print that worked).
    const QString &lastFailure() const { return m_lastFailure; }

private:
    ListPrintingPorts m_ports;
    QString m_lastFailure;
};

} // namespace qm
