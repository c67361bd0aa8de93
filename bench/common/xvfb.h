#pragma once
// A private Xvfb for a benchmark that needs an X screen and finds none in
// $DISPLAY: started on a free display (-displayfd), black root, 1024x768
// unless asked otherwise, stopped with the object.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::bench {

struct Xvfb
{
    pid_t pid = -1;
    std::string display;

    bool start(const char *screen = "1024x768x24")
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-br", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid = ::fork();
        if (pid == 0) {
            // The screen goes with the benchmark, however that ends (a
            // time limit's kill included).
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(1);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0)
                ::dup2(null, 2);
            ::execvp("Xvfb", argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            pid = -1;
            return false;
        }
        char buf[32] = {};
        ssize_t got = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (got < ssize_t(sizeof buf - 1) && ::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::read(fds[0], buf + got, sizeof buf - 1 - size_t(got));
            if (n <= 0)
                break;
            got += n;
            if (std::memchr(buf, '\n', size_t(got)))
                break;
        }
        ::close(fds[0]);
        if (got <= 0)
            return false;
        display = ":" + std::string(buf, std::strcspn(buf, "\n"));
        return true;
    }
    ~Xvfb()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// For a benchmark whose windows are measured on a screen: with no $DISPLAY
// and no Qt platform asked for, it starts a private Xvfb of the size
// scripts/bench gives its own, for the rest of the program, and points
// $DISPLAY at it, so that the programs it starts for one side of a round
// draw there too. Call it before the QApplication is made; false when no
// screen could be had.
inline bool screenForWindows()
{
    const char *display = std::getenv("DISPLAY");
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if ((display && *display) || (platform && *platform))
        return true;
    static Xvfb own; // stopped when the program ends
    if (!own.start("1280x1024x24")) {
        std::fprintf(stderr, "no DISPLAY, and Xvfb could not be started for one\n");
        return false;
    }
    ::setenv("DISPLAY", own.display.c_str(), 1);
    return true;
}

} // namespace qm::bench
