#include "artwork.h"
#include "motifs.h"
#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetricsF>
#include <QRadialGradient>

#include <cmath>

using namespace motifs;

namespace artwork {

namespace {

// A wet ink stroke: a tapering line of handwriting ending at `end`.
void drawInkTrail(QPainter &p, const QPolygonF &points, double width)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 1; i < points.size(); ++i) {
        const double k = double(i) / (points.size() - 1);
        QPen pen(QColor(0x1a, 0x2a, 0x5c, 230), width * (0.35 + 0.65 * k));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(points[i - 1], points[i]);
    }
    p.restore();
}

// Handwriting as a cursive run of loops of varying height from `from` to `to`.
QPolygonF squiggle(QPointF from, QPointF to, int loops, double height)
{
    static const double heights[] = {1.0, 0.55, 1.25, 0.6, 0.85, 0.5, 1.1};
    QPolygonF pts;
    constexpr int perLoop = 16;
    const int steps = loops * perLoop;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const int loop = std::min(loops - 1, i / perLoop);
        const double h = height * heights[loop % 7];
        const double phase = 2.0 * 3.14159265358979 * loops * t;
        QPointF base = from + (to - from) * t;
        base += QPointF(-0.32 * h * std::sin(phase), -h * 0.5 * (1.0 - std::cos(phase)));
        pts << base;
    }
    return pts;
}

// The round emblem of the banners: a quill on an ink disc with a gold rim.
void drawEmblem(QPainter &p, QPointF centre, double radius, bool lit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        QRadialGradient halo(centre, radius * 1.7);
        halo.setColorAt(0.0, QColor(248, 220, 140, 170));
        halo.setColorAt(1.0, QColor(248, 220, 140, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, radius * 1.7, radius * 1.7);
    }
    QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.4), radius * 1.4);
    disc.setColorAt(0, lit ? palette::sky : palette::inkLight);
    disc.setColorAt(1, palette::inkDeep);
    QLinearGradient rim(centre - QPointF(0, radius), centre + QPointF(0, radius));
    rim.setColorAt(0, palette::goldLight);
    rim.setColorAt(1, palette::goldDark);
    p.setPen(QPen(QBrush(rim), 1.4));
    p.setBrush(disc);
    p.drawEllipse(centre, radius - 0.7, radius - 0.7);
    p.setClipRegion(QRegion(QRectF(centre.x() - radius + 1, centre.y() - radius + 1,
                                   2 * radius - 2, 2 * radius - 2).toRect(), QRegion::Ellipse));
    QuillLook look;
    look.barbs = false;
    look.notches = false;
    look.outlineWidth = 0.7;
    drawQuill(p, centre + QPointF(-radius * 0.45, radius * 0.62), 38, radius * 2.0, look);
    p.restore();
}

// Text filled with a vertical gradient and lifted by a thin dark shadow.
void drawGradientText(QPainter &p, QPointF baseline, const QFont &font, const QString &text,
                      QColor top, QColor bottom, QColor shadow)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addText(baseline, font, text);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawPath(path.translated(0.8, 1.2));
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

} // namespace

