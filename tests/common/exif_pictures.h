#pragma once
// Pictures of our own with a known date taken, for the tests of the
// metadata reader and of rename recipes: a real JPEG (Qt's writer) with an
// EXIF block made here byte by byte, a real uncompressed TIFF whose first
// directory points to its EXIF directory, and a JPEG whose date stands in
// XMP alone. The EXIF blocks are written in either byte order.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>

namespace qm::test {

struct TiffEntry
{
    quint16 tag;
    quint16 type; // 2 ASCII, 3 SHORT, 4 LONG
    quint32 count;
    QByteArray data; // the value's bytes; ASCII with its NUL
    bool pointsToExif = false;
    bool pointsToPixels = false;
};

// A TIFF structure: its first directory, an EXIF directory when exif is not
// empty, then the values and pixels that did not fit their entries.
inline QByteArray tiffStructure(QList<TiffEntry> first, const QList<TiffEntry> &exif, bool bigEndian,
                                const QByteArray &pixels = QByteArray())
{
    const auto u16 = [bigEndian](quint16 v) {
        QByteArray b(2, 0);
        bigEndian ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
        return b;
    };
    const auto u32 = [bigEndian](quint32 v) {
        QByteArray b(4, 0);
        bigEndian ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
        return b;
    };
    if (!exif.isEmpty())
        first.append(TiffEntry{34665, 4, 1, QByteArray(), true});
    const quint32 firstAt = 8;
    const quint32 exifAt = firstAt + 2 + 12 * quint32(first.size()) + 4;
    quint32 dataAt = exifAt + (exif.isEmpty() ? 0 : 2 + 12 * quint32(exif.size()) + 4);
    QByteArray data;
    const quint32 pixelsAt = dataAt;
    data += pixels;
    const auto directory = [&](const QList<TiffEntry> &entries) {
        QByteArray out = u16(quint16(entries.size()));
        for (const TiffEntry &e : entries) {
            out += u16(e.tag) + u16(e.type) + u32(e.count);
            if (e.pointsToExif) {
                out += u32(exifAt);
            } else if (e.pointsToPixels) {
                out += u32(pixelsAt);
            } else if (e.data.size() <= 4) {
                out += (e.data + QByteArray(4, 0)).left(4);
            } else {
                out += u32(dataAt + quint32(data.size()));
                data += e.data;
                if (data.size() % 2)
                    data += '\0';
            }
        }
        return out + u32(0);
    };
    QByteArray out = bigEndian ? QByteArray("MM") : QByteArray("II");
    out += u16(42) + u32(firstAt);
    out += directory(first);
    if (!exif.isEmpty())
        out += directory(exif);
    return out + data;
}

inline TiffEntry asciiEntry(quint16 tag, const QByteArray &text)
{
    return TiffEntry{tag, 2, quint32(text.size() + 1), text + '\0'};
}

inline TiffEntry shortEntry(quint16 tag, quint16 value, bool bigEndian)
{
    QByteArray b(4, 0);
    bigEndian ? qToBigEndian(value, b.data()) : qToLittleEndian(value, b.data());
    return TiffEntry{tag, 3, 1, b.left(2)};
}

// The EXIF directory with a date taken ("2021:02:28 08:30:00") and its
// fraction of a second, when given.
inline QList<TiffEntry> exifDate(const QByteArray &dateTimeOriginal, const QByteArray &subSeconds = QByteArray())
{
    QList<TiffEntry> exif{asciiEntry(36867, dateTimeOriginal)};
    if (!subSeconds.isEmpty())
        exif.append(asciiEntry(37521, subSeconds));
    return exif;
}

// A real 8 x 8 JPEG with segment put in right after its start marker.
inline QByteArray jpegWithSegment(const QByteArray &segment)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return jpeg.left(2) + segment + jpeg.mid(2);
}

inline QByteArray app1(const QByteArray &payload)
{
    QByteArray length(2, 0);
    qToBigEndian(quint16(payload.size() + 2), length.data());
    return QByteArray("\xFF\xE1", 2) + length + payload;
}

