#include "platform/picture_format.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Little- and big-endian reads; the caller has checked the range.
std::uint32_t le16(Bytes d, std::size_t at) { return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8; }
std::uint32_t le32(Bytes d, std::size_t at) { return le16(d, at) | le16(d, at + 2) << 16; }
std::uint32_t be16(Bytes d, std::size_t at) { return std::uint32_t(d[at]) << 8 | std::uint32_t(d[at + 1]); }
std::uint32_t be32(Bytes d, std::size_t at) { return be16(d, at) << 16 | be16(d, at + 2); }
std::int32_t sle16(Bytes d, std::size_t at) { return std::int16_t(le16(d, at)); }
std::int32_t sle32(Bytes d, std::size_t at) { return std::int32_t(le32(d, at)); }

// [at, at + length) lies inside the data, without overflow.
bool fits(Bytes d, std::uint64_t at, std::uint64_t length)
{
    return at <= d.size() && length <= d.size() - at;
}

bool startsWith(Bytes d, std::initializer_list<std::uint8_t> magic)
{
    return d.size() >= magic.size() && std::equal(magic.begin(), magic.end(), d.begin());
}

// ---- JPEG: the marker segments from SOI on, the entropy-coded data after
// each SOS skipped up to the next marker. A file that ends after its first
// scan began (a download cut short) and stray bytes between segments are
// left to the decoder, which shows what it can.
std::optional<PictureHeader> inspectJpeg(Bytes d)
{
    std::size_t pos = 2;
    bool frame = false, scan = false;
    PictureHeader h{.format = PictureFormat::Jpeg};
    const auto cutShort = [&]() { return frame && scan ? std::optional(h) : std::nullopt; };
    while (pos < d.size()) {
        while (pos < d.size() && d[pos] != 0xFF)
            ++pos; // stray bytes, as the decoder skips them
        while (pos < d.size() && d[pos] == 0xFF)
            ++pos; // fill bytes
        if (pos >= d.size())
            return cutShort();
        const std::uint8_t marker = d[pos++];
        if (marker == 0xD9) // EOI
            return cutShort();
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (marker == 0x00)
            continue; // a stuffed zero outside a scan: stray, as the decoder takes it
        if (marker == 0xD8)
            return std::nullopt;
        if (!fits(d, pos, 2))
            return cutShort();
        const std::uint32_t length = be16(d, pos);
        if (length < 2)
            return std::nullopt;
        if (!fits(d, pos, length))
            return cutShort();
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (length < 8 || frame)
                return std::nullopt;
            h.height = be16(d, pos + 3);
            h.width = be16(d, pos + 5);
            if (h.width == 0 || h.height == 0)
                return std::nullopt;
            // Baseline and extended sequential Huffman (C0, C1) decode row by
            // row; every other process keeps the whole picture.
            h.wholeInMemory = marker != 0xC0 && marker != 0xC1;
            frame = true;
        }
        pos += length;
        if (marker == 0xDA) { // SOS: entropy-coded data up to the next marker
            if (!frame)
                return std::nullopt;
            scan = true;
            for (;;) {
                if (pos + 1 >= d.size())
                    return cutShort(); // ends inside the scan
                if (d[pos] != 0xFF) {
                    ++pos;
                    continue;
                }
                const std::uint8_t next = d[pos + 1];
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                    pos += 2;
                else if (next == 0xFF)
                    ++pos;
                else
                    break;
            }
        }
    }
    return cutShort();
}

// ---- GIF: header, colour tables, extension and image blocks up to the
// trailer.
bool skipSubBlocks(Bytes d, std::size_t &pos)
{
    for (;;) {
        if (pos >= d.size())
            return false;
        const std::size_t n = d[pos++];
        if (n == 0)
            return true;
        if (!fits(d, pos, n))
            return false;
        pos += n;
    }
}

