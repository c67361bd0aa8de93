// quillmark-wmf-player WIDTH HEIGHT: reads a WMF on standard input and
// writes it drawn into WIDTH x HEIGHT pixels as PNG on standard output;
// exit status 0 when it did. quillmark-wmf-player --drawn DPIX DPIY: a WMF
// whose size nothing states, drawn at the size of what it draws. The picture loader starts it for every WMF, so
// that libwmf's crashes, endless records and huge allocations end here.
// Its address space and processor time are limited before it plays.

#include "platform/wmf_player.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// No WMF the loader sends is larger.
constexpr std::size_t kMaxInput = std::size_t(320) << 20;
// The program, its libraries and their own buffers beyond the budget.
constexpr std::size_t kAddressSlack = std::size_t(192) << 20;

bool readAll(std::vector<std::uint8_t> &data)
{
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (data.size() + std::size_t(n) > kMaxInput)
            return false;
        data.insert(data.end(), buffer, buffer + n);
    }
}

bool writeAll(const std::uint8_t *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

int dimension(const char *text)
{
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v <= 0 || v > 32767)
        return 0;
    return int(v);
}

} // namespace

int main(int argc, char **argv)
{
    const bool drawn = argc == 4 && std::string_view(argv[1]) == "--drawn";
    if (argc != 3 && !drawn)
        return 2;
    // Drawn at its own size: the size is known after reading, within the
    // loader's limit on pixels.
    const int width = drawn ? 8192 : dimension(argv[1]);
    const int height = drawn ? 8192 : dimension(argv[2]);
    const int dpiX = drawn ? dimension(argv[2]) : 0;
    const int dpiY = drawn ? dimension(argv[3]) : 0;
    if (width == 0 || height == 0 || (drawn && (dpiX == 0 || dpiY == 0)))
        return 2;

    // Processor time: the play time and a second; the kernel ends the
    // program there even if libwmf never asks the status callback.
    const rlim_t seconds = rlim_t(std::chrono::duration_cast<std::chrono::seconds>(qm::kWmfPlayTime).count()) + 1;
    const rlimit cpu{seconds, seconds + 1};
    if (::setrlimit(RLIMIT_CPU, &cpu) != 0)
        return 3;

    // Address space: the input and its framed copy, the canvas, the
    // player's budget and the program itself; first for the largest input,
    // then for the one read.
    const std::size_t canvas = std::size_t(width) * std::size_t(height) * 4;
    const auto limitMemory = [canvas](std::size_t input) {
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves terabytes of address space for itself:
        // its builds (scripts/sanitize) run without this limit.
        (void)canvas;
        (void)input;
        return true;
#else
        const rlim_t bytes = rlim_t(input * 2 + canvas * 2 + qm::kWmfHeapBeyondCanvas + kAddressSlack);
        const rlimit memory{bytes, bytes};
        return ::setrlimit(RLIMIT_AS, &memory) == 0;
#endif
    };
    if (!limitMemory(kMaxInput))
        return 3;
    std::vector<std::uint8_t> data;
    if (!readAll(data))
        return 1;
    if (!limitMemory(data.size()))
        return 3;

    std::vector<std::uint8_t> png;
    if (!(drawn ? qm::playWmfAtItsDrawing(data, dpiX, dpiY, png) : qm::playWmf(data, width, height, png)))
        return 1;
    return writeAll(png.data(), png.size()) ? 0 : 1;
}
