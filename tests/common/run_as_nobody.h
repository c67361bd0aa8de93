#pragma once
// Runs a check in a forked child that gave up root for nobody (group and
// user 65534): root reads and writes past every mode, so a test of an
// unreadable directory or a read-only one needs a process that cannot. The
// child never returns into the test framework: it leaves by _exit with the
// check's answer, and nothing it did is flushed or run at exit.

#include <QTest>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

enum class NobodyRun {
    Passed,    // the check held
    Failed,    // the check did not hold
    NotNobody, // the child could not become nobody (no root to give up): skip
    Threw,     // the check threw
    NoChild,   // fork failed
    Lost,      // waiting for the child failed
    Crashed,   // the child ended by a signal or with another exit status
};

inline char *toString(NobodyRun run)
{
    static const char *const names[] = {"Passed", "Failed", "NotNobody", "Threw", "NoChild", "Lost", "Crashed"};
    return qstrdup(names[int(run)]);
}

// check is called in the child only, and its answer is what the parent gets.
template <typename Check>
NobodyRun runAsNobody(Check &&check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return NobodyRun::NoChild;
    if (child == 0) {
        // The group first: once the user is given up, the group cannot be.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        try {
            ::_exit(check() ? 0 : 1);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return NobodyRun::Lost;
    if (!WIFEXITED(status))
        return NobodyRun::Crashed;
    switch (WEXITSTATUS(status)) {
    case 0:
        return NobodyRun::Passed;
    case 1:
        return NobodyRun::Failed;
    case 2:
        return NobodyRun::NotNobody;
    case 3:
        return NobodyRun::Threw;
    default:
        return NobodyRun::Crashed;
    }
}

} // namespace qm::test
