#include "artwork.h"
#include "motifs.h"
#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <stdexcept>

using namespace motifs;

namespace artwork {

namespace {

// Every icon: a 1 px dark outline on half-pixel coordinates, a gradient
// body lit from the top left.
QPen outlinePen(QColor c = palette::outline, double w = 1.0)
{
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QLinearGradient topDown(double top, double bottom, QColor a, QColor b)
{
    QLinearGradient g(QPointF(0, top), QPointF(0, bottom));
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void roundBadge(QPainter &p, QColor light, QColor dark)
{
    QRadialGradient g(QPointF(6, 5), 11);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(outlinePen(dark.darker(160)));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(4, 2.6, 8, 4.5));
}

void drawGlyph(QPainter &p, const QString &text, const QFont &f, QPointF centre, QColor c)
{
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF b = path.boundingRect();
    path.translate(centre - b.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(path.translated(0.5, 0.7));
    p.setBrush(c);
    p.drawPath(path);
}

void clearIcon(QPainter &p)
{
    // An eraser wiping a line away.
    p.save();
    p.translate(8.3, 7.8);
    p.rotate(-40);
    const QRectF body(-6.5, -3.3, 13, 6.6);
    p.setPen(outlinePen());
    p.setBrush(topDown(-3.5, 3.5, QColor(0xff, 0x9d, 0x9d), QColor(0xd8, 0x3c, 0x4a)));
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setBrush(topDown(-3.5, 3.5, QColor(0xf4, 0xf8, 0xff), palette::skyPale));
    p.drawRoundedRect(QRectF(0.5, -3.3, 6, 6.6), 1.5, 1.5);
    p.restore();
    p.setPen(outlinePen(QColor(0x4f, 0x8f, 0xdc, 170), 1.2));
    p.drawLine(QPointF(2, 14.5), QPointF(5.5, 14.5));
    p.setPen(outlinePen(QColor(0x4f, 0x8f, 0xdc, 90), 1.2));
    p.drawLine(QPointF(7.5, 14.5), QPointF(9, 14.5));
}

void helpIcon(QPainter &p)
{
    roundBadge(p, QColor(0x8c, 0xc2, 0xff), QColor(0x1f, 0x5c, 0xc0));
    QFont f = font(Face::SansBold, 12);
    drawGlyph(p, QStringLiteral("?"), f, QPointF(8, 8.3), Qt::white);
}

void aboutIcon(QPainter &p)
{
    roundBadge(p, palette::goldLight, QColor(0xb8, 0x80, 0x14));
    QFont f = font(Face::SerifBold, 12);
    drawGlyph(p, QStringLiteral("i"), f, QPointF(8, 8.2), Qt::white);
}

void printIcon(QPainter &p)
{
    // Paper in, the body, the printed page out.
    p.setPen(outlinePen(QColor(0x6b, 0x76, 0x8c)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setPen(outlinePen());
    p.setBrush(topDown(5, 12, QColor(0xe9, 0xee, 0xf5), QColor(0x8a, 0x96, 0xaa)));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xc8, 0x5a));
    p.drawRect(QRectF(11, 7, 2, 1.5));
    p.setPen(outlinePen(QColor(0x6b, 0x76, 0x8c)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
    p.setPen(QPen(palette::inkLight, 1));
    p.drawLine(QPointF(5, 11.5), QPointF(10.5, 11.5));
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb6), 1));
    p.drawLine(QPointF(5, 13.2), QPointF(9, 13.2));
}

void quitIcon(QPainter &p)
{
    roundBadge(p, QColor(0xff, 0x9a, 0x8a), QColor(0xc0, 0x26, 0x22));
    QPen pen(Qt::white, 1.7);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.6, 4.9, 6.8, 6.8), 125 * 16, 290 * 16);
    p.drawLine(QPointF(8, 3.6), QPointF(8, 8.2));
}

void saveIcon(QPainter &p)
{
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(outlinePen(palette::inkDeep));
    p.setBrush(topDown(1, 15, palette::sky, palette::inkMid));
    p.drawPath(disk);
    // Label.
    p.setPen(Qt::NoPen);
    p.setBrush(topDown(2, 8, Qt::white, QColor(0xdd, 0xe6, 0xf2)));
    p.drawRect(QRectF(3.5, 2, 9, 5.5));
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb6), 1));
    p.drawLine(QPointF(5, 4.5), QPointF(11, 4.5));
    // Shutter.
    p.setPen(outlinePen(QColor(0x4a, 0x55, 0x6a)));
    p.setBrush(topDown(9, 14, QColor(0xf0, 0xf3, 0xf8), QColor(0xa6, 0xb0, 0xc0)));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(palette::inkMid);
    p.drawRect(QRectF(9, 10.5, 1.5, 3));
}

