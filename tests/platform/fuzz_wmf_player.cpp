// libFuzzer target for the WMF player, the program of its own that the
// picture loader starts: the framing of the metafile and libwmf drawing it
// in process, as the player does. Crashes inside libwmf count here, and
// only here: the inspection has its own target (fuzz_picture_inspection).

#include "platform/picture_format.h"
#include "platform/wmf_player.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Pixels the target draws at most: the loader allows far more, but a run
// spends its time on records, not on filling large canvases.
constexpr std::int64_t kFuzzPixels = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<qm::PictureHeader> header = qm::inspectPicture(bytes);
    if (!header || header->format != qm::PictureFormat::Wmf)
        return 0;
    std::vector<std::uint8_t> png;
    if (header->frameFromDrawing) {
        // At a tenth of the screen's resolution: a run spends its time on
        // records, not on filling large canvases.
        qm::playWmfAtItsDrawing(bytes, 9.6, 9.6, png);
        return 0;
    }
    const double inch = header->unitsPerInch;
    const std::int64_t w = std::max<std::int64_t>(1, std::int64_t(double(header->width) * 96 / inch + 0.5));
    const std::int64_t h = std::max<std::int64_t>(1, std::int64_t(double(header->height) * 96 / inch + 0.5));
    if (!qm::sizeIsSensible(w, h) || w * h > kFuzzPixels)
        return 0;
    // The framed metafile is itself a placeable WMF the inspection passes.
    const std::vector<std::uint8_t> framed = qm::framedWmf(bytes, int(w), int(h));
    if (framed.empty() || !qm::inspectPicture(framed)) {
        std::fprintf(stderr, "framed a WMF into one the inspection refuses\n");
        std::abort();
    }
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (qm::playWmf(bytes, int(w), int(h), png) && (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin()))) {
        std::fprintf(stderr, "drawn %zu bytes that are no PNG\n", png.size());
        std::abort();
    }
    return 0;
}