std::optional<PictureHeader> inspectGif(Bytes d)
{
    if (d.size() < 13)
        return std::nullopt;
    PictureHeader h{.format = PictureFormat::Gif, .width = le16(d, 6), .height = le16(d, 8)};
    if (h.width == 0 || h.height == 0)
        return std::nullopt;
    std::size_t pos = 13;
    if (d[10] & 0x80)
        pos += 3u << ((d[10] & 7) + 1);
    bool image = false;
    // After a complete image, whatever follows (another image cut short,
    // bytes of no block, no trailer) is left out: the decoder shows the
    // images before it.
    const auto broken = [&]() { return image ? std::optional(h) : std::nullopt; };
    while (pos < d.size()) {
        const std::uint8_t block = d[pos++];
        if (block == 0x3B) // trailer
            return broken();
        if (block == 0x21) {
            if (pos >= d.size())
                return broken();
            ++pos; // label
            if (!skipSubBlocks(d, pos))
                return broken();
        } else if (block == 0x2C) {
            if (!fits(d, pos, 9))
                return broken();
            const std::uint8_t packed = d[pos + 8];
            pos += 9;
            if (packed & 0x80)
                pos += 3u << ((packed & 7) + 1);
            if (pos >= d.size())
                return broken();
            const std::uint8_t codeSize = d[pos++];
            if (codeSize < 1 || codeSize > 11)
                return broken();
            if (!skipSubBlocks(d, pos))
                return broken();
            image = true;
        } else {
            return broken();
        }
    }
    return broken(); // no trailer
}

// ---- BMP (and the bitmaps inside ICO and CUR)

bool validBitCount(std::uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::uint64_t strideOf(std::uint64_t width, std::uint32_t bits)
{
    return (width * bits + 31) / 32 * 4;
}

std::optional<PictureHeader> inspectBmp(Bytes d)
{
    if (d.size() < 14 + 12)
        return std::nullopt;
    const std::uint32_t offBits = le32(d, 10);
    const std::uint32_t headerSize = le32(d, 14);
    PictureHeader h{.format = PictureFormat::Bmp};
    std::uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        h.width = le16(d, 18);
        h.height = le16(d, 20);
        bits = le16(d, 24);
    } else if (headerSize == 16 || (headerSize >= 40 && headerSize <= 124)) {
        // 16 and 64: OS/2's, whose first fields are those of the 40 bytes.
        if (!fits(d, 14, headerSize))
            return std::nullopt;
        h.width = sle32(d, 18);
        h.height = std::abs(std::int64_t(sle32(d, 22)));
        bits = le16(d, 28);
        compression = headerSize == 16 ? 0 : le32(d, 30);
        // OS/2's 3 and 4 are Huffman and RLE24 codings, which no reader here has.
        if (headerSize == 64 && compression > 2)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (h.width <= 0 || h.height <= 0 || !validBitCount(bits))
        return std::nullopt;
    if (offBits < 14 + headerSize || offBits > d.size())
        return std::nullopt;
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
        if (!sizeIsSensible(h.width, h.height) || !fits(d, offBits, strideOf(std::uint64_t(h.width), bits) * std::uint64_t(h.height)))
            return std::nullopt;
        break;
    case 1: // RLE8
    case 2: // RLE4
        if (offBits >= d.size())
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    return h;
}

// ---- ICO and CUR: the directory, and the header of every picture in it.

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// One directory entry's picture, from the picture itself: its size, and
// where its bytes end. The directory's own byte count and size are not
// trusted: writers get them wrong, and readers go by the bitmap.
struct IconEntry
{
    std::int64_t width = 0, height = 0;
    std::uint64_t length = 0;
    bool regular = true; // a 40-byte header, or PNG, as the directory states it
};

std::optional<IconEntry> iconEntry(Bytes d, std::size_t at)
{
    const std::uint32_t bytes = le32(d, at + 8);
    const std::uint32_t offset = le32(d, at + 12);
    if (offset >= d.size())
        return std::nullopt;
    const Bytes e = d.subspan(offset);
    IconEntry entry;
    if (e.size() >= 24 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), e.begin())) {
        if (be32(e, 8) != 13 || !std::equal(e.begin() + 12, e.begin() + 16, "IHDR"))
            return std::nullopt;
        entry.width = be32(e, 16);
        entry.height = be32(e, 20);
        if (!sizeIsSensible(entry.width, entry.height))
            return std::nullopt;
        entry.length = std::min<std::uint64_t>(bytes, e.size());
        return entry;
    }
    // Icon editors write the later, longer bitmap headers too.
    if (e.size() < 40)
        return std::nullopt;
    const std::uint32_t headerSize = le32(e, 0);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return std::nullopt;
    const std::int64_t w = sle32(e, 4);
    const std::int64_t h2 = sle32(e, 8); // colour and mask bitmaps together
    const std::uint32_t bits = le16(e, 14);
    if (w <= 0 || h2 <= 0 || h2 % 2 != 0 || !validBitCount(bits) || le32(e, 16) != 0)
        return std::nullopt;
    const std::int64_t h = h2 / 2;
    if (!sizeIsSensible(w, h))
        return std::nullopt;
    std::uint64_t colours = le32(e, 32);
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    if (colours > 256)
        return std::nullopt;
    // The colour bitmap; its mask may be cut short.
    const std::uint64_t need = headerSize + colours * 4 + strideOf(std::uint64_t(w), bits) * std::uint64_t(h);
    if (need > e.size())
        return std::nullopt;
    const std::uint64_t withMask = need + strideOf(std::uint64_t(w), 1) * std::uint64_t(h);
    entry.width = w;
    entry.height = h;
    entry.length = std::min<std::uint64_t>(withMask, e.size());
    const auto side = [](std::int64_t v) { return v >= 256 ? 0 : v; };
    entry.regular = headerSize == 40 && bytes >= withMask && d[at] == side(w) && d[at + 1] == side(h);
    return entry;
}

