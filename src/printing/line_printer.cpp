/*
 * Places text and lines given in twips on a painter's pixels, and turns font measures back into
 * twips, using the measuring device's resolution for both. The print position is kept in whole
 * twips, and a printed line moves it down by the same rounded height that textHeight() reports.
 */
#include "printing/line_printer.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace qm {

namespace {

double toPixels(int twips, int dpi)
{
    // 720 twips at 600 dpi give 300.0 pixels; dividing by a double keeps fractions of a pixel.
    return twips * dpi / 1440.0;
}

} // namespace

void LinePrinter::printLine(QPainter &painter, QPaintDevice &measure, const QString &text)
{
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(m_font, &measure);
    // drawText() takes the baseline, so the ascent is added to make m_y the top of the line.
    painter.drawText(
        QPointF(toPixels(m_x, measure.logicalDpiX()), toPixels(m_y, measure.logicalDpiY()) + metrics.ascent()), text);
    m_x = 0;
    m_y += textHeight(measure);
}

int LinePrinter::textWidth(QPaintDevice &measure, const QString &text) const
{
    const QFontMetricsF metrics(m_font, &measure);
    return int(std::lround(metrics.horizontalAdvance(text) * 1440.0 / measure.logicalDpiX()));
}

int LinePrinter::textHeight(QPaintDevice &measure) const
{
    const QFontMetricsF metrics(m_font, &measure);
    return int(std::lround(metrics.height() * 1440.0 / measure.logicalDpiY()));
}

void LinePrinter::drawLine(QPainter &painter, QPaintDevice &measure, int x1, int y1, int x2, int y2, std::uint32_t rgb)
{
    painter.save();
    QPen pen(QColor::fromRgb(QRgb(rgb)));
    pen.setWidth(0); // one device pixel, as a printer draws a line of width 1
    painter.setPen(pen);
    const int dpiX = measure.logicalDpiX();
    const int dpiY = measure.logicalDpiY();
    painter.drawLine(QPointF(toPixels(x1, dpiX), toPixels(y1, dpiY)), QPointF(toPixels(x2, dpiX), toPixels(y2, dpiY)));
    painter.restore();
}

} // namespace qm
