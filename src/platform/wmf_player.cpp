// The only file that includes libwmf: no Qt header may follow its macros.
#include "platform/wmf_player.h"

#include "platform/picture_format.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <cstring>

namespace qm {

namespace {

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

std::uint32_t word(const std::vector<unsigned char> &d, std::size_t at)
{
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8;
}

// The player draws a wide pen point by point, at a cost that grows with the
// square of its width: a pen as wide as a large picture takes seconds, one
// wider takes minutes. Pens are narrowed to a sixteenth of the larger side
// of the picture's frame or window, wider than any outline is drawn in
// practice. The records have been checked already.
void narrowPens(std::vector<unsigned char> &d)
{
    constexpr std::size_t kRecords = 22 + 18;
    const auto side = [&d](std::size_t at) { return std::abs(int(std::int16_t(word(d, at)))); };
    int limit = std::max(std::abs(int(std::int16_t(word(d, 10))) - int(std::int16_t(word(d, 6)))),
                         std::abs(int(std::int16_t(word(d, 12))) - int(std::int16_t(word(d, 8)))));
    for (std::size_t pos = kRecords; pos + 6 <= d.size();) {
        const std::size_t words = word(d, pos) | std::size_t(word(d, pos + 2)) << 16;
        const std::uint32_t function = word(d, pos + 4);
        if (function == 0x020C && words >= 5) // SetWindowExt(y, x)
            limit = std::max({limit, side(pos + 6), side(pos + 8)});
        if (function == 0 || words < 3)
            break;
        pos += words * 2;
    }
    limit = std::max(limit / 16, 1);
    for (std::size_t pos = kRecords; pos + 6 <= d.size();) {
        const std::size_t words = word(d, pos) | std::size_t(word(d, pos + 2)) << 16;
        const std::uint32_t function = word(d, pos + 4);
        if (function == 0x02FA && words >= 5) { // CreatePenIndirect: style, width (x, y), colour
            // A record cut short ends before its width's y (or x): what lies
            // after it is the next record, whose size must stay as it is.
            for (std::size_t at : {pos + 8, pos + 10}) {
                if (at + 2 > pos + words * 2)
                    break;
                if (side(at) > limit) {
                    d[at] = static_cast<unsigned char>(limit & 0xFF);
                    d[at + 1] = static_cast<unsigned char>((limit >> 8) & 0x7F);
                }
            }
        }
        if (function == 0 || words < 3)
            break;
        pos += words * 2;
    }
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

void put16(std::vector<unsigned char> &d, std::size_t at, int v)
{
    d[at] = static_cast<unsigned char>(v & 0xFF);
    d[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void append16(std::vector<unsigned char> &d, int v)
{
    d.push_back(static_cast<unsigned char>(v & 0xFF));
    d.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void appendRecord(std::vector<unsigned char> &d, int function, std::initializer_list<int> params)
{
    const std::uint32_t words = 3 + std::uint32_t(params.size());
    append16(d, int(words & 0xFFFF));
    append16(d, int(words >> 16));
    append16(d, function);
    for (int p : params)
        append16(d, p);
}

constexpr std::size_t kPlaceable = 22;
constexpr std::size_t kMetaHeader = 18;

// The placeable header: the frame and its units per inch.
void appendPlaceableHeader(std::vector<unsigned char> &out, const PictureHeader &h)
{
    for (int v : {0xCDD7, 0x9AC6, 0, h.frameLeft, h.frameTop, h.frameRight, h.frameBottom, h.unitsPerInch, 0, 0})
        append16(out, v);
    int checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= int(word(out, i));
    append16(out, checksum);
}

// The frame mapped onto the viewport the device draws: what the metafile
// sets later changes the window, never where it lands. Records of 16-bit
// values: the frame's extent is its own difference, which wraps as the
// metafile's own arithmetic would. Returns the words the records take.
std::size_t appendFrameMapping(std::vector<unsigned char> &out, const PictureHeader &h, int viewportWidth,
                               int viewportHeight)
{
    const std::size_t prefixAt = out.size();
    appendRecord(out, 0x0103, {8});                                        // SetMapMode(MM_ANISOTROPIC)
    appendRecord(out, 0x020B, {h.frameTop, h.frameLeft});                  // SetWindowOrg(y, x)
    appendRecord(out, 0x020C, {h.frameBottom - h.frameTop, h.frameRight - h.frameLeft}); // SetWindowExt
    appendRecord(out, 0x020D, {0, 0});                                     // SetViewportOrg
    appendRecord(out, 0x020E, {viewportHeight, viewportWidth});            // SetViewportExt
    return (out.size() - prefixAt) / 2;
}

// The metafile's size in words, and its largest record, now with ours.
void countPrefixInHeader(std::vector<unsigned char> &out, std::size_t prefixWords)
{
    const std::uint64_t size = (std::uint64_t(word(out, kPlaceable + 6)) | std::uint64_t(word(out, kPlaceable + 8)) << 16)
                               + prefixWords;
    put16(out, kPlaceable + 6, int(size & 0xFFFF));
    put16(out, kPlaceable + 8, int((size >> 16) & 0xFFFF));
    const std::uint64_t largest = word(out, kPlaceable + 12) | std::uint64_t(word(out, kPlaceable + 14)) << 16;
    if (largest < 5) {
        put16(out, kPlaceable + 12, 5);
        put16(out, kPlaceable + 14, 0);
    }
}

int signOf(int v)
{
    return v < 0 ? -1 : 1;
}

int param16(const std::vector<unsigned char> &d, std::size_t at)
{
    return int(std::int16_t(word(d, at)));
}

// Which way the window and the viewport run on each axis, as the records so
// far have set them.
struct MappingDirections
{
    int windowX = 1, windowY = 1;
    int viewportX = 1, viewportY = 1;

    // The record of function whose parameters start at p, of words words.
    void follow(const std::vector<unsigned char> &d, std::uint32_t function, std::size_t words, std::size_t p)
    {
        if (function == 0x020C && words >= 5) { // SetWindowExt(y, x)
            windowY = signOf(param16(d, p));
            windowX = signOf(param16(d, p + 2));
        }
        if (function == 0x020E && words >= 5) { // SetViewportExt(y, x)
            viewportY = signOf(param16(d, p));
            viewportX = signOf(param16(d, p + 2));
        }
        if ((function == 0x0410 || function == 0x0412) && words >= 7) { // Scale...Ext(yDen, yNum, xDen, xNum)
            int &y = function == 0x0410 ? windowY : viewportY;
            int &x = function == 0x0410 ? windowX : viewportX;
            y *= signOf(param16(d, p)) * signOf(param16(d, p + 2));
            x *= signOf(param16(d, p + 4)) * signOf(param16(d, p + 6));
        }
    }
};

// The parameters at low and high swapped where the mapping would turn them
// round: low must map to the smaller device value.
void orderPair(std::vector<unsigned char> &d, std::size_t low, std::size_t high, int direction)
{
    const int first = param16(d, low), second = param16(d, high);
    if ((direction > 0 && first > second) || (direction < 0 && first < second)) {
        put16(d, low, second);
        put16(d, high, first);
    }
}

// Rectangle, Ellipse, Intersect- and ExcludeClipRect: bottom, right, top,
// left; RoundRect: the corners' size before them.
void orderCorners(std::vector<unsigned char> &d, std::uint32_t function, std::size_t words, std::size_t p,
                  const MappingDirections &m)
{
    const bool box = function == 0x041B || function == 0x0418 || function == 0x0416 || function == 0x0415;
    const bool round = function == 0x061C;
    if ((box && words >= 7) || (round && words >= 9)) {
        const std::size_t b = round ? p + 4 : p;
        orderPair(d, b + 4, b, m.windowY * m.viewportY);     // top, bottom
        orderPair(d, b + 6, b + 2, m.windowX * m.viewportX); // left, right
    }
}

// A map mode other than isotropic would drop the frame's mapping: MM_TEXT
// and the metric modes draw in the frame's units, as viewers draw them.
// The player fills no rectangle or ellipse whose corners the mapping turns
// round (a negative extent): their corners are given in the order the
// mapping keeps.
void keepFrameMapping(std::vector<unsigned char> &out, std::size_t recordsAt, const PictureHeader &h)
{
    MappingDirections directions;
    directions.windowX = signOf(h.frameRight - h.frameLeft);
    directions.windowY = signOf(h.frameBottom - h.frameTop);
    for (std::size_t pos = recordsAt; pos + 6 <= out.size();) {
        const std::size_t words = word(out, pos) | std::size_t(word(out, pos + 2)) << 16;
        const std::uint32_t function = word(out, pos + 4);
        if (function == 0 || words < 3)
            break;
        const std::size_t p = pos + 6;
        if (function == 0x0103 && words >= 4 && word(out, p) != 7)
            put16(out, p, 8);
        directions.follow(out, function, words, p);
        orderCorners(out, function, words, p, directions);
        pos += words * 2;
    }
}

} // namespace

std::vector<std::uint8_t> framedWmf(std::span<const std::uint8_t> data, int viewportWidth, int viewportHeight,
                                    const WmfFrame *frame)
{
    std::optional<PictureHeader> h = inspectPicture(data);
    if (!h || h->format != PictureFormat::Wmf || viewportWidth <= 0 || viewportHeight <= 0)
        return {};
    if (frame) {
        h->frameLeft = frame->left;
        h->frameTop = frame->top;
        h->frameRight = frame->right;
        h->frameBottom = frame->bottom;
    } else if (h->frameFromDrawing) {
        return {};
    }
    std::vector<unsigned char> out;
    out.reserve(data.size() + kPlaceable + 64);
    appendPlaceableHeader(out, *h);
    const std::span<const std::uint8_t> meta = data.subspan(h->metaOffset);
    out.insert(out.end(), meta.begin(), meta.begin() + kMetaHeader);
    const std::size_t prefixWords = appendFrameMapping(out, *h, viewportWidth, viewportHeight);
    const std::size_t recordsAt = out.size();
    out.insert(out.end(), meta.begin() + kMetaHeader, meta.end());
    countPrefixInHeader(out, prefixWords);
    keepFrameMapping(out, recordsAt, *h);
    narrowPens(out);
    return out;
}

namespace {

// The player itself, in the process that runs it.
// measured: only the box of what it draws, in its device units, is wanted.
bool play(std::vector<unsigned char> &copy, int width, int height, std::vector<std::uint8_t> &png,
          wmfD_Rect *measured = nullptr)
{
    Budget budget;
    budget.limit = std::size_t(width) * std::size_t(height) * 4 + kWmfHeapBeyondCanvas;
    budget.deadline = std::chrono::steady_clock::now() + kWmfPlayTime;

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

    bool ok = wmf_mem_open(api, copy.data(), long(copy.size())) == wmf_E_None;
    wmfD_Rect bbox{};
    ok = ok && wmf_scan(api, 0, &bbox) == wmf_E_None;
    if (ok && measured) {
        *measured = bbox;
        wmf_mem_close(api);
        return wmf_api_destroy(api) == wmf_E_None;
    }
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
        // viewport the first records map the frame onto.
        device->bbox.TL.x = 0;
        device->bbox.TL.y = 0;
        device->bbox.BR.x = float(width);
        device->bbox.BR.y = float(height);
        device->width = unsigned(width);
        device->height = unsigned(height);
        ok = ok && wmf_play(api, 0, &bbox) == wmf_E_None;
    }
    wmf_mem_close(api);
    ok = wmf_api_destroy(api) == wmf_E_None && ok && !png.empty();
    return ok;
}

} // namespace

bool playWmf(std::span<const std::uint8_t> data, int width, int height, std::vector<std::uint8_t> &png)
{
    png.clear();
    // The viewport in pixels, within the records' 16 bits.
    if (!sizeIsSensible(width, height) || width > 32767 || height > 32767)
        return false;
    std::vector<unsigned char> framed = framedWmf(data, width, height);
    if (framed.empty())
        return false;
    if (!play(framed, width, height, png)) {
        png.clear();
        return false;
    }
    return true;
}

bool playWmfAtItsDrawing(std::span<const std::uint8_t> data, double dpiX, double dpiY, std::vector<std::uint8_t> &png)
{
    png.clear();
    const std::optional<PictureHeader> h = inspectPicture(data);
    if (!h || h->format != PictureFormat::Wmf || !h->frameFromDrawing || !(dpiX > 0) || !(dpiY > 0))
        return false;
    // Without a window the metafile draws in MM_TEXT, whose device units
    // are its own: the box the player measures is its frame.
    std::vector<unsigned char> copy(data.begin(), data.end());
    wmfD_Rect box{};
    if (!play(copy, 1, 1, png, &box))
        return false;
    const WmfFrame frame{int(std::floor(box.TL.x)), int(std::floor(box.TL.y)), int(std::ceil(box.BR.x)),
                         int(std::ceil(box.BR.y))};
    // MM_TEXT's units are the device's pixels: those of a screen of 96 dots
    // per inch, as the files' writers drew them.
    const double units = 96;
    const std::int64_t width = std::llround(double(frame.right - frame.left) * dpiX / units);
    const std::int64_t height = std::llround(double(frame.bottom - frame.top) * dpiY / units);
    if (frame.left < -32768 || frame.top < -32768 || frame.right > 32767 || frame.bottom > 32767
        || !sizeIsSensible(width, height) || width > 32767 || height > 32767)
        return false;
    std::vector<unsigned char> framed = framedWmf(data, int(width), int(height), &frame);
    if (framed.empty() || !play(framed, int(width), int(height), png)) {
        png.clear();
        return false;
    }
    return true;
}

} // namespace qm