std::optional<PictureHeader> inspectIcon(Bytes d, PictureFormat format)
{
    if (d.size() < 6)
        return std::nullopt;
    const std::uint32_t count = le16(d, 4);
    if (count == 0 || !fits(d, 6, std::uint64_t(count) * 16))
        return std::nullopt;
    PictureHeader best{.format = format};
    std::int64_t bestPixels = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t(i) * 16;
        const std::optional<IconEntry> entry = iconEntry(d, at);
        if (!entry)
            return std::nullopt;
        const std::int64_t pixels = entry->width * entry->height;
        if (pixels > bestPixels) {
            bestPixels = pixels;
            best.width = entry->width;
            best.height = entry->height;
            best.entry = int(i);
            best.entryLength = std::size_t(entry->length);
            best.entryRegular = entry->regular;
        }
    }
    return best;
}

// ---- WMF: the placeable header, the metafile header, and every record's
// size up to the end-of-file record.

constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kMetaHeaderSize = 18;

// The records from recordsAt up to the end-of-file record, each inside the
// file and within the largest size the header states; the first window the
// metafile sets (origin and extent) is noted.
bool walkWmfRecords(Bytes d, std::size_t meta, PictureHeader &h, bool &window)
{
    const std::uint32_t type = le16(d, meta);
    const std::uint32_t headerWords = le16(d, meta + 2);
    const std::uint32_t version = le16(d, meta + 4);
    const std::uint64_t maxRecordWords = le32(d, meta + 12);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return false;
    const std::size_t recordsAt = meta + kMetaHeaderSize;
    // The player reads every record into a buffer of the largest size the
    // header states: a record beyond it, or a largest size beyond the file,
    // is a broken file.
    if (maxRecordWords < 3 || maxRecordWords * 2 > d.size() - recordsAt)
        return false;
    std::int32_t originX = 0, originY = 0;
    window = false;
    std::size_t pos = recordsAt;
    while (fits(d, pos, 6)) {
        const std::uint64_t words = le32(d, pos);
        const std::uint32_t function = le16(d, pos + 4);
        if (words < 3 || words > maxRecordWords || !fits(d, pos, words * 2))
            return false;
        if (function == 0x0000) // end of file
            return words == 3;
        if (!window && function == 0x020B && words >= 5) { // SetWindowOrg(y, x)
            originY = sle16(d, pos + 6);
            originX = sle16(d, pos + 8);
        }
        if (!window && function == 0x020C && words >= 5) { // SetWindowExt(y, x)
            h.frameLeft = originX;
            h.frameTop = originY;
            h.frameRight = originX + sle16(d, pos + 8);
            h.frameBottom = originY + sle16(d, pos + 6);
            window = true;
        }
        pos += std::size_t(words) * 2;
    }
    return false; // no end record: the file ends early
}

