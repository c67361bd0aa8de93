// The only file that includes libwmf: no Qt header may follow its macros.
#include "platform/wmf_renderer.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qm {

namespace {

// What the player may allocate for one picture beyond its canvas, and how
// long it may play: a broken or hostile file ends there instead of taking
// the machine or the window thread.
constexpr std::size_t kHeapBeyondCanvas = std::size_t(256) << 20;
constexpr auto kPlayTime = std::chrono::seconds(5);

struct Budget
{
    std::size_t limit = 0;
    std::size_t used = 0;
    std::chrono::steady_clock::time_point deadline;
};

// Every block carries its size in front, so that realloc and free can count.
constexpr std::size_t kFront = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                               : sizeof(std::size_t);

void *budgetMalloc(void *context, std::size_t size)
{
    auto *budget = static_cast<Budget *>(context);
    if (size > budget->limit - budget->used)
        return nullptr;
    auto *block = static_cast<unsigned char *>(std::malloc(size + kFront));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    budget->used += size;
    return block + kFront;
}

void budgetFree(void *context, void *memory)
{
    if (!memory)
        return;
    auto *budget = static_cast<Budget *>(context);
    unsigned char *block = static_cast<unsigned char *>(memory) - kFront;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    budget->used -= size;
    std::free(block);
}

void *budgetRealloc(void *context, void *memory, std::size_t size)
{
    if (!memory)
        return budgetMalloc(context, size);
    auto *budget = static_cast<Budget *>(context);
    unsigned char *block = static_cast<unsigned char *>(memory) - kFront;
    std::size_t old;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > budget->limit - budget->used)
        return nullptr;
    auto *grown = static_cast<unsigned char *>(std::realloc(block, size + kFront));
    if (!grown)
        return nullptr;
    std::memcpy(grown, &size, sizeof size);
    budget->used = budget->used - old + size;
    return grown + kFront;
}

int statusCheck(void *context, float)
{
    // Non-zero stops the player.
    return std::chrono::steady_clock::now() > static_cast<Budget *>(context)->deadline ? 1 : 0;
}

} // namespace

bool renderWmf(std::span<const std::uint8_t> data, int width, int height, double frameWidthPoints,
               double frameHeightPoints, std::vector<std::uint32_t> &argb)
{
    if (width <= 0 || height <= 0 || data.empty() || !(frameWidthPoints > 0) || !(frameHeightPoints > 0))
        return false;
    Budget budget;
    budget.limit = std::size_t(width) * std::size_t(height) * 4 + kHeapBeyondCanvas;
    budget.deadline = std::chrono::steady_clock::now() + kPlayTime;

    wmfAPI_Options options{};
    options.context = &budget;
    options.malloc = budgetMalloc;
    options.realloc = budgetRealloc;
    options.free = budgetFree;
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR
                                | WMF_OPT_NO_DEBUG;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return false;
    }
    wmf_status_function(api, &budget, statusCheck);

    // The player wants a writable buffer; it reads only.
    std::vector<unsigned char> copy(data.begin(), data.end());
    bool ok = wmf_mem_open(api, copy.data(), long(copy.size())) == wmf_E_None;
    wmfD_Rect bbox{};
    ok = ok && wmf_scan(api, 0, &bbox) == wmf_E_None;
    if (ok) {
        wmf_gd_t *device = WMF_GD_GetData(api);
        device->type = wmf_gd_image;
        // The picture's frame, not the bounding box of what it draws: the
        // player's device units are points from the window origin.
        device->bbox.TL.x = 0;
        device->bbox.TL.y = 0;
        device->bbox.BR.x = float(frameWidthPoints);
        device->bbox.BR.y = float(frameHeightPoints);
        device->width = unsigned(width);
        device->height = unsigned(height);
        ok = wmf_play(api, 0, &bbox) == wmf_E_None && device->gd_image;
        if (ok) {
            const int *pixels = wmf_gd_image_pixels(device->gd_image);
            ok = pixels != nullptr;
            if (ok) {
                argb.resize(std::size_t(width) * std::size_t(height));
                for (std::size_t i = 0; i < argb.size(); ++i) {
                    // gd: 7 bits of transparency above RGB, 0 opaque, 127 clear.
                    const std::uint32_t p = std::uint32_t(pixels[i]);
                    const std::uint32_t clear = (p >> 24) & 0x7F;
                    const std::uint32_t alpha = 255 - (clear * 255 + 63) / 127;
                    argb[i] = alpha << 24 | (p & 0xFFFFFF);
                }
            }
        }
    }
    wmf_mem_close(api);
    wmf_api_destroy(api);
    return ok;
}

} // namespace qm
