/*
 * Draws single pages as images and records where each page starts. A page can only be drawn from a
 * known start, so page() first measures up to it with the counting job. Drawing and measuring both
 * report to learn(), which either adds the next start or fixes the page count.
 */
#include "printing/preview_pages.h"

#include <QElapsedTimer>
#include <QPainter>

#include <cmath>

namespace qm {

PreviewPages::PreviewPages(const QTextDocument &document, PrinterDevice &printer, PaintTarget &target,
                           const PrintClock &clock, const PageMargins &margins)
    : m_printer(printer), m_target(target), m_clock(clock), m_drawFormatter(document), m_drawDevice(printer, target),
      m_drawJob(m_drawDevice, m_drawFormatter, m_clock), m_countFormatter(document), m_countDevice(printer, target),
      m_countJob(m_countDevice, m_countFormatter, m_clock)
{
    // Both jobs get the same margins, since a start measured by one is drawn from by the other.
    m_usable = m_drawJob.setMargins(margins.left, margins.top, margins.right, margins.bottom).has_value()
            && m_countJob.setMargins(margins.left, margins.top, margins.right, margins.bottom).has_value();
    // An empty document still prints its first page's header.
    if (m_usable && m_drawJob.textLength() == 0)
        m_count = 1;
}

QSize PreviewPages::paperTwips() const
{
    return QSize(m_printer.paperWidth(), m_printer.paperHeight());
}

void PreviewPages::learn(int page, int next)
{
    // Only the last known page tells anything new; drawing page 2 again when five are known must
    // not add a start.
    if (page != knownPages() || m_count)
        return;
    // With a text length of 1500 and page 2 the last known, a next of 1500 sets the count to 2,
    // while 1400 becomes the start of page 3.
    if (next >= m_drawJob.textLength())
        m_count = page;
    else
        m_starts.push_back(next);
}

bool PreviewPages::measureNext()
{
    if (!m_usable || m_count)
        return false;
    const int page = knownPages();
    const Result<int> next = m_countJob.measurePage(m_starts.back());
    if (!next) {
        // A page the formatter cannot lay out ends the pages there.
        m_count = page;
        return false;
    }
    learn(page, *next);
    return true;
}

bool PreviewPages::learnUpTo(int page)
{
    while (knownPages() < page && measureNext()) {
    }
    return m_usable && page >= 1 && page <= knownPages();
}

bool PreviewPages::countOn(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (!measureNext())
            break;
    } while (clock.elapsed() < budgetMs);
    // Stays false when the margins were refused, because nothing is measured then.
    return m_count.has_value();
}

QImage PreviewPages::page(int page, double dotsPerInchX, double dotsPerInchY)
{
    if (!learnUpTo(page))
        return {};
    const double printerX = m_target.resolutionX();
    const double printerY = m_target.resolutionY();
    // Rounded up to keep a partly covered pixel: 11906 twips at 96 dpi are 793.7, so 794 pixels.
    const QSize size(int(std::ceil(m_printer.paperWidth() * dotsPerInchX / 1440.0)),
                     int(std::ceil(m_printer.paperHeight() * dotsPerInchY / 1440.0)));
    if (size.isEmpty() || printerX <= 0 || printerY <= 0)
        return {};
    QImage image(size, QImage::Format_RGB32);
    // Fonts set on the painter are made for the printer's resolution, as on
    // the printer; the painter scales its pixels down to the picture's.
    image.setDotsPerMeterX(int(std::lround(printerX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(printerY / 0.0254)));
    image.fill(Qt::white);
    Result<int> next = Failure{};
    {
        QPainter painter(&image);
        painter.scale(dotsPerInchX / printerX, dotsPerInchY / printerY);
        m_drawDevice.startPage(&painter);
        next = m_drawJob.printPageAlone(page, m_starts[std::size_t(page - 1)]);
        // The painter ends with this block, so the device must let go of it here.
        m_drawDevice.startPage(nullptr);
    }
    if (!next)
        return {};
    // Drawing the last known page also yields the following start, which saves measuring that
    // page.
    learn(page, *next);
    return image;
}

} // namespace qm
