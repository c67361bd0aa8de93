#pragma once
// The printer: QPrinter on the system's default CUPS printer, or on a PDF
// file, as a line printer in twips from the top-left of the printable area;
// and the printer setup dialog that chooses what it prints on.

#include "printing/line_printer.h"
#include "printing/paint_target.h"
#include "printing/print_ports.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <vector>

namespace qm {

class QtPrinterDevice : public PrinterDevice, public PaintTarget
{
public:
    QtPrinterDevice();
    ~QtPrinterDevice() override;

    // What later printing prints on; the setup dialog changes it. Made on
    // first use: making it looks up the default printer (the print system's
    // plugin, its libraries and a connection to the print server), which
    // nothing before the first print or setup needs.
    QPrinter &printer() const;
    // Prints into a PDF file instead of a printer. The file is written beside
    // under a temporary name and put in place only when the job has ended
    // well, so a failed print (a full disk) leaves an old file as it was.
    void setPdfOutput(const QString &path);
    // The font of the header lines.
    static QFont defaultFont();
    const QFont &font() const { return m_lines.font(); }
    void setFont(const QFont &font) { m_lines.setFont(font); }

    Result<void> printLine(const QString &text) override;
    int currentX() const override { return m_lines.currentX(); }
    void setCurrentX(int x) override { m_lines.setCurrentX(x); }
    int currentY() const override { return m_lines.currentY(); }
    int textWidth(const QString &text) const override;
    int textHeight() const override;
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb) override;
    int physicalOffsetX() const override;
    int physicalOffsetY() const override;
    int pixelsToTwipsX(int pixels) const override;
    int pixelsToTwipsY(int pixels) const override;
    int paperWidth() const override;
    int paperHeight() const override;
    int printableWidth() const override;
    int printableHeight() const override;
    Result<void> newPage() override;
    Result<void> endDoc() override;
    void abortDoc() override;
    QString lastError() const override { return m_error; }

    QPainter *painter() override;
    QPaintDevice *paintDevice() override { return &printer(); }
    double resolutionX() const override;
    double resolutionY() const override;
    QFont lineFont() const override { return m_lines.font(); }
    // Printers and PDF files get PDF from Qt's PDF engine.
    bool writesGlyphs() const override { return true; }

private:
    Result<void> begin();

    Result<void> startPdfFile();
    Result<void> finishPdfFile();
    void dropPdfFile();
    // A PDF job that failed: why its file could not be written, as the
    // system says (a full disk), or no reason.
    Failure writeFailure();

    mutable std::unique_ptr<QPrinter> m_printer;
    std::vector<std::unique_ptr<QPrinter>> m_retiredPrinters;
    QPainter m_painter;
    // A PDF job in progress: the file asked for, and the one being written.
    QString m_pdfTarget;
    QString m_pdfTemporary;
    LinePrinter m_lines;
    bool m_running = false;
    QString m_error;
};

class QtPrinterSetup : public PrinterSetupPort
{
public:
    explicit QtPrinterSetup(QtPrinterDevice &device) : m_device(device) {}
    void showPrinter(PrinterDialogForm form) override;
    bool showPageSetup(PageMargins &margins) override;

private:
    QtPrinterDevice &m_device;
};

} // namespace qm