// A placeable WMF states its frame and units per inch; one without that
// header is shown at its window's size at 1440 units per inch, as viewers
// show it.
std::optional<PictureHeader> inspectWmf(Bytes d, bool placeable)
{
    const std::size_t meta = placeable ? kPlaceableSize : 0;
    if (d.size() < meta + kMetaHeaderSize)
        return std::nullopt;
    PictureHeader h{.format = PictureFormat::Wmf, .unitsPerInch = 1440, .metaOffset = meta};
    bool window = false;
    if (!walkWmfRecords(d, meta, h, window))
        return std::nullopt;
    if (placeable) {
        h.frameLeft = sle16(d, 6);
        h.frameTop = sle16(d, 8);
        h.frameRight = sle16(d, 10);
        h.frameBottom = sle16(d, 12);
        h.unitsPerInch = int(le16(d, 14));
    } else if (!window) {
        h.frameFromDrawing = true; // nothing says how large it is
        return h;
    }
    h.width = std::abs(std::int64_t(h.frameRight) - h.frameLeft);
    h.height = std::abs(std::int64_t(h.frameBottom) - h.frameTop);
    if (h.width == 0 || h.height == 0 || h.unitsPerInch == 0)
        return std::nullopt;
    return h;
}

// ---- PNG, in a file named as one of the other types: the signature and
// the header chunk; the decoder checks the rest.
std::optional<PictureHeader> inspectPng(Bytes d)
{
    if (d.size() < 33 || be32(d, 8) != 13 || !std::equal(d.begin() + 12, d.begin() + 16, "IHDR"))
        return std::nullopt;
    PictureHeader h{.format = PictureFormat::Png, .width = be32(d, 16), .height = be32(d, 20)};
    return h;
}

} // namespace

bool sizeIsSensible(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels
           && width * height <= kMaxPicturePixels;
}

bool decodableScaled(const PictureHeader &header, std::size_t fileBytes)
{
    return header.format == PictureFormat::Jpeg && !header.wholeInMemory && header.width > 0 && header.height > 0
           && header.width * header.height <= std::int64_t(fileBytes) * kMaxJpegPixelsPerByte;
}

std::optional<PictureHeader> inspectPicture(Bytes data)
{
    std::optional<PictureHeader> h;
    if (startsWith(data, {0xFF, 0xD8, 0xFF}))
        h = inspectJpeg(data);
    else if (startsWith(data, {'G', 'I', 'F', '8', '7', 'a'}) || startsWith(data, {'G', 'I', 'F', '8', '9', 'a'}))
        h = inspectGif(data);
    else if (startsWith(data, {'B', 'M'}))
        h = inspectBmp(data);
    else if (startsWith(data, {0, 0, 1, 0}))
        h = inspectIcon(data, PictureFormat::Ico);
    else if (startsWith(data, {0, 0, 2, 0}))
        h = inspectIcon(data, PictureFormat::Cur);
    else if (startsWith(data, {0xD7, 0xCD, 0xC6, 0x9A}))
        h = inspectWmf(data, true);
    else if (startsWith(data, {1, 0, 9, 0}) || startsWith(data, {2, 0, 9, 0}))
        h = inspectWmf(data, false);
    else if (startsWith(data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        h = inspectPng(data);
    // The pixels of a WMF depend on the screen; its caller checks them.
    if (h && h->format != PictureFormat::Wmf && !sizeIsSensible(h->width, h->height)
        && !decodableScaled(*h, data.size()))
        return std::nullopt;
    return h;
}

} // namespace qm