QImage splash()
{
    QImage img = canvas(200, 353);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, 200, 353);

    QLinearGradient sky(all.topLeft(), all.bottomLeft());
    sky.setColorAt(0.0, palette::inkDeep);
    sky.setColorAt(0.55, palette::inkMid);
    sky.setColorAt(1.0, palette::inkLight);
    p.fillRect(all, sky);

    QRadialGradient glow(QPointF(130, 110), 150);
    glow.setColorAt(0, QColor(120, 170, 255, 80));
    glow.setColorAt(1, QColor(120, 170, 255, 0));
    p.fillRect(all, glow);
    drawSpecks(p, QRectF(0, 0, 200, 190), 55, 20240611u, 120);

    // The initial as a watermark in the sky, outlined in gold.
    {
        QPainterPath q;
        q.addText(QPointF(0, 0), font(Face::SerifBold, 170), QStringLiteral("Q"));
        q.translate(QPointF(62, 100) - q.boundingRect().center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(185, 210, 242, 22));
        p.drawPath(q);
        p.setPen(QPen(QColor(232, 182, 69, 90), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(q);
    }

    Sheet sheet;
    sheet.centre = QPointF(80, 248);
    sheet.size = QSizeF(132, 142);
    sheet.angleDeg = -6;
    sheet.names = {QStringLiteral("beach01.jpg"), QStringLiteral("beach02.jpg"),
                   QStringLiteral("beach03.jpg"), QStringLiteral("letter.rtf"),
                   QStringLiteral("notes.txt"), QStringLiteral("budget.xls"),
                   QStringLiteral("chime.wav"), QStringLiteral("readme")};
    sheet.selected = 1;
    sheet.fontPx = 9;
    sheet.rowHeight = 13;
    sheet.top = 10;
    const QPointF next = drawFileSheet(p, sheet);

    // The quill is still writing the next line.
    const QPointF nib = next + QPointF(46, -5);
    drawInkTrail(p, squiggle(next, nib, 5, 6), 1.3);

    const double angle = 15, length = 292;
    softShadow(p, quillOutline(nib + QPointF(0, 0), angle, length), QPointF(6, 7), 6,
               QColor(0, 0, 25, 110));
    drawQuill(p, nib, angle, length);

    // Wordmark along the foot of the picture.
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font(Face::SansBold, 9);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.setPen(QColor(230, 238, 252, 210));
    p.drawText(QRectF(0, 330, 200, 16), Qt::AlignCenter, QStringLiteral("QUILLMARK"));
    QLinearGradient rule(QPointF(40, 0), QPointF(160, 0));
    rule.setColorAt(0, QColor(232, 182, 69, 0));
    rule.setColorAt(0.5, palette::gold);
    rule.setColorAt(1, QColor(232, 182, 69, 0));
    p.fillRect(QRectF(40, 346, 120, 1), rule);
    return img;
}

QImage title()
{
    QImage img = canvas(209, 34);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawPlaque(p, QRectF(0, 0, 209, 34), 8, palette::inkDeep, palette::inkMid, true);

    QuillLook look;
    look.barbs = false;
    look.notches = false;
    look.outlineWidth = 0.8;
    drawQuill(p, QPointF(11, 30), 40, 36, look);

    const QFont f = font(Face::SerifBold, 22);
    const QString text = QStringLiteral("Quillmark");
    const double w = QFontMetricsF(f).horizontalAdvance(text);
    const double x = 34 + (209 - 34 - w) / 2;
    drawGradientText(p, QPointF(x, 25), f, text, palette::featherWhite, palette::skyPale,
                     QColor(0, 0, 15, 170));
    return img;
}

QImage banner(bool lit)
{
    QImage img = canvas(303, 36);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(0, 0, 303, 36);
    if (lit)
        drawPlaque(p, box, 6, palette::inkMid, palette::sky, true);
    else
        drawPlaque(p, box, 6, palette::inkDeep, palette::inkLight, true);

    if (lit) {
        // A sweep of light across the strip.
        QLinearGradient sheen(QPointF(90, 0), QPointF(230, 36));
        sheen.setColorAt(0.0, QColor(255, 255, 255, 0));
        sheen.setColorAt(0.5, QColor(255, 255, 255, 55));
        sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
        QPainterPath shape;
        shape.addRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
        p.fillPath(shape, sheen);
    }

    drawEmblem(p, QPointF(19, 18), 13.5, lit);

    const QFont name = font(Face::SansBold, 16);
    const QString title = QStringLiteral("Quillmark 3");
    drawGradientText(p, QPointF(40, 24), name, title,
                     lit ? QColor(0xff, 0xf6, 0xd8) : palette::featherWhite,
                     lit ? palette::goldLight : palette::skyPale, QColor(0, 0, 20, 170));

    const double sep = 40 + QFontMetricsF(name).horizontalAdvance(title) + 10;
    p.setPen(QPen(lit ? QColor(248, 220, 140, 200) : QColor(232, 182, 69, 150), 1));
    p.drawLine(QPointF(sep + 0.5, 9), QPointF(sep + 0.5, 27));

    p.setFont(font(Face::Sans, 10));
    p.setPen(lit ? QColor(0xff, 0xff, 0xff) : QColor(0xc6, 0xd8, 0xf4));
    p.drawText(QRectF(sep + 8, 0, 303 - sep - 14, 35), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("rename \u00b7 list \u00b7 print"));
    return img;
}

QImage radical()
{
    QImage img = canvas(89, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawPlaque(p, QRectF(0, 0, 89, 32), 6, palette::inkDeep, palette::inkLight, false);

    auto folder = [&p](QRectF r, bool open) {
        QPainterPath tab;
        tab.moveTo(r.left(), r.top() + 2);
        tab.lineTo(r.left() + 1.5, r.top());
        tab.lineTo(r.left() + r.width() * 0.42, r.top());
        tab.lineTo(r.left() + r.width() * 0.52, r.top() + 2);
        tab.lineTo(r.right(), r.top() + 2);
        tab.lineTo(r.right(), r.bottom());
        tab.lineTo(r.left(), r.bottom());
        tab.closeSubpath();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, palette::goldLight);
        g.setColorAt(1, palette::gold);
        p.setPen(QPen(palette::goldDark, 0.9));
        p.setBrush(g);
        p.drawPath(tab);
        if (open) {
            QPainterPath flap;
            flap.moveTo(r.left() + 2, r.top() + 5);
            flap.lineTo(r.right() + 1.5, r.top() + 5);
            flap.lineTo(r.right() - 1, r.bottom());
            flap.lineTo(r.left(), r.bottom());
            flap.closeSubpath();
            QLinearGradient f(r.topLeft(), r.bottomLeft());
            f.setColorAt(0, QColor(0xff, 0xec, 0xb0));
            f.setColorAt(1, palette::goldLight);
            p.setBrush(f);
            p.drawPath(flap);
        }
    };

    // The tree: a root folder, a sub-folder with one of its own, and a file.
    p.setPen(QPen(palette::skyPale, 1));
    p.drawLine(QPointF(8.5, 14), QPointF(8.5, 27.5));
    p.drawLine(QPointF(8.5, 19.5), QPointF(12, 19.5));
    p.drawLine(QPointF(8.5, 27.5), QPointF(11, 27.5));
    p.drawLine(QPointF(17.5, 23), QPointF(17.5, 27.5));
    p.drawLine(QPointF(17.5, 27.5), QPointF(21, 27.5));
    folder(QRectF(3.5, 4, 14, 10), true);
    folder(QRectF(12.5, 15.5, 10, 7.5), false);
    folder(QRectF(21.5, 24, 9, 6.5), false);
    drawFileGlyph(p, QRectF(11.5, 24.5, 4.5, 6), QStringLiteral("txt"));

    // Gathered into one list.
    QPainterPath arrow;
    arrow.moveTo(38, 14);
    arrow.lineTo(48, 14);
    arrow.lineTo(48, 10);
    arrow.lineTo(55, 16.5);
    arrow.lineTo(48, 23);
    arrow.lineTo(48, 19);
    arrow.lineTo(38, 19);
    arrow.closeSubpath();
    QLinearGradient ag(QPointF(38, 0), QPointF(55, 0));
    ag.setColorAt(0, QColor(185, 210, 242, 90));
    ag.setColorAt(1, palette::skyPale);
    p.setPen(Qt::NoPen);
    p.setBrush(ag);
    p.drawPath(arrow);

    p.save();
    p.setPen(QPen(QColor(0xb9, 0xae, 0x92), 0.8));
    QLinearGradient paperFill(QPointF(60, 3), QPointF(82, 29));
    paperFill.setColorAt(0, palette::paper);
    paperFill.setColorAt(1, palette::paperShade);
    p.setBrush(paperFill);
    QPainterPath page;
    page.moveTo(60.5, 3.5);
    page.lineTo(77.5, 3.5);
    page.lineTo(82.5, 8.5);
    page.lineTo(82.5, 28.5);
    page.lineTo(60.5, 28.5);
    page.closeSubpath();
    p.drawPath(page);
    p.setPen(Qt::NoPen);
    const int widths[] = {13, 16, 11, 15, 12, 14};
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i == 2 ? palette::inkLight : QColor(0x7a, 0x86, 0x9c));
        p.drawRect(QRectF(63, 8 + i * 3.4, widths[i], 1.4));
    }
    p.restore();
    return img;
}

