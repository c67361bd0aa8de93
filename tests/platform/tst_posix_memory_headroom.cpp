// What the process may still allocate, read from proc and sys files laid
// out as the kernel does: the least of the address-space room, each control
// group's room up to the root (v2 and v1) and MemAvailable. The real limit
// itself is tried under prlimit by tst_document_memory.

#include "common/test_tree.h"
#include "platform/posix_memory_headroom.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace qm;
using Files = QMap<QString, QByteArray>;
// Lays out small proc and sys trees under a temporary root and checks the one figure
// PosixMemoryHeadroom derives from them. Each row of the table is a map from relative path to file
// content; the test writes the map to disk, points the reader at that root and compares its
// answer. The rows grow from one plain tree by copying it and changing a few files, so a row's
// result follows from what differs. Two further tests try the parsing of MemAvailable by itself
// and the reader on the running system. The map type has to be a metatype to travel through a test
// data column.
Q_DECLARE_METATYPE(Files)

namespace {

// 64-bit on purpose: 8000 * kMiB is 8388608000, more than an int holds.
const qint64 kMiB = qint64(1) << 20;

// Varies the soft limit and leaves the hard one unlimited. Padding to 21 characters keeps the hard
// limit in its column whether the value is a word or a long number.
QByteArray limits(const QByteArray &addressSpace)
{
    return "Limit                     Soft Limit           Hard Limit           Units     \n"
           "Max cpu time              unlimited            unlimited            seconds   \n"
           "Max address space         "
         + addressSpace.leftJustified(21)
         + "unlimited            bytes     \n"
           "Max file locks            unlimited            unlimited            locks     \n";
}

// The first field counts pages, not bytes: with 4096-byte pages, 300 MiB is written as 76800.
// Asking the system for the page size keeps the rows right where pages are larger, as long as the
// amount is a whole number of pages.
QByteArray statm(qint64 bytes)
{
    return QByteArray::number(bytes / ::sysconf(_SC_PAGESIZE)) + " 4000 1000 10 0 2000 0\n";
}

QByteArray meminfo(qint64 available)
{
    return "MemTotal:       16314156 kB\nMemFree:          123456 kB\nMemAvailable:   "
         + QByteArray::number(available / 1024) + " kB\nBuffers:  2 kB\n";
}

} // namespace

class TestPosixMemoryHeadroom : public QObject
{
    Q_OBJECT

private slots:
    void leastRoomCounts_data();
    void leastRoomCounts();
    void memAvailable_data();
    void memAvailable();
    void thisMachine();
};

