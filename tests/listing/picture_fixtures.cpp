#include "listing/picture_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>

#include <cstdint>

namespace qm::test {

namespace {

void put16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &b, std::uint32_t v)
{
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}

// The pattern: four quadrants in red, green, blue and yellow.
int quadrant(int x, int y, int w, int h)
{
    return (x * 2 >= w ? 1 : 0) + (y * 2 >= h ? 2 : 0);
}

constexpr std::uint32_t kColours[4] = {0xFF0000, 0x00A000, 0x0000FF, 0xFFD000};

// A 32-bit BITMAPINFOHEADER bitmap with its AND mask, as icons keep them.
QByteArray iconBitmap(int size)
{
    QByteArray b;
    put32(b, 40);
    put32(b, std::uint32_t(size));
    put32(b, std::uint32_t(size * 2));
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t c = kColours[quadrant(x, y, size, size)];
            put32(b, 0xFF000000u | c); // BGRA little-endian
        }
    }
    const int maskStride = (size + 31) / 32 * 4;
    b.append(QByteArray(maskStride * size, '\0'));
    return b;
}

QByteArray iconFile(int type, const QList<int> &sizes, int hotX, int hotY)
{
    QByteArray out;
    put16(out, 0);
    put16(out, type);
    put16(out, int(sizes.size()));
    QList<QByteArray> bitmaps;
    for (int s : sizes)
        bitmaps << iconBitmap(s);
    std::uint32_t offset = 6 + 16 * std::uint32_t(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        const int s = sizes[i];
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(s >= 256 ? 0 : s));
        out.append('\0'); // colours
        out.append('\0');
        if (type == 2) {
            put16(out, hotX);
            put16(out, hotY);
        } else {
            put16(out, 1);  // planes
            put16(out, 32); // bits
        }
        put32(out, std::uint32_t(bitmaps[i].size()));
        put32(out, offset);
        offset += std::uint32_t(bitmaps[i].size());
    }
    for (const QByteArray &b : bitmaps)
        out += b;
    return out;
}

// One WMF record: size in words, function, parameters.
void record(QByteArray &b, int function, const QList<int> &params, int &maxWords)
{
    const int words = 3 + int(params.size());
    maxWords = std::max(maxWords, words);
    put32(b, std::uint32_t(words));
    put16(b, function);
    for (int p : params)
        put16(b, p);
}

} // namespace

QByteArray jpegPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | kColours[quadrant(x, y, width, height)]);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return out;
}

QByteArray gifPicture(int width, int height)
{
    QByteArray b("GIF89a");
    put16(b, width);
    put16(b, height);
    b.append(char(0x81)); // global table of 4 colours
    b.append('\0');
    b.append('\0');
    for (std::uint32_t c : kColours) {
        b.append(char(c >> 16));
        b.append(char(c >> 8));
        b.append(char(c));
    }
    b.append(',');
    put16(b, 0);
    put16(b, 0);
    put16(b, width);
    put16(b, height);
    b.append('\0');
    b.append(char(2)); // minimum code size: codes of 3 bits
    // A clear code before every second pixel keeps the code table from
    // growing, so every code stays 3 bits wide.
    QByteArray lzw;
    std::uint32_t acc = 0;
    int bits = 0;
    auto code3 = [&](int code) {
        acc |= std::uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            lzw.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (n++ % 2 == 0)
                code3(4);
            code3(quadrant(x, y, width, height));
        }
    }
    code3(5);
    if (bits > 0)
        lzw.append(char(acc & 0xFF));
    for (qsizetype at = 0; at < lzw.size(); at += 255) {
        const QByteArray part = lzw.mid(at, 255);
        b.append(char(part.size()));
        b += part;
    }
    b.append('\0');
    b.append(';');
    return b;
}

QByteArray pngPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | kColours[quadrant(x, y, width, height)]);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

