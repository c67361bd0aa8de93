#pragma once
// Draws a placeable WMF with libwmf. Plain C++ on both sides: libwmf's
// headers stay inside wmf_renderer.cpp, whose U8/U16/U32 macros would break
// Qt's headers.

#include <cstdint>
#include <span>
#include <vector>

namespace qm {

// The metafile drawn into width x height pixels, as a PNG file in memory;
// the frame is the placeable header's bounding box in points
// (1/72 inch). False when the player refuses the file, runs out of its
// memory budget or takes longer than a preview may.
bool renderWmf(std::span<const std::uint8_t> data, int width, int height, double frameWidthPoints,
               double frameHeightPoints, std::vector<std::uint8_t> &png);

} // namespace qm
