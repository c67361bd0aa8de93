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

int collectPng(void *context, char *buffer, int length)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(context);
    if (length > 0)
        out->insert(out->end(), buffer, buffer + length);
    return length;
}

int statusCheck(void *context, float)
{
    // Non-zero stops the player.
    return std::chrono::steady_clock::now() > static_cast<Budget *>(context)->deadline ? 1 : 0;
}

} // namespace

bool renderWmf(std::span<const std::uint8_t> data, int width, int height, double frameWidthPoints,
               double frameHeightPoints, std::vector<std::uint8_t> &png)
{
    if (width <= 0 || height <= 0 || data.empty() || !(frameWidthPoints > 0) || !(frameHeightPoints > 0))
        return false;
    png.clear();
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
        // PNG through a sink (memory output on a buffer of our own): the
        // device then frees its canvas itself, which it would leave to the
        // caller, without a way to free it, for a raw image.
        ok = (device->flags & WMF_GD_SUPPORTS_PNG) != 0;
        device->type = wmf_gd_png;
        device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
        device->sink.context = &png;
        device->sink.function = collectPng;
        // The picture's frame, not the bounding box of what it draws: the
        // player's device units are points from the window origin.
        device->bbox.TL.x = 0;
        device->bbox.TL.y = 0;
        device->bbox.BR.x = float(frameWidthPoints);
        device->bbox.BR.y = float(frameHeightPoints);
        device->width = unsigned(width);
        device->height = unsigned(height);
        ok = ok && wmf_play(api, 0, &bbox) == wmf_E_None;
    }
    wmf_mem_close(api);
    ok = wmf_api_destroy(api) == wmf_E_None && ok && !png.empty();
    return ok;
}

} // namespace qm
