#pragma once
// Small picture files of every type picture view reads, made byte by byte
// here (JPEG through Qt's writer), so that no test depends on a file from
// elsewhere. Each draws the same simple pattern.

#include <QByteArray>
#include <QString>

namespace qm::test {

QByteArray jpegPicture(int width, int height);
QByteArray gifPicture(int width, int height);
QByteArray bmpPicture(int width, int height);
// One 32-bit bitmap per size, in the order given: an icon (type 1).
QByteArray icoPicture(const QList<int> &sizes);
// A cursor file (type 2) of one size with its hot spot.
QByteArray curPicture(int size, int hotX, int hotY);
// A placeable WMF: a filled rectangle, an ellipse and a line of text on a
// bounding box of widthUnits x heightUnits at unitsPerInch.
QByteArray wmfPicture(int widthUnits, int heightUnits, int unitsPerInch);

// The six files picture.jpg, .gif, .bmp, .wmf, .ico and .cur in a directory;
// false if one could not be written.
bool writePictureSet(const QString &directory);

} // namespace qm::test
