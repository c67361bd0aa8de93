#pragma once
// Small picture files of every type picture view reads, made byte by byte
// here (JPEG through Qt's writer), so that no test depends on a file from
// elsewhere. Each draws the same simple pattern.

#include <QByteArray>
#include <QList>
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

// The pattern as PNG (the content of many a favicon named .ico).
QByteArray pngPicture(int width, int height);
// The pattern as a BMP whose info header has headerBytes: OS/2's 16 and 64
// (24 bits), 52 (16 bits, 5-6-5 bit masks in the header) or 56 (32 bits,
// masks with alpha in the header).
QByteArray bmpWithHeader(int headerBytes, int width, int height);
// An icon of one 32-bit picture whose bitmap header has headerBytes: 40,
// 108 or 124.
QByteArray icoWithHeader(int headerBytes, int size);
// A grey baseline JPEG of any size at two bits for every 8 x 8 block: a
// large photograph's dimensions in a small file.
QByteArray flatJpeg(int width, int height);

// A WMF of the given records (function and parameters, the end record
// added), with a placeable header of the bounding box and units per inch,
// or without one.
struct WmfRecord
{
    int function = 0;
    QList<int> params;
};
QByteArray wmfOf(const QList<WmfRecord> &records, bool placeable, int left = 0, int top = 0, int right = 0,
                 int bottom = 0, int unitsPerInch = 0);

// The six files picture.jpg, .gif, .bmp, .wmf, .ico and .cur in a directory;
// false if one could not be written.
bool writePictureSet(const QString &directory);

} // namespace qm::test
