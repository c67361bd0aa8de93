/*
 * Turns text files of the kernel under proc and sys into byte counts and returns the smallest one
 * found. The static parsers work on text alone; the const methods feed them through read(), which
 * puts the root before each path. An empty optional stands for "no figure from here", not for
 * zero, so takeLeast() passes over it and a source that is absent leaves the others in force. When
 * no source gives a figure, headroom() returns nothing as well.
 */
#include "platform/posix_memory_headroom.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <unistd.h>

namespace qm {

namespace {

// Far beyond any real limit: the kernel's way of writing "none" in v1.
constexpr qint64 kUnlimited = qint64(1) << 60;

// Trims the line end, so "4096\n" gives 4096. Empty text, which is what read() returns for a file
// it cannot open, gives nothing, as do a negative number, one too large for 64 bits and trailing
// letters.
std::optional<qint64> number(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

// The value after key in a "key value" file such as memory.stat.
std::optional<qint64> keyed(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // The whole first word must match: "inactive_file" does not pick up a
        // "total_inactive_file" line.
        if (words.size() >= 2 && words.at(0) == key)
            return number(words.at(1));
    }
    return std::nullopt;
}

void takeLeast(std::optional<qint64> &least, std::optional<qint64> value)
{
    // Zero is a real figure and wins over any larger one; only an absent value is skipped.
    if (value && (!least || *value < *least))
        least = value;
}

} // namespace

PosixMemoryHeadroom::PosixMemoryHeadroom(QString root) : m_root(std::move(root)) {}

QByteArray PosixMemoryHeadroom::read(const QString &path) const
{
    QFile file(m_root + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 65536 bytes are taken, which bounds the memory used whatever the file holds.
    return file.read(1 << 16);
}

std::optional<qint64> PosixMemoryHeadroom::memAvailable(const QByteArray &meminfo)
{
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        // 13 is the length of "MemAvailable:". From "MemAvailable:   2048 kB" come the words
        // "2048" and "kB", hence 2048 * 1024 = 2097152 bytes.
        const QList<QByteArray> words = line.mid(13).simplified().split(' ');
        const std::optional<qint64> value = number(words.value(0));
        if (!value)
            return std::nullopt;
        const QByteArray unit = words.value(1).toLower();
        if (unit == "kb")
            return *value * 1024;
        if (unit.isEmpty() || unit == "b")
            return value;
        // An unknown unit gives nothing rather than a figure on the wrong scale.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> PosixMemoryHeadroom::addressSpaceLimit(const QByteArray &limits)
{
    // "Max address space         unlimited            unlimited            bytes"
    for (const QByteArray &line : limits.split('\n')) {
        if (!line.startsWith("Max address space"))
            continue;
        // 17 is the length of the label, which itself holds spaces and so must go before the
        // split. The first word left is the soft limit, the second the hard one.
        const QList<QByteArray> words = line.mid(17).simplified().split(' ');
        if (words.value(0) == "unlimited")
            return std::nullopt;
        const std::optional<qint64> soft = number(words.value(0));
        return soft && *soft < kUnlimited ? soft : std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> PosixMemoryHeadroom::addressSpaceUsed(const QByteArray &statm, qint64 pageSize)
{
    // The first figure: every page mapped, in pages.
    const std::optional<qint64> pages = number(statm.simplified().split(' ').value(0));
    // sysconf() returns -1 on failure, which the page size test catches. Otherwise 1000 pages of
    // 4096 bytes make 4096000.
    if (!pages || pageSize <= 0)
        return std::nullopt;
    return *pages * pageSize;
}

std::optional<qint64> PosixMemoryHeadroom::groupRoom(const QByteArray &limit, const QByteArray &usage,
                                                     const QByteArray &stat, const QByteArray &inactiveKey)
{
    if (limit.trimmed() == "max")
        return std::nullopt;
    const std::optional<qint64> max = number(limit);
    const std::optional<qint64> used = number(usage);
    // Without both a finite limit and a usage there is no room to work out, so the level is left
    // out of the minimum.
    if (!max || *max >= kUnlimited || !used)
        return std::nullopt;
    // Where the key is absent nothing counts as reclaimable, which errs towards less room.
    const qint64 reclaimable = keyed(stat, inactiveKey).value_or(0);
    // Limit 1000, usage 900 and 300 reclaimable leave 400. The figures are read at different
    // moments, so the reclaimable part is capped at the usage, which keeps the room from exceeding
    // the limit; a usage above the limit ends at zero.
    return std::max<qint64>(0, *max - *used + std::min(reclaimable, *used));
}

std::optional<qint64> PosixMemoryHeadroom::addressSpaceRoom() const
{
    const std::optional<qint64> limit = addressSpaceLimit(read(QStringLiteral("/proc/self/limits")));
    if (!limit)
        return std::nullopt;
    const std::optional<qint64> used = addressSpaceUsed(read(QStringLiteral("/proc/self/statm")),
                                                        ::sysconf(_SC_PAGESIZE));
    if (!used)
        return std::nullopt;
    // The limit can be lowered below what is already mapped; the room is then zero, not negative.
    return std::max<qint64>(0, *limit - *used);
}

std::optional<qint64> PosixMemoryHeadroom::controlGroupRoom() const
{
    // "0::/path" is the unified (v2) hierarchy; "N:...memory...:/path" v1's
    // memory controller. Each limit from the group up to the root counts.
    std::optional<qint64> least;
    for (const QByteArray &line : read(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        // A group's path may itself hold colons: "0::/a:b" splits into four fields, and the last
        // two are joined again to "/a:b".
        const QByteArray path = fields.mid(2).join(':');
        const bool unified = fields.at(0) == "0" && fields.at(1).isEmpty();
        // Controllers share a field, as in "4:cpu,memory:/x", so it is split at the commas and
        // compared word by word.
        const bool v1Memory = fields.at(1).split(',').contains("memory");
        if (!unified && !v1Memory)
            continue;
        const QStringList mounts = unified ? QStringList{QStringLiteral("/sys/fs/cgroup"),
                                                         QStringLiteral("/sys/fs/cgroup/unified")}
                                           : QStringList{QStringLiteral("/sys/fs/cgroup/memory")};
        // A mount that does not exist gives empty texts and so adds no figure.
        for (const QString &mount : mounts) {
            QString group = QString::fromUtf8(path);
            while (true) {
                // For "/a/b" the passes read under mount/a/b/, mount/a/ and mount/. The root's own
                // slash is dropped so that it is not doubled.
                const QString dir = mount + (group == QLatin1String("/") ? QString() : group) + QLatin1Char('/');
                if (unified)
                    takeLeast(least, groupRoom(read(dir + QLatin1String("memory.max")),
                                               read(dir + QLatin1String("memory.current")),
                                               read(dir + QLatin1String("memory.stat")), "inactive_file"));
                else {
                    // Read once, since the text also decides the key: in v1 the total_ figure
                    // includes the groups below, the plain one does not.
                    const QByteArray stat = read(dir + QLatin1String("memory.stat"));
                    takeLeast(least, groupRoom(read(dir + QLatin1String("memory.limit_in_bytes")),
                                               read(dir + QLatin1String("memory.usage_in_bytes")), stat,
                                               stat.contains("total_inactive_file") ? "total_inactive_file"
                                                                                    : "inactive_file"));
                }
                if (group.isEmpty() || group == QLatin1String("/"))
                    break;
                const qsizetype slash = group.lastIndexOf(QLatin1Char('/'));
                // "/a" has its slash at 0 and becomes "/", which gets one last pass before the
                // break above ends the loop.
                group = slash <= 0 ? QStringLiteral("/") : group.left(slash);
            }
        }
    }
    return least;
}

std::optional<qint64> PosixMemoryHeadroom::headroom() const
{
    std::optional<qint64> least = memAvailable(read(QStringLiteral("/proc/meminfo")));
    takeLeast(least, addressSpaceRoom());
    takeLeast(least, controlGroupRoom());
    return least;
}

} // namespace qm
