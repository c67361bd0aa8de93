#include "motifs.h"
#include "palette.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace motifs {

namespace {

constexpr double pi = 3.14159265358979323846;

// The feather in its own frame: nib at the origin, tip at (≈0.05, -1).
// Parameter t runs along the vane from its root (0) to the tip (1).
constexpr double vaneRoot = 0.22;

double rachisX(double t) { return 0.075 * t * t; }
double vaneY(double t) { return -(vaneRoot + (1.0 - vaneRoot) * t); }
double leftWidth(double t) { return 0.150 * std::pow(std::sin(pi * t), 0.75) * (1.0 - 0.22 * t); }
double rightWidth(double t) { return 0.092 * std::pow(std::sin(pi * t), 0.70) * (1.0 - 0.15 * t); }

QPainterPath vanePath(bool notches)
{
    QPainterPath path;
    constexpr int steps = 160;
    path.moveTo(rachisX(0), vaneY(0));
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        path.lineTo(rachisX(t) - leftWidth(t), vaneY(t));
    }
    for (int i = steps; i >= 0; --i) {
        const double t = double(i) / steps;
        path.lineTo(rachisX(t) + rightWidth(t), vaneY(t));
    }
    path.closeSubpath();
    if (!notches)
        return path;

    // Splits run along the barbs: from near the rachis outwards and up.
    struct Split { double t; bool left; double depth; };
    const Split splits[] = {{0.36, true, 0.55}, {0.62, true, 0.40}, {0.50, false, 0.50}};
    QPainterPath cuts;
    for (const Split &s : splits) {
        const double x = rachisX(s.t), y = vaneY(s.t);
        const double w = s.left ? leftWidth(s.t) : rightWidth(s.t);
        const double dir = s.left ? -1.0 : 1.0;
        QPolygonF wedge;
        wedge << QPointF(x + dir * w * (1.0 - s.depth), y)
              << QPointF(x + dir * (w + 0.06), y - 0.085)
              << QPointF(x + dir * (w + 0.06), y - 0.050);
        cuts.addPolygon(wedge);
        cuts.closeSubpath();
    }
    return path.subtracted(cuts);
}

QPainterPath rachisPath()
{
    QPainterPath path;
    constexpr int steps = 60;
    auto half = [](double t) { return 0.009 * (1.0 - t) + 0.0012; };
    path.moveTo(rachisX(0) - half(0), vaneY(0) + 0.02);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        path.lineTo(rachisX(t) - half(t), vaneY(t));
    }
    for (int i = steps; i >= 0; --i) {
        const double t = double(i) / steps;
        path.lineTo(rachisX(t) + half(t), vaneY(t));
    }
    path.lineTo(rachisX(0) + half(0), vaneY(0) + 0.02);
    path.closeSubpath();
    return path;
}

// The bare shaft below the vane, ending in the cut nib.
QPainterPath calamusPath()
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(-0.004, -0.03, -0.013, -0.06, -0.014, -0.085);
    path.lineTo(-0.012, -vaneRoot + 0.01);
    path.lineTo(0.012, -vaneRoot + 0.01);
    path.lineTo(0.013, -0.085);
    path.cubicTo(0.010, -0.05, 0.004, -0.025, 0, 0);
    path.closeSubpath();
    return path;
}

QPainterPath nibPath()
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(-0.004, -0.03, -0.013, -0.06, -0.014, -0.085);
    path.cubicTo(-0.006, -0.078, 0.006, -0.078, 0.013, -0.085);
    path.cubicTo(0.010, -0.05, 0.004, -0.025, 0, 0);
    path.closeSubpath();
    return path;
}

QTransform quillTransform(QPointF nib, double angleDeg, double length)
{
    QTransform tr;
    tr.translate(nib.x(), nib.y());
    tr.rotate(angleDeg);
    tr.scale(length, length);
    return tr;
}

