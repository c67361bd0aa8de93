#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class QPainter;

// Drawing pieces shared by several pictures.
namespace motifs {

// A transparent canvas of the given size.
QImage canvas(int width, int height);

enum class Face { Sans, SansBold, Serif, SerifBold, Mono, MonoBold };
QFont font(Face face, int pixelSize);

// The quill: nib at `nib`, feather leaning `angleDeg` clockwise from
// upright, `length` pixels from nib to tip. Returns its outline in device
// coordinates (for shadows or glows drawn by the caller).
struct QuillLook {
    bool barbs = true;       // individual barb lines (large sizes only)
    bool notches = true;     // splits in the vane
    double outlineWidth = 1.0;
    QColor outline = QColor(0x5c, 0x7d, 0xab);
};
QPainterPath quillOutline(QPointF nib, double angleDeg, double length);
void drawQuill(QPainter &p, QPointF nib, double angleDeg, double length,
               const QuillLook &look = {});

// A soft shadow (or glow) around `path`, `spread` pixels wide.
void softShadow(QPainter &p, const QPainterPath &path, QPointF offset,
                double spread, QColor colour);

// A sheet of paper listing file names, turned by angleDeg around its centre.
// Row `selected` (or none when -1) is highlighted. Returns the device
// position where a next line of writing would start.
struct Sheet {
    QPointF centre;
    QSizeF size;
    double angleDeg = 0;
    QStringList names;
    int selected = -1;
    double fontPx = 8;
    double rowHeight = 12;
    double top = 12;         // first row below the sheet's top edge
};
QPointF drawFileSheet(QPainter &p, const Sheet &sheet);

// A small picture of a file type: "jpg", "txt", "rtf", "doc" and so on.
void drawFileGlyph(QPainter &p, QRectF box, const QString &suffix);

// A rounded plaque in the house ink gradient (left to right).
void drawPlaque(QPainter &p, QRectF box, double radius, QColor left,
                QColor right, bool goldRule);

// A deterministic sprinkle of faint specks, so flat gradients look finished.
void drawSpecks(QPainter &p, QRectF area, int count, unsigned seed, int maxAlpha);

} // namespace motifs
