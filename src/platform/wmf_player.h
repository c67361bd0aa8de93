#pragma once
// Draws a WMF with libwmf, in the player program (wmf_player_main.cpp) that
// the picture loader starts for every WMF: libwmf may crash, run for minutes
// or ask for gigabytes on a hostile file, none of which may reach the
// window. Plain C++: libwmf's headers stay inside wmf_player.cpp, whose
// U8/U16/U32 macros would break Qt's headers.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qm {

// How long the player may play one picture, and what it may allocate beyond
// its canvas: a broken or hostile file ends there.
inline constexpr auto kWmfPlayTime = std::chrono::seconds(5);
inline constexpr std::size_t kWmfHeapBeyondCanvas = std::size_t(256) << 20;

// The metafile drawn into width x height pixels, as a PNG file in memory:
// its frame (the placeable bounding box, or the window it sets first)
// fills the picture, whatever its window and map mode. False when the
// inspection refuses the file, or the player refuses it, runs out of its
// memory budget or takes longer than kWmfPlayTime.
bool playWmf(std::span<const std::uint8_t> data, int width, int height, std::vector<std::uint8_t> &png);

// A WMF whose size nothing states (PictureHeader::frameFromDrawing): the
// frame is the box of what it draws, its units (MM_TEXT's, the device's)
// pixels of a screen of 96 dots per inch, drawn at the screen's. False as for playWmf.
bool playWmfAtItsDrawing(std::span<const std::uint8_t> data, double dpiX, double dpiY, std::vector<std::uint8_t> &png);

// The frame in the metafile's own units, for framedWmf.
struct WmfFrame
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The metafile as the player is given it: a placeable WMF whose first
// records map the frame onto a viewport of viewportWidth x viewportHeight
// device units, whose map modes keep that mapping, and whose pens are no
// wider than a sixteenth of the frame. Empty when the inspection refuses it.
// frame: in place of the one the file states (which one without a size
// needs).
std::vector<std::uint8_t> framedWmf(std::span<const std::uint8_t> data, int viewportWidth, int viewportHeight,
                                    const WmfFrame *frame = nullptr);

} // namespace qm
