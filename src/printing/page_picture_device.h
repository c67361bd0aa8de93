#pragma once
// A printer's pages as pictures: the paper, printable area, resolution and
// fonts of the printer that Print uses, with each page drawn by a painter
// the caller gives (an image for the screen) and nothing sent anywhere. The
// print preview lays its pages out on it with the printer's own page loop
// and formatter, so that they are the printed pages.

#include "printing/line_printer.h"
#include "printing/paint_target.h"
#include "printing/print_ports.h"

namespace qm {

class PagePictureDevice : public PrinterDevice, public PaintTarget
{
public:
    // `printer` and `target` are the same printer, as its two interfaces.
    PagePictureDevice(PrinterDevice &printer, PaintTarget &target);

    // The next page is drawn with `painter`, whose coordinates are this
    // printer's pixels from the paper's top-left corner; nullptr measures
    // only (the text that the page loop would draw fails).
    void startPage(QPainter *painter);

    Result<void> printLine(const QString &text) override;
    int currentX() const override { return m_lines.currentX(); }
    void setCurrentX(int x) override { m_lines.setCurrentX(x); }
    int currentY() const override { return m_lines.currentY(); }
    int textWidth(const QString &text) const override;
    int textHeight() const override;
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb) override;
    int physicalOffsetX() const override { return m_printer.physicalOffsetX(); }
    int physicalOffsetY() const override { return m_printer.physicalOffsetY(); }
    int pixelsToTwipsX(int pixels) const override { return m_printer.pixelsToTwipsX(pixels); }
    int pixelsToTwipsY(int pixels) const override { return m_printer.pixelsToTwipsY(pixels); }
    int paperWidth() const override { return m_printer.paperWidth(); }
    int paperHeight() const override { return m_printer.paperHeight(); }
    int printableWidth() const override { return m_printer.printableWidth(); }
    int printableHeight() const override { return m_printer.printableHeight(); }
    // A page is drawn alone: no job to start, end or throw away.
    Result<void> newPage() override;
    Result<void> endDoc() override { return {}; }
    void abortDoc() override {}
    QString lastError() const override { return m_error; }

    QPainter *painter() override { return m_painter; }
    QPaintDevice *paintDevice() override { return m_target.paintDevice(); }
    double resolutionX() const override { return m_target.resolutionX(); }
    double resolutionY() const override { return m_target.resolutionY(); }
    QFont lineFont() const override { return m_target.lineFont(); }

private:
    PrinterDevice &m_printer;
    PaintTarget &m_target;
    QPainter *m_painter = nullptr;
    LinePrinter m_lines;
    QString m_error;
};

} // namespace qm