QByteArray bmpWithHeader(int headerBytes, int width, int height)
{
    const bool os2 = headerBytes == 16 || headerBytes == 64;
    const int bits = os2 ? 24 : headerBytes == 52 ? 16 : 32;
    const int stride = (width * bits / 8 + 3) / 4 * 4;
    QByteArray header;
    put32(header, std::uint32_t(headerBytes));
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    put16(header, 1);
    put16(header, bits);
    if (headerBytes > 16) {
        put32(header, os2 ? 0 : 3); // bit fields, their masks in the header
        put32(header, std::uint32_t(stride * height));
        put32(header, 3780);
        put32(header, 3780);
        put32(header, 0);
        put32(header, 0);
    }
    if (headerBytes == 52) {
        put32(header, 0xF800);
        put32(header, 0x07E0);
        put32(header, 0x001F);
    } else if (headerBytes == 56) {
        put32(header, 0x00FF0000);
        put32(header, 0x0000FF00);
        put32(header, 0x000000FF);
        put32(header, 0xFF000000);
    }
    header.append(QByteArray(headerBytes - header.size(), '\0')); // OS/2's further fields
    QByteArray b("BM");
    put32(b, std::uint32_t(14 + headerBytes + stride * height));
    put32(b, 0);
    put32(b, std::uint32_t(14 + headerBytes));
    b += header;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = kColours[quadrant(x, y, width, height)];
            if (bits == 16) {
                put16(row, int((c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 | (c >> 3 & 0x1F)));
            } else {
                row.append(char(c));
                row.append(char(c >> 8));
                row.append(char(c >> 16));
                if (bits == 32)
                    row.append(char(0xFF));
            }
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        b += row;
    }
    return b;
}

QByteArray icoWithHeader(int headerBytes, int size)
{
    QByteArray ico = iconFile(1, {size}, 0, 0);
    if (headerBytes == 40)
        return ico;
    // The same bitmap behind a longer header: its size grows, the rest of
    // the header stays zero (no colour space, no profile).
    const qsizetype at = 6 + 16;
    QByteArray longer = ico.left(at);
    QByteArray bitmap = ico.mid(at);
    QByteArray header = bitmap.left(40);
    header[0] = char(headerBytes);
    header.append(QByteArray(headerBytes - 40, '\0'));
    longer += header + bitmap.mid(40);
    const std::uint32_t length = std::uint32_t(longer.size() - at);
    for (int i = 0; i < 4; ++i)
        longer[6 + 8 + i] = char((length >> (8 * i)) & 0xFF);
    return longer;
}

QByteArray flatJpeg(int width, int height)
{
    QByteArray b("\xFF\xD8", 2);
    const auto segment = [&b](int marker, const QByteArray &body) {
        b.append(char(0xFF));
        b.append(char(marker));
        b.append(char((body.size() + 2) >> 8));
        b.append(char((body.size() + 2) & 0xFF));
        b += body;
    };
    segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1')); // quantization table 0, all ones
    // Baseline, 8 bits, one component at 1 x 1 with table 0.
    QByteArray frame;
    frame.append(char(8));
    frame.append(char(height >> 8));
    frame.append(char(height & 0xFF));
    frame.append(char(width >> 8));
    frame.append(char(width & 0xFF));
    frame.append(QByteArray("\x01\x01\x11\x00", 4));
    segment(0xC0, frame);
    // One code of one bit in each table: DC difference 0, and end of block.
    QByteArray counts(16, '\0');
    counts[0] = 1;
    segment(0xC4, QByteArray(1, '\x00') + counts + QByteArray(1, '\0'));
    segment(0xC4, QByteArray(1, '\x10') + counts + QByteArray(1, '\0'));
    segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    // Two zero bits a block: the middle grey everywhere, padded with ones.
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    const qint64 bits = blocks * 2;
    b.append(QByteArray(qsizetype(bits / 8), '\0'));
    if (bits % 8)
        b.append(char(0xFF >> (bits % 8)));
    b.append("\xFF\xD9", 2);
    return b;
}

QByteArray wmfOf(const QList<WmfRecord> &records, bool placeable, int left, int top, int right, int bottom,
                 int unitsPerInch)
{
    QByteArray body;
    int maxWords = 3;
    for (const WmfRecord &r : records)
        record(body, r.function, r.params, maxWords);
    record(body, 0x0000, {}, maxWords);
    QByteArray b;
    if (placeable) {
        put32(b, 0x9AC6CDD7);
        put16(b, 0);
        for (int v : {left, top, right, bottom, unitsPerInch})
            put16(b, v);
        put32(b, 0);
        int checksum = 0;
        for (int i = 0; i < 20; i += 2)
            checksum ^= std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8;
        put16(b, checksum);
    }
    put16(b, 1);
    put16(b, 9);
    put16(b, 0x0300);
    put32(b, std::uint32_t(9 + body.size() / 2));
    put16(b, 2);
    put32(b, std::uint32_t(maxWords));
    put16(b, 0);
    return b + body;
}