void TestPosixMemoryHeadroom::leastRoomCounts_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<qint64>("room"); // -1: none told

    const Files plain{{"proc/meminfo", meminfo(8000 * kMiB)},
                      {"proc/self/limits", limits("unlimited")},
                      {"proc/self/statm", statm(300 * kMiB)},
                      {"proc/self/cgroup", "0::/\n"}};
    QTest::newRow("nothing but the free memory") << plain << 8000 * kMiB;

    Files as = plain;
    as["proc/self/limits"] = limits(QByteArray::number(3072 * kMiB));
    QTest::newRow("address space: the limit less what is mapped") << as << (3072 - 300) * kMiB;
    // 3072 MiB less 3100 MiB would be negative; the expected answer is 0, no room, which is
    // distinct from the -1 of a figure that isn't known.
    as["proc/self/statm"] = statm(3100 * kMiB);
    QTest::newRow("address space already past the limit") << as << qint64(0);

    // cgroup v2: the group and its parent each have a limit; the inactive
    // page cache is given back before the group would be out of memory.
    Files v2 = plain;
    v2["proc/self/cgroup"] = "0::/user.slice/app.scope\n";
    v2["sys/fs/cgroup/user.slice/app.scope/memory.max"] = QByteArray::number(2000 * kMiB) + "\n";
    v2["sys/fs/cgroup/user.slice/app.scope/memory.current"] = QByteArray::number(1500 * kMiB) + "\n";
    v2["sys/fs/cgroup/user.slice/app.scope/memory.stat"] = "anon 100\nfile 2000\nactive_file 10\ninactive_file "
                                                         + QByteArray::number(100 * kMiB) + "\n";
    // The word max means no limit, so the parent's 4000 MiB of use doesn't count yet and the
    // group's own 600 MiB decides.
    v2["sys/fs/cgroup/user.slice/memory.max"] = "max\n";
    v2["sys/fs/cgroup/user.slice/memory.current"] = QByteArray::number(4000 * kMiB) + "\n";
    QTest::newRow("cgroup v2: the group's limit less its use") << v2 << (2000 - 1500 + 100) * kMiB;
    // Now the parent leaves 4300 - 4000 = 300 MiB, less than the 600 MiB of the group below it. It
    // has no memory.stat, so no cache is added to its room.
    v2["sys/fs/cgroup/user.slice/memory.max"] = QByteArray::number(4300 * kMiB) + "\n";
    QTest::newRow("cgroup v2: a parent's limit is tighter") << v2 << 300 * kMiB;

    // v2 beside v1 (the hybrid layout), and v1 alone.
    Files hybrid = plain;
    hybrid["proc/self/cgroup"] = "4:memory:/x\n0::/app\n";
    // In this layout the v2 tree sits under unified. The v1 memory group /x has no files here and
    // so sets no bound.
    hybrid["sys/fs/cgroup/unified/app/memory.max"] = QByteArray::number(900 * kMiB);
    hybrid["sys/fs/cgroup/unified/app/memory.current"] = QByteArray::number(500 * kMiB);
    QTest::newRow("cgroup v2 in the hybrid layout") << hybrid << 400 * kMiB;

    Files v1 = plain;
    v1["proc/self/cgroup"] = "9:name=systemd:/\n4:memory:/process_api/42\n3:cpuset:/\n";
    v1["sys/fs/cgroup/memory/process_api/42/memory.limit_in_bytes"] = QByteArray::number(1024 * kMiB);
    v1["sys/fs/cgroup/memory/process_api/42/memory.usage_in_bytes"] = QByteArray::number(1000 * kMiB);
    // The total_ line is the one that counts: 1024 - 1000 + 200 = 224 MiB. Taking the plain
    // inactive_file line would give 24 MiB and one byte.
    v1["sys/fs/cgroup/memory/process_api/42/memory.stat"] = "cache 5\ninactive_file 1\ntotal_inactive_file "
                                                          + QByteArray::number(200 * kMiB) + "\n";
    v1["sys/fs/cgroup/memory/memory.limit_in_bytes"] = "9223372036854771712\n"; // the kernel's "none"
    v1["sys/fs/cgroup/memory/memory.usage_in_bytes"] = QByteArray::number(9000 * kMiB);
    QTest::newRow("cgroup v1: the memory controller's group") << v1 << 224 * kMiB;

    Files all = v1;
    // The address space leaves 400 - 300 = 100 MiB, below the 224 MiB of the control group and the
    // 8000 MiB available.
    all["proc/self/limits"] = limits(QByteArray::number(400 * kMiB));
    QTest::newRow("the least of them all") << all << 100 * kMiB;

    QTest::newRow("nothing readable") << Files{} << qint64(-1);
}

void TestPosixMemoryHeadroom::leastRoomCounts()
{
    QFETCH(Files, files);
    QFETCH(qint64, room);
    QTemporaryDir root;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The keys are relative paths, so the folders above each file have to exist before it is
        // written.
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(it.key()).path()));
        test::writeFile(root.filePath(it.key()), it.value());
    }
    const PosixMemoryHeadroom memory(root.path());
    // An empty result becomes -1, which no real room can be, so "not known" and "nothing left"
    // stay apart.
    QCOMPARE(memory.headroom().value_or(-1), room);
}

void TestPosixMemoryHeadroom::memAvailable_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<qint64>("bytes"); // -1: not known
    QTest::newRow("kernel's own") << meminfo(10240 * 1024) << qint64(10240) * 1024;
    QTest::newRow("no such line (old kernels)") << QByteArray("MemTotal: 100 kB\nMemFree: 50 kB\n") << qint64(-1);
    QTest::newRow("unknown unit") << QByteArray("MemAvailable: 10 MB\n") << qint64(-1);
    QTest::newRow("not a number") << QByteArray("MemAvailable: lots kB\n") << qint64(-1);
}

void TestPosixMemoryHeadroom::memAvailable()
{
    // The fetched column hides the helper function of the same name within this test.
    QFETCH(QByteArray, meminfo);
    QFETCH(qint64, bytes);
    QCOMPARE(PosixMemoryHeadroom::memAvailable(meminfo).value_or(-1), bytes);
}

void TestPosixMemoryHeadroom::thisMachine()
{
    // This machine's own figure is there and no more than its free memory,
    // which other programs move while it is read: looked at before and after.
    const auto available = [] {
        QFile file(QStringLiteral("/proc/meminfo"));
        return file.open(QIODevice::ReadOnly) ? PosixMemoryHeadroom::memAvailable(file.readAll()).value_or(-1) : -1;
    };
    const qint64 before = available();
    const std::optional<qint64> here = PosixMemoryHeadroom().headroom();
    const qint64 after = available();
    QVERIFY(here && *here > 0);
    QVERIFY(before > 0 && after > 0);
    // An upper bound alone, since a limit on this process may make its room far smaller than the
    // free memory. The 256 MiB on top allow for memory freed and taken again between the two
    // looks.
    QVERIFY(*here <= std::max(before, after) + (qint64(256) << 20));
}

QTEST_GUILESS_MAIN(TestPosixMemoryHeadroom)
#include "tst_posix_memory_headroom.moc"
