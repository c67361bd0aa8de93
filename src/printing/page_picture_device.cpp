/*
 * Passes the page loop's text and lines to a line printer that draws with a borrowed painter,
 * while sizes and fonts come from the real printer. startPage() chooses the painter and has to be
 * called again with nullptr before that painter is destroyed.
 */
#include "printing/page_picture_device.h"

#include <QPainter>

namespace qm {

PagePictureDevice::PagePictureDevice(PrinterDevice &printer, PaintTarget &target)
    : m_printer(printer), m_target(target), m_lines(target.lineFont())
{}

void PagePictureDevice::startPage(QPainter *painter)
{
    m_painter = painter;
    m_lines.setFont(m_target.lineFont());
    m_lines.startPage();
    m_error.clear();
    // The page loop's coordinates start at the printable area, as a
    // printer's painter does.
    if (m_painter)
        m_painter->translate(m_printer.physicalOffsetX(), m_printer.physicalOffsetY());
}

Result<void> PagePictureDevice::printLine(const QString &text)
{
    if (!m_painter) {
        m_error = QStringLiteral("a page that is only measured prints no text");
        return Failure{};
    }
    m_lines.printLine(*m_painter, *m_target.paintDevice(), text);
    return {};
}

int PagePictureDevice::textWidth(const QString &text) const
{
    return m_lines.textWidth(*m_target.paintDevice(), text);
}

int PagePictureDevice::textHeight() const
{
    return m_lines.textHeight(*m_target.paintDevice());
}

void PagePictureDevice::drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb)
{
    // Without a painter a line is skipped silently, whereas printLine() reports a failure.
    if (m_painter)
        m_lines.drawLine(*m_painter, *m_target.paintDevice(), x1, y1, x2, y2, rgb);
}

Result<void> PagePictureDevice::newPage()
{
    // Only the print position goes back to the top; painter and font stay as startPage() set them.
    m_lines.startPage();
    return {};
}

} // namespace qm
