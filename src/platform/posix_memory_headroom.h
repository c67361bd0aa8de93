#pragma once
// What this process may still allocate on Linux: the least of its
// address-space limit less what it has mapped (RLIMIT_AS against VmSize, as
// mmap refuses), its memory control group's limit less what the group uses
// (cgroup v2 memory.max and memory.current, or v1's limit_in_bytes and
// usage_in_bytes, at its own level and each one above; the group's inactive
// page cache counts as free, the kernel takes it back first) and the
// system's MemAvailable.

#include "document/memory_headroom.h"

#include <QByteArray>
#include <QString>

namespace qm {

class PosixMemoryHeadroom : public MemoryHeadroom
{
public:
    // root: where proc and sys are found; empty for the system's own, a
    // folder holding proc/ and sys/ for tests.
    explicit PosixMemoryHeadroom(QString root = {});

    std::optional<qint64> headroom() const override;

    // The parts, from the text of the files they read.
    // MemAvailable of /proc/meminfo.
    static std::optional<qint64> memAvailable(const QByteArray &meminfo);
    // The soft "Max address space" of /proc/self/limits; nothing when unlimited.
    static std::optional<qint64> addressSpaceLimit(const QByteArray &limits);
    // The mapped size of /proc/self/statm, in bytes.
    static std::optional<qint64> addressSpaceUsed(const QByteArray &statm, qint64 pageSize);
    // A control group's room: its limit (nothing when "max" or the
    // kernel's "unlimited") less its usage, plus the inactive page cache
    // that memory.stat names (inactiveKey).
    static std::optional<qint64> groupRoom(const QByteArray &limit, const QByteArray &usage, const QByteArray &stat,
                                           const QByteArray &inactiveKey);

private:
    std::optional<qint64> addressSpaceRoom() const;
    std::optional<qint64> controlGroupRoom() const;
    QByteArray read(const QString &path) const;

    QString m_root;
};

} // namespace qm