QImage appIcon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit grid; other sizes scale the same drawing.
    p.scale(size / 64.0, size / 64.0);
    const QRectF box(2, 2, 60, 60);
    QPainterPath shape;
    shape.addRoundedRect(box, 13, 13);
    softShadow(p, shape, QPointF(0, 1), 1.5, QColor(0, 0, 20, 120));
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, palette::inkLight);
    g.setColorAt(0.6, palette::inkMid);
    g.setColorAt(1, palette::inkDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    p.save();
    p.setClipPath(shape);
    QRadialGradient glow(QPointF(40, 18), 36);
    glow.setColorAt(0, QColor(120, 170, 255, 90));
    glow.setColorAt(1, QColor(120, 170, 255, 0));
    p.fillRect(box, glow);
    p.restore();

    // A simplified sheet at this size: ruled bars instead of legible names.
    p.save();
    p.translate(26, 36);
    p.rotate(-8);
    const QRectF r(-15, -18, 30, 36);
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 7, r.top());
    page.lineTo(r.right(), r.top() + 7);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    softShadow(p, page, QPointF(1.5, 2), 2.5, QColor(0, 0, 20, 130));
    QLinearGradient pf(r.topLeft(), r.bottomRight());
    pf.setColorAt(0, palette::paper);
    pf.setColorAt(1, palette::paperShade);
    p.setPen(QPen(QColor(0xb9, 0xae, 0x92), 0.8));
    p.setBrush(pf);
    p.drawPath(page);
    p.setPen(Qt::NoPen);
    const double widths[] = {17, 20, 14, 19, 11};
    for (int i = 0; i < 5; ++i) {
        const QRectF row(r.left() + 4, r.top() + 9 + i * 5.2, widths[i], 2);
        if (i == 1) {
            p.setBrush(palette::selection);
            p.drawRect(QRectF(r.left() + 2, row.top() - 1.4, r.width() - 4, 4.8));
        }
        p.setBrush(i == 1 ? palette::inkMid : QColor(0x6e, 0x79, 0x90));
        p.drawRect(row);
    }
    p.restore();

    QuillLook look;
    look.barbs = false;
    look.outlineWidth = 0.9;
    const QPointF nib(33, 50);
    softShadow(p, quillOutline(nib, 30, 48), QPointF(2, 2.5), 2.5, QColor(0, 0, 25, 120));
    drawQuill(p, nib, 30, 48, look);
    drawInkTrail(p, squiggle(QPointF(20, 52), nib, 2, 3), 1.1);

    // Rim light.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12.5, 12.5);
    return img;
}

} // namespace artwork
