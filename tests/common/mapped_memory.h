#pragma once
// What this process has mapped (VmSize, the figure RLIMIT_AS limits), for
// the tests that measure or limit it.

#include <QFile>

#include <unistd.h>

namespace qm::test {

inline qint64 mappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

} // namespace qm::test