// A JPEG whose EXIF says it was taken at dateTimeOriginal; no date at all
// when it is empty (then the JPEG has no EXIF block).
inline QByteArray jpegTakenAt(const QByteArray &dateTimeOriginal, bool bigEndian = false,
                              const QByteArray &subSeconds = QByteArray())
{
    if (dateTimeOriginal.isEmpty())
        return jpegWithSegment(QByteArray());
    const QByteArray tiff = tiffStructure({asciiEntry(271, "Quillmark Test Camera")},
                                          exifDate(dateTimeOriginal, subSeconds), bigEndian);
    return jpegWithSegment(app1(QByteArray("Exif\0\0", 6) + tiff));
}

// A JPEG whose date taken stands in XMP only ("2019-06-01T12:00:00+02:00").
inline QByteArray jpegWithXmpDate(const QByteArray &isoDate)
{
    const QByteArray packet
        = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
          "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" exif:DateTimeOriginal=\""
        + isoDate + "\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return jpegWithSegment(app1(QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet));
}

// A real 2 x 2 grey TIFF, uncompressed, taken at dateTimeOriginal.
inline QByteArray tiffTakenAt(const QByteArray &dateTimeOriginal, bool bigEndian = false)
{
    QByteArray stripOffset(4, 0);
    const QList<TiffEntry> first{
        shortEntry(256, 2, bigEndian),                   // width
        shortEntry(257, 2, bigEndian),                   // height
        shortEntry(258, 8, bigEndian),                   // bits per sample
        shortEntry(259, 1, bigEndian),                   // no compression
        shortEntry(262, 1, bigEndian),                   // black is zero
        TiffEntry{273, 4, 1, QByteArray(), false, true}, // the strip
        shortEntry(277, 1, bigEndian),                   // samples per pixel
        shortEntry(278, 2, bigEndian),                   // rows per strip
        shortEntry(279, 4, bigEndian),                   // the strip's bytes
    };
    return tiffStructure(first, exifDate(dateTimeOriginal), bigEndian, QByteArray("\x10\x80\xC0\xFF", 4));
}

namespace detail {

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray be16(quint16 v)
{
    QByteArray b(2, 0);
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray box(const char *type, const QByteArray &payload)
{
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

inline QByteArray fullBox(const char *type, quint8 version, const QByteArray &payload)
{
    return box(type, be32(quint32(version) << 24) + payload);
}

} // namespace detail

// A HEIF container as a phone writes one (brand "heic", or "avif"): its
// meta box names a coded picture and an Exif item, whose bytes iloc finds
// in mdat, with the date taken. The coded picture itself is left out:
// what is read is the metadata, and a reader that decoded would fail.
inline QByteArray heifTakenAt(const QByteArray &dateTimeOriginal, const char *brand = "heic")
{
    using namespace detail;
    const QByteArray tiff = tiffStructure({asciiEntry(271, "Quillmark Test Phone")}, exifDate(dateTimeOriginal), false);
    // The Exif item: the offset of the TIFF header after this field, then "Exif\0\0".
    const QByteArray item = be32(6) + QByteArray("Exif\0\0", 6) + tiff;
    const bool avif = qstrcmp(brand, "avif") == 0;
    const QByteArray ftyp = box("ftyp", QByteArray(brand, 4) + be32(0) + QByteArray("mif1", 4) + QByteArray(brand, 4));
    const QByteArray hdlr = fullBox("hdlr", 0, be32(0) + QByteArray("pict", 4) + QByteArray(13, 0));
    const QByteArray pitm = fullBox("pitm", 0, be16(1));
    const QByteArray iinf = fullBox(
        "iinf", 0,
        be16(2) + fullBox("infe", 2, be16(1) + be16(0) + QByteArray(avif ? "av01" : "hvc1", 4) + '\0')
            + fullBox("infe", 2, be16(2) + be16(0) + QByteArray("Exif", 4) + '\0'));
    const auto meta = [&](quint32 itemAt) {
        // Offsets and lengths of 4 bytes, no base offset; one extent of item 2.
        const QByteArray iloc = fullBox("iloc", 0,
                                        QByteArray("\x44\x00", 2) + be16(1) + be16(2) + be16(0) + be16(1) + be32(itemAt)
                                            + be32(quint32(item.size())));
        return fullBox("meta", 0, hdlr + pitm + iinf + iloc);
    };
    const quint32 itemAt = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(itemAt) + box("mdat", item);
}

} // namespace qm::test
