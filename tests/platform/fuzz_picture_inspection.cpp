// libFuzzer target for the inspection every picture file goes through
// before a decoder sees it, in process: it must never read outside the
// bytes, and what it accepts must state a size the loader can check.

#include "platform/picture_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<qm::PictureHeader> header = qm::inspectPicture(bytes);
    if (!header)
        return 0;
    const bool sizeFromDrawing = header->format == qm::PictureFormat::Wmf && header->frameFromDrawing;
    if ((header->width <= 0 || header->height <= 0) && !sizeFromDrawing) {
        std::fprintf(stderr, "accepted a picture without a size\n");
        std::abort();
    }
    if (header->format == qm::PictureFormat::Wmf && header->unitsPerInch <= 0) {
        std::fprintf(stderr, "accepted a WMF without units per inch\n");
        std::abort();
    }
    if (header->format != qm::PictureFormat::Wmf && !qm::sizeIsSensible(header->width, header->height)
        && !qm::decodableScaled(*header, size)) {
        std::fprintf(stderr, "accepted %lld x %lld pixels\n", static_cast<long long>(header->width),
                     static_cast<long long>(header->height));
        std::abort();
    }
    return 0;
}