void systemIcon(QPainter &p)
{
    // A monitor showing a small bar chart.
    p.setPen(outlinePen());
    p.setBrush(topDown(1, 12, QColor(0xe6, 0xea, 0xf0), QColor(0x9c, 0xa6, 0xb6)));
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 10.5), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    QLinearGradient screen(QPointF(2, 3), QPointF(14, 10));
    screen.setColorAt(0, palette::sky);
    screen.setColorAt(1, palette::inkMid);
    p.setBrush(screen);
    p.drawRect(QRectF(2, 3, 12, 7.5));
    p.setBrush(palette::goldLight);
    p.drawRect(QRectF(4, 7, 1.6, 2.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 5, 1.6, 4.5));
    p.setBrush(QColor(0x9f, 0xe6, 0xa8));
    p.drawRect(QRectF(10, 6, 1.6, 3.5));
    // Stand.
    p.setPen(outlinePen());
    p.setBrush(topDown(12, 15, QColor(0xc8, 0xcf, 0xda), QColor(0x8a, 0x94, 0xa6)));
    QPainterPath stand;
    stand.moveTo(6.5, 12);
    stand.lineTo(9.5, 12);
    stand.lineTo(10.5, 14.5);
    stand.lineTo(5.5, 14.5);
    stand.closeSubpath();
    p.drawPath(stand);
}

// A thick arrow curling back over itself; `mirror` turns undo into redo.
void curlArrow(QPainter &p, bool mirror)
{
    p.save();
    if (mirror) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath band;
    // Outer and inner arcs of the curl, then the arrow head on the left.
    band.moveTo(13.5, 12.5);
    band.cubicTo(14.5, 7.0, 11.5, 3.8, 7.5, 4.3);
    band.lineTo(7.5, 1.5);
    band.lineTo(1.5, 6.5);
    band.lineTo(7.5, 11.5);
    band.lineTo(7.5, 8.6);
    band.cubicTo(10.0, 8.2, 11.4, 10.0, 10.6, 13.5);
    band.cubicTo(11.6, 13.8, 12.8, 13.6, 13.5, 12.5);
    band.closeSubpath();
    p.setPen(outlinePen(palette::inkDeep));
    QLinearGradient g(QPointF(0, 1), QPointF(0, 14));
    g.setColorAt(0, QColor(0x9c, 0xc9, 0xff));
    g.setColorAt(1, QColor(0x1f, 0x5c, 0xc0));
    p.setBrush(g);
    p.drawPath(band);
    p.restore();
}

} // namespace

QImage toolbarIcon(int index)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1: clearIcon(p); break;
    case 2: helpIcon(p); break;
    case 3: aboutIcon(p); break;
    case 4: printIcon(p); break;
    case 5: quitIcon(p); break;
    case 6: saveIcon(p); break;
    case 7: systemIcon(p); break;
    case 8: curlArrow(p, false); break;
    case 9: curlArrow(p, true); break;
    default: throw std::out_of_range("toolbar icons are numbered 1 to 9");
    }
    return img;
}

} // namespace artwork
