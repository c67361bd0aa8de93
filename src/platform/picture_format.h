#pragma once
// What a picture file says about itself before anything decodes it: its type
// by its magic bytes, the size it states, and whether its structure holds
// together (segments, blocks, directory entries and records that stay inside
// the file and an end that is really there). The decoders behind the picture
// loader only ever see files that passed here, so a file that ends early or
// states sizes it does not have is refused instead of half decoded.
// Plain C++ on bytes: no Qt, so that the fuzz target builds it alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qm {

// Png: the content of a file named as one of the six types (favicons).
enum class PictureFormat { Jpeg, Gif, Bmp, Ico, Cur, Wmf, Png };

struct PictureHeader
{
    PictureFormat format = PictureFormat::Bmp;
    // The stated size in pixels; for a WMF the bounding box in its own units.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // ICO and CUR: the directory entry of the largest picture, the length of
    // its bytes, and whether the directory states it as readers expect (a
    // 40-byte bitmap header or PNG, its true size and byte count).
    int entry = 0;
    std::size_t entryLength = 0;
    bool entryRegular = true;
    // WMF: units per inch (the placeable header's; 1440 without one), and
    // the frame in the metafile's own units: the placeable bounding box, or
    // else the window that the metafile sets first.
    int unitsPerInch = 0;
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    // WMF: where the metafile header starts (22 after a placeable header).
    std::size_t metaOffset = 0;
    // WMF: neither a placeable header nor a window says its size (width and
    // height 0): the player takes the frame of what it draws.
    bool frameFromDrawing = false;
    // JPEG: progressive or arithmetic-coded, whose decoder keeps every
    // coefficient of the picture in memory and cannot decode it scaled.
    bool wholeInMemory = false;
};

// Pixels a decoded picture may have: 64 million, 256 MiB at four bytes each.
// A stated size above it is refused before decoding.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(64) << 20;

// A baseline JPEG stores at least two bits for every 8 x 8 block of its one
// component: no file holds more pixels than this many per byte.
inline constexpr std::int64_t kMaxJpegPixelsPerByte = 256;

// std::nullopt for anything that is not a JPEG, GIF, BMP, ICO, CUR (a
// cursor file, type 2), PNG or WMF whose structure holds together as far as
// a decoder needs it. A JPEG may end early or carry stray bytes between its
// segments, and a GIF may end or carry other bytes after a complete image:
// the decoder shows what is there.
std::optional<PictureHeader> inspectPicture(std::span<const std::uint8_t> data);

// True when the stated size is positive and within kMaxPicturePixels.
bool sizeIsSensible(std::int64_t width, std::int64_t height);

// True when a picture of this size may be decoded at a reduced size: a
// baseline JPEG that states no more pixels than its bytes can hold.
bool decodableScaled(const PictureHeader &header, std::size_t fileBytes);

} // namespace qm
