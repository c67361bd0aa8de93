#pragma once
// The printer's own text output as a line printer in twips: a print
// position, lines of text in one font one under the other, and straight
// lines, drawn with a painter whose device has the printer's resolution. The
// printer and the preview's pictures of its pages both print through it, so
// that each header line lands on the same spot in both.

#include <QFont>
#include <QString>

#include <cstdint>

class QPainter;
class QPaintDevice;

namespace qm {

class LinePrinter
{
public:
    explicit LinePrinter(const QFont &font) : m_font(font) {}

    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // A new page: the print position at its top-left corner.
    void startPage() { m_x = m_y = 0; }
    int currentX() const { return m_x; }
    void setCurrentX(int x) { m_x = x; }
    int currentY() const { return m_y; }

    // `measure` is the device the fonts are measured for: the printer, whose
    // logical resolution converts twips to the painter's pixels.
    void printLine(QPainter &painter, QPaintDevice &measure, const QString &text);
    int textWidth(QPaintDevice &measure, const QString &text) const;
    int textHeight(QPaintDevice &measure) const;
    void drawLine(QPainter &painter, QPaintDevice &measure, int x1, int y1, int x2, int y2, std::uint32_t rgb);

private:
    QFont m_font;
    int m_x = 0;
    int m_y = 0;
};

} // namespace qm
