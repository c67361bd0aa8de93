#pragma once
// A private Xvfb for a benchmark that needs an X screen and finds none in
// $DISPLAY: started on a free display (-displayfd), black root, 1024x768,
// stopped with the object.

#include <cstring>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace qm::bench {

struct Xvfb
{
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-br", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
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

} // namespace qm::bench
