// Start-up: the time from starting the program until its splash is mapped on
// the screen, and until it has painted, against a Qt program showing one
// label (hello_label), started the same way on the same X screen in the same
// run, the two alternating round by round. Uses $DISPLAY when it is set, else
// a private Xvfb (black root, 1024x768) that it starts and stops.
//
//   bench_startup [rounds] [program] [floor]
//       (default 15 rounds, the program built here against hello_label)
//
// Mapped: the MapNotify of the program's first top-level window. Painted:
// the first time that window's pixels are not all the black root behind it.

#include "common/xvfb.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

std::string directoryOf(const char *path)
{
    std::string p = path;
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

struct Times
{
    double mapped = -1;
    double painted = -1;
};

bool anyPixelNotBlack(xcb_connection_t *c, xcb_window_t w, uint16_t width, uint16_t height)
{
    xcb_get_image_cookie_t cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(c, cookie, nullptr);
    if (!reply)
        return false;
    const uint8_t *data = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    bool found = false;
    for (int i = 0; i < length && !found; ++i)
        found = data[i] != 0;
    std::free(reply);
    return found;
}

// Starts program (with its own runtime directory, so that no copy already
// running answers), waits for its first top-level window to be mapped and
// painted, then ends it.
Times measure(xcb_connection_t *c, xcb_window_t root, const std::string &program, const std::string &display,
              const std::string &runtimeDir)
{
    Times t;
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    std::vector<char *> envp;
    for (auto &v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char *argv[] = {arg0.data(), nullptr};

    // Drain what earlier rounds left.
    while (xcb_generic_event_t *e = xcb_poll_for_event(c))
        std::free(e);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return t;
    }
    xcb_window_t window = 0;
    const int fd = xcb_get_file_descriptor(c);
    while (!window && msSince(t0, Clock::now()) < 20000) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 50);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && !window) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (map->event == root) {
                    window = map->window;
                    t.mapped = msSince(t0, Clock::now());
                }
            }
            std::free(e);
        }
    }
    if (window) {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        if (g) {
            while (msSince(t0, Clock::now()) < 20000) {
                if (anyPixelNotBlack(c, window, g->width, g->height)) {
                    t.painted = msSince(t0, Clock::now());
                    break;
                }
                ::usleep(200);
            }
            std::free(g);
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return t;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string here = directoryOf(argv[0]);
    const std::string program = argc > 2 ? argv[2] : QM_PROGRAM_PATH;
    const std::string hello = argc > 3 ? argv[3] : here + "/hello_label";

    qm::bench::Xvfb own;
    std::string display;
    if (const char *d = std::getenv("DISPLAY"); d && *d && !std::getenv("BENCH_OWN_XVFB")) {
        display = d;
    } else {
        if (!own.start()) {
            std::fprintf(stderr, "no DISPLAY and Xvfb could not be started\n");
            return 1;
        }
        display = own.display;
    }
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to %s\n", display.c_str());
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    char runtimeTemplate[] = "/tmp/bench_startup.XXXXXX";
    const char *runtime = ::mkdtemp(runtimeTemplate);
    if (!runtime) {
        std::perror("mkdtemp");
        return 1;
    }
    ::chmod(runtime, 0700);

    // One of each first, unmeasured: the page cache holds both afterwards.
    measure(c, root, hello, display, runtime);
    measure(c, root, program, display, runtime);

    std::printf("start-up on %s, %d rounds: the splash against a Qt label (ms from start)\n", display.c_str(), rounds);
    std::printf("%5s %10s %10s %7s   %10s %10s %7s\n", "round", "label map", "splash map", "ratio", "label paint",
                "splash paint", "ratio");
    std::vector<double> hm, qm, hp, qp, rm, rp;
    for (int r = 0; r < rounds; ++r) {
        Times h, q;
        if (r % 2 == 0) {
            h = measure(c, root, hello, display, runtime);
            q = measure(c, root, program, display, runtime);
        } else {
            q = measure(c, root, program, display, runtime);
            h = measure(c, root, hello, display, runtime);
        }
        if (h.mapped < 0 || q.mapped < 0 || h.painted < 0 || q.painted < 0) {
            std::fprintf(stderr, "round %d: a window did not show\n", r + 1);
            continue;
        }
        hm.push_back(h.mapped);
        qm.push_back(q.mapped);
        hp.push_back(h.painted);
        qp.push_back(q.painted);
        rm.push_back(q.mapped / h.mapped);
        rp.push_back(q.painted / h.painted);
        std::printf("%5d %10.1f %10.1f %6.2fx   %10.1f %10.1f %6.2fx\n", r + 1, h.mapped, q.mapped, rm.back(), h.painted,
                    q.painted, rp.back());
    }
    std::printf("%5s %10.1f %10.1f %6.2fx   %10.1f %10.1f %6.2fx\n", "median", median(hm), median(qm), median(rm),
                median(hp), median(qp), median(rp));
    ::rmdir(runtime);
    xcb_disconnect(c);
    return hm.empty() ? 1 : 0;
}
