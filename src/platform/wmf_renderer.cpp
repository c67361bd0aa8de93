// The only file that includes libwmf: no Qt header may follow its macros.
#include "platform/wmf_renderer.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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
            for (std::size_t at : {pos + 8, pos + 10}) {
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

// The player itself, in the process that runs it.
bool play(std::vector<unsigned char> &copy, int width, int height, double frameWidthPoints, double frameHeightPoints,
          std::vector<std::uint8_t> &png)
{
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

bool writeAll(int fd, const std::uint8_t *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

bool renderWmf(std::span<const std::uint8_t> data, int width, int height, double frameWidthPoints,
               double frameHeightPoints, std::vector<std::uint8_t> &png)
{
    png.clear();
    if (width <= 0 || height <= 0 || data.empty() || !(frameWidthPoints > 0) || !(frameHeightPoints > 0))
        return false;
    // The player wants a writable buffer; it reads only.
    std::vector<unsigned char> copy(data.begin(), data.end());
    narrowPens(copy);

    // The player runs in a child process: some records keep it busy for
    // minutes and a broken file may crash it, neither of which may reach
    // the window. The child has the play time; then it is killed.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        std::vector<std::uint8_t> out;
        const bool ok = play(copy, width, height, frameWidthPoints, frameHeightPoints, out)
                        && writeAll(pipeFds[1], out.data(), out.size());
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + kPlayTime + std::chrono::seconds(1);
    bool complete = false;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        png.insert(png.end(), buffer, buffer + n);
    }
    ::close(pipeFds[0]);
    if (!complete)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = complete && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !png.empty();
    if (!ok)
        png.clear();
    return ok;
}

} // namespace qm
