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

enum class PictureFormat { Jpeg, Gif, Bmp, Ico, Cur, Wmf };

struct PictureHeader
{
    PictureFormat format = PictureFormat::Bmp;
    // The stated size in pixels; for a WMF the bounding box in its own units.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // ICO and CUR: the directory entry of the largest picture.
    int entry = 0;
    // WMF: the placeable header's units per inch.
    int unitsPerInch = 0;
};

// Pixels a decoded picture may have: 64 million, 256 MiB at four bytes each.
// A stated size above it is refused before decoding.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(64) << 20;

// std::nullopt for anything that is not a well-formed JPEG, GIF, BMP, ICO,
// CUR (a cursor file, type 2) or placeable WMF.
std::optional<PictureHeader> inspectPicture(std::span<const std::uint8_t> data);

// True when the stated size is positive and within kMaxPicturePixels.
bool sizeIsSensible(std::int64_t width, std::int64_t height);

} // namespace qm
