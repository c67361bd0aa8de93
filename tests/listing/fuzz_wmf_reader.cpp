// libFuzzer target for the picture loader's WMF path: the inspection of any
// bytes (every picture type goes through it first), and, for what passes as
// a placeable WMF, libwmf drawing it as the loader would at 96 DPI into
// the PNG the loader decodes. The
// inspection's own verdict is checked against the records it walked.

#include "platform/picture_format.h"
#include "platform/wmf_renderer.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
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
    if (header->width <= 0 || header->height <= 0 || header->unitsPerInch <= 0) {
        std::fprintf(stderr, "accepted a WMF without a size\n");
        std::abort();
    }
    const double inch = header->unitsPerInch;
    const std::int64_t w = std::max<std::int64_t>(1, std::int64_t(double(header->width) * 96 / inch + 0.5));
    const std::int64_t h = std::max<std::int64_t>(1, std::int64_t(double(header->height) * 96 / inch + 0.5));
    if (!qm::sizeIsSensible(w, h) || w * h > kFuzzPixels)
        return 0;
    std::vector<std::uint8_t> png;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (qm::renderWmf(bytes, int(w), int(h), double(header->width) * 72 / inch, double(header->height) * 72 / inch,
                      png)
        && (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin()))) {
        std::fprintf(stderr, "drawn %zu bytes that are no PNG\n", png.size());
        std::abort();
    }
    return 0;
}