QByteArray bmpPicture(int width, int height)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray b("BM");
    put32(b, std::uint32_t(54 + stride * height));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, std::uint32_t(width));
    put32(b, std::uint32_t(height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, std::uint32_t(stride * height));
    put32(b, 3780);
    put32(b, 3780);
    put32(b, 0);
    put32(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = kColours[quadrant(x, y, width, height)];
            row.append(char(c));
            row.append(char(c >> 8));
            row.append(char(c >> 16));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        b += row;
    }
    return b;
}

QByteArray icoPicture(const QList<int> &sizes)
{
    return iconFile(1, sizes, 0, 0);
}

QByteArray curPicture(int size, int hotX, int hotY)
{
    return iconFile(2, {size}, hotX, hotY);
}

QByteArray wmfPicture(int widthUnits, int heightUnits, int unitsPerInch)
{
    QByteArray records;
    int maxWords = 0;
    record(records, 0x020B, {0, 0}, maxWords);                     // SetWindowOrg(y, x)
    record(records, 0x020C, {heightUnits, widthUnits}, maxWords);  // SetWindowExt(y, x)
    // Brush 0: solid yellow; pen 1: solid blue, 1/40 of the width; font 2.
    record(records, 0x02FC, {0, 0xD0FF, 0x0000, 0}, maxWords);     // CreateBrushIndirect
    record(records, 0x02FA, {0, std::max(1, widthUnits / 40), 0, 0x0000, 0x00FF}, maxWords); // CreatePenIndirect
    // LOGFONT: height, width, escapement, orientation, weight, eight single
    // bytes (italic to pitch) in four words, and the face in 32 bytes.
    const QByteArray face("Arial");
    QByteArray faceBytes = face;
    faceBytes.append(QByteArray(32 - face.size(), '\0'));
    QList<int> font = {-heightUnits / 6, 0, 0, 0, 700, 0, 0, 0, 0};
    for (int i = 0; i < faceBytes.size(); i += 2)
        font << (std::uint8_t(faceBytes[i]) | std::uint8_t(faceBytes[i + 1]) << 8);
    record(records, 0x02FB, font, maxWords);                       // CreateFontIndirect
    record(records, 0x012D, {0}, maxWords);                        // SelectObject brush
    record(records, 0x012D, {1}, maxWords);                        // SelectObject pen
    record(records, 0x012D, {2}, maxWords);                        // SelectObject font
    const int w = widthUnits, h = heightUnits;
    record(records, 0x041B, {h * 9 / 10, w * 9 / 10, h / 10, w / 10}, maxWords); // Rectangle(b, r, t, l)
    record(records, 0x0418, {h * 8 / 10, w * 6 / 10, h * 2 / 10, w * 2 / 10}, maxWords); // Ellipse
    const QByteArray text("WMF");
    QList<int> textOut = {int(text.size())};
    QByteArray padded = text;
    if (padded.size() % 2)
        padded.append('\0');
    for (int i = 0; i < padded.size(); i += 2)
        textOut << (std::uint8_t(padded[i]) | std::uint8_t(padded[i + 1]) << 8);
    textOut << h * 3 / 10 << w * 13 / 20; // y, x
    record(records, 0x0521, textOut, maxWords);                    // TextOut
    record(records, 0x0000, {}, maxWords);                         // EOF

    QByteArray b;
    put32(b, 0x9AC6CDD7);
    put16(b, 0);
    put16(b, 0);
    put16(b, 0);
    put16(b, widthUnits);
    put16(b, heightUnits);
    put16(b, unitsPerInch);
    put32(b, 0);
    int checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8;
    put16(b, checksum);
    put16(b, 1);    // in memory
    put16(b, 9);    // header words
    put16(b, 0x0300);
    put32(b, std::uint32_t(9 + records.size() / 2));
    put16(b, 3);    // objects
    put32(b, std::uint32_t(maxWords));
    put16(b, 0);
    return b + records;
}

bool writePictureSet(const QString &directory)
{
    const QList<std::pair<const char *, QByteArray>> files = {
        {"picture.jpg", jpegPicture(160, 120)},
        {"picture.gif", gifPicture(120, 90)},
        {"picture.bmp", bmpPicture(100, 75)},
        {"picture.wmf", wmfPicture(2880, 1440, 1440)},
        {"picture.ico", icoPicture({16, 48, 32})},
        {"picture.cur", curPicture(32, 4, 6)},
    };
    for (const auto &[name, bytes] : files) {
        QFile f(QDir(directory).filePath(QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace qm::test