QPen cosmeticPen(QColor colour, double width)
{
    QPen pen(colour, width);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont font(Face face, int pixelSize)
{
    const bool mono = face == Face::Mono || face == Face::MonoBold;
    const bool serif = face == Face::Serif || face == Face::SerifBold;
    const bool bold = face == Face::SansBold || face == Face::SerifBold || face == Face::MonoBold;
    QFont f(mono ? QStringLiteral("DejaVu Sans Mono")
                 : serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

QPainterPath quillOutline(QPointF nib, double angleDeg, double length)
{
    QPainterPath local = vanePath(true).united(calamusPath());
    return quillTransform(nib, angleDeg, length).map(local);
}

void drawQuill(QPainter &p, QPointF nib, double angleDeg, double length, const QuillLook &look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(quillTransform(nib, angleDeg, length), true);

    const QPainterPath vane = vanePath(look.notches);

    // Across the vane: shaded edges, a bright ridge beside the rachis.
    QLinearGradient across(-0.16, 0, 0.10, 0);
    across.setColorAt(0.00, palette::featherEdge);
    across.setColorAt(0.30, palette::featherShade);
    across.setColorAt(0.56, palette::featherWhite);
    across.setColorAt(0.70, QColor(0xe6, 0xef, 0xfb));
    across.setColorAt(1.00, palette::featherEdge);
    p.setPen(Qt::NoPen);
    p.setBrush(across);
    p.drawPath(vane);

    // Along the vane: the tip takes a touch of sky blue.
    QLinearGradient along(0, vaneY(0.35), 0, vaneY(1.0));
    along.setColorAt(0, QColor(79, 143, 220, 0));
    along.setColorAt(1, QColor(79, 143, 220, 110));
    p.setBrush(along);
    p.drawPath(vane);

    if (look.barbs) {
        p.save();
        p.setClipPath(vane);
        const double pxPerUnit = length;
        const int count = int(0.78 * pxPerUnit / 2.1);
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            p.setPen(cosmeticPen(left ? QColor(70, 100, 150, 70) : QColor(70, 100, 150, 55), 0.7));
            for (int i = 0; i < count; ++i) {
                const double t = (i + 0.5) / count;
                const QPointF from(rachisX(t), vaneY(t));
                const QPointF to = from + (left ? QPointF(-0.26, -0.16) : QPointF(0.22, -0.14));
                QPainterPath barb(from);
                barb.quadTo(from + (to - from) * 0.5 + QPointF(0, 0.012), to);
                p.drawPath(barb);
            }
        }
        p.restore();
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(cosmeticPen(look.outline, look.outlineWidth));
    p.drawPath(vane);

    // Shaft: translucent horn colour, then the gilded nib with its slit.
    QLinearGradient horn(-0.014, 0, 0.014, 0);
    horn.setColorAt(0.0, QColor(0xd9, 0xc9, 0xa4));
    horn.setColorAt(0.45, QColor(0xfd, 0xf8, 0xea));
    horn.setColorAt(1.0, QColor(0xc8, 0xb5, 0x8a));
    p.setPen(cosmeticPen(QColor(0x8a, 0x74, 0x48), look.outlineWidth * 0.9));
    p.setBrush(horn);
    p.drawPath(calamusPath());

    QLinearGradient gilt(-0.014, 0, 0.014, 0);
    gilt.setColorAt(0.0, palette::goldDark);
    gilt.setColorAt(0.45, palette::goldLight);
    gilt.setColorAt(1.0, palette::gold);
    p.setPen(cosmeticPen(QColor(0x6e, 0x4a, 0x0c), look.outlineWidth * 0.9));
    p.setBrush(gilt);
    p.drawPath(nibPath());
    if (length >= 60) {
        p.setPen(cosmeticPen(QColor(0x5a, 0x3a, 0x08, 200), 0.8));
        p.drawLine(QPointF(0, -0.006), QPointF(0.0005, -0.05));
    }

    QLinearGradient ivory(-0.01, 0, 0.01, 0);
    ivory.setColorAt(0.0, QColor(0xe6, 0xdc, 0xc4));
    ivory.setColorAt(0.5, QColor(0xff, 0xfd, 0xf6));
    ivory.setColorAt(1.0, QColor(0xd5, 0xc8, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(ivory);
    p.drawPath(rachisPath());
    p.restore();
}

void softShadow(QPainter &p, const QPainterPath &path, QPointF offset, double spread, QColor colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(offset);
    const int rings = std::max(1, int(std::ceil(spread)));
    QColor c = colour;
    c.setAlphaF(colour.alphaF() / (rings + 1));
    p.setBrush(Qt::NoBrush);
    for (int i = rings; i >= 1; --i) {
        QPen pen(c, 2.0 * i * spread / rings);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.restore();
}

void drawFileGlyph(QPainter &p, QRectF box, const QString &suffix)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double ear = box.width() * 0.38;
    QPainterPath page;
    page.moveTo(box.topLeft());
    page.lineTo(box.right() - ear, box.top());
    page.lineTo(box.right(), box.top() + ear);
    page.lineTo(box.bottomRight());
    page.lineTo(box.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(QColor(0x6b, 0x76, 0x8c), 0.8));
    p.setBrush(Qt::white);
    p.drawPath(page);

    QColor band = QColor(0x7a, 0x86, 0x9c);
    if (suffix == u"jpg" || suffix == u"gif" || suffix == u"bmp" || suffix == u"png")
        band = QColor(0x2f, 0x9e, 0x6e);
    else if (suffix == u"rtf" || suffix == u"doc")
        band = palette::inkLight;
    else if (suffix == u"xls")
        band = QColor(0x3c, 0x8d, 0x3a);
    else if (suffix == u"wav" || suffix == u"mp3")
        band = QColor(0xc0, 0x5a, 0x2a);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(box.left() + 0.8, box.bottom() - box.height() * 0.42,
                      box.width() - 1.6, box.height() * 0.42 - 0.8));
    p.restore();
}

QPointF drawFileSheet(QPainter &p, const Sheet &s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(s.centre);
    p.rotate(s.angleDeg);
    const QRectF r(-s.size.width() / 2, -s.size.height() / 2, s.size.width(), s.size.height());
    const double ear = std::min(r.width(), r.height()) * 0.12;

    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - ear, r.top());
    sheet.lineTo(r.right(), r.top() + ear);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();

    softShadow(p, sheet, QPointF(2.5, 4), 5, QColor(0, 0, 20, 120));

    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, palette::paper);
    fill.setColorAt(1, palette::paperShade);
    p.setPen(QPen(QColor(0xb9, 0xae, 0x92), 0.8));
    p.setBrush(fill);
    p.drawPath(sheet);

    // The folded corner.
    QPainterPath fold;
    fold.moveTo(r.right() - ear, r.top());
    fold.lineTo(r.right() - ear, r.top() + ear);
    fold.lineTo(r.right(), r.top() + ear);
    fold.closeSubpath();
    QLinearGradient foldFill(r.right() - ear, r.top() + ear, r.right() - ear * 0.4, r.top() + ear * 0.4);
    foldFill.setColorAt(0, QColor(0xd8, 0xcd, 0xb0));
    foldFill.setColorAt(1, QColor(0xff, 0xfc, 0xf2));
    p.setBrush(foldFill);
    p.drawPath(fold);

    // Margin rule and the ruled lines under every row.
    const double left = r.left() + s.fontPx * 1.9;
    p.setPen(QPen(QColor(0xe0, 0x8a, 0x7a, 150), 0.8));
    p.drawLine(QPointF(left - s.fontPx * 0.5, r.top() + 2), QPointF(left - s.fontPx * 0.5, r.bottom() - 2));

    const QFont f = font(Face::Mono, int(std::lround(s.fontPx)));
    p.setFont(f);
    double y = r.top() + s.top;
    for (int i = 0; i < s.names.size(); ++i, y += s.rowHeight) {
        const QRectF row(r.left() + 1, y, r.width() - 2, s.rowHeight);
        if (i == s.selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::selection);
            p.drawRoundedRect(row.adjusted(2, 0.5, -3, -0.5), 2, 2);
        }
        p.setPen(QPen(palette::paperLine, 0.7));
        p.drawLine(QPointF(r.left() + 3, row.bottom()), QPointF(r.right() - 3, row.bottom()));
        const QString &name = s.names.at(i);
        const QString suffix = name.section(u'.', -1).toLower();
        const double g = s.fontPx * 0.95;
        drawFileGlyph(p, QRectF(left, y + (s.rowHeight - g) / 2 - 0.5, g * 0.78, g),
                      name.contains(u'.') ? suffix : QString());
        p.setPen(i == s.selected ? palette::ink : palette::textDark);
        p.drawText(QRectF(left + g, y, r.width(), s.rowHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
    }
    const QPointF next = p.transform().map(QPointF(left + s.fontPx * 0.95, y + s.rowHeight * 0.62));
    p.restore();
    return next;
}

void drawPlaque(QPainter &p, QRectF box, double radius, QColor left, QColor right, bool goldRule)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);

    // Gloss on the upper half, darkening towards the lower edge.
    p.setClipPath(shape);
    QLinearGradient gloss(box.topLeft(), box.bottomLeft());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 60));
    gloss.setColorAt(0.48, QColor(255, 255, 255, 12));
    gloss.setColorAt(0.52, QColor(0, 0, 0, 0));
    gloss.setColorAt(1.0, QColor(0, 0, 30, 70));
    p.setBrush(gloss);
    p.drawRect(box);
    if (goldRule) {
        QLinearGradient rule(box.topLeft(), box.topRight());
        rule.setColorAt(0.0, QColor(232, 182, 69, 0));
        rule.setColorAt(0.25, palette::gold);
        rule.setColorAt(0.75, palette::goldLight);
        rule.setColorAt(1.0, QColor(232, 182, 69, 0));
        p.setBrush(rule);
        p.drawRect(QRectF(box.left(), box.bottom() - 2, box.width(), 1));
    }
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    p.restore();
}

void drawSpecks(QPainter &p, QRectF area, int count, unsigned seed, int maxAlpha)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const QPointF at(area.left() + next() * area.width(), area.top() + next() * area.height());
        const double size = 0.4 + next() * 0.9;
        p.setBrush(QColor(220, 232, 255, int(maxAlpha * (0.3 + 0.7 * next()))));
        p.drawEllipse(at, size, size);
    }
    p.restore();
}

} // namespace motifs
