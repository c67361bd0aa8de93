#include "platform/file_name_codec.h"
#include "platform/mounts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {

// One line of a mount table; every line is a file system of its own (its own
// device number) unless the test says otherwise.
QByteArray line(const QByteArray &mountPoint, const QByteArray &type, const QByteArray &source = "src",
                const QByteArray &optional = "shared:1", const QByteArray &root = "/")
{
    static int minor = 100;
    return "30 1 0:" + QByteArray::number(++minor) + ' ' + root + ' ' + mountPoint + " rw,relatime " + optional
           + " - " + type + ' ' + source + " rw\n";
}

// A probe of mount points that stands for a stalled file system: every
// question waits (a bounded while, so the test cannot hang) and is recorded.
QStringList g_asked;
QStringList g_directories;
bool stalledProbe(const QString &path)
{
    g_asked << path;
    if (!g_directories.contains(path)) {
        QSemaphore never;
        never.tryAcquire(1, 2000);
    }
    return g_directories.contains(path);
}

QStringList points(const QList<MountInfo> &mounts)
{
    QStringList result;
    for (const MountInfo &m : mounts)
        result << m.mountPoint;
    return result;
}

} // namespace

class TestMounts : public QObject
{
    Q_OBJECT

private slots:
    void keepsRealFileSystems_data();
    void keepsRealFileSystems();
    void desktopShowsItsDrives();
    void oneFileSystemIsOneDrive();
    void rootFirstThenSorted();
    void lastMountOnAPointWins();
    void unescapesNames();
    void readsDeviceAndType();
    void skipsMalformedLines();
    void mountPointOf_data();
    void mountPointOf();
    void dropsFileMounts();
    void stalledMountsAreNeverAsked();
    void rootIsAlwaysADrive();
    void thisMachine();
};

void TestMounts::keepsRealFileSystems_data()
{
    QTest::addColumn<QByteArray>("mountPoint");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("kept");
    QTest::newRow("ext4") << QByteArray("/home") << QByteArray("ext4") << true;
    QTest::newRow("btrfs") << QByteArray("/data") << QByteArray("btrfs") << true;
    QTest::newRow("vfat stick") << QByteArray("/media/u/STICK") << QByteArray("vfat") << true;
    QTest::newRow("nfs") << QByteArray("/net/share") << QByteArray("nfs4") << true;
    QTest::newRow("sshfs") << QByteArray("/mnt/remote") << QByteArray("fuse.sshfs") << true;
    QTest::newRow("overlay") << QByteArray("/merged") << QByteArray("overlay") << false;
    QTest::newRow("squashfs") << QByteArray("/media/u/image") << QByteArray("squashfs") << false;
    QTest::newRow("aufs") << QByteArray("/mnt/union") << QByteArray("aufs") << false;
    QTest::newRow("iso9660") << QByteArray("/media/cdrom") << QByteArray("iso9660") << true;
    QTest::newRow("tmpfs /tmp") << QByteArray("/tmp") << QByteArray("tmpfs") << true;
    QTest::newRow("tmpfs under /mnt") << QByteArray("/mnt/ram") << QByteArray("tmpfs") << true;
    QTest::newRow("ramfs") << QByteArray("/ramdisk") << QByteArray("ramfs") << true;
    QTest::newRow("tmpfs /dev/shm") << QByteArray("/dev/shm") << QByteArray("tmpfs") << false;
    QTest::newRow("tmpfs /run") << QByteArray("/run") << QByteArray("tmpfs") << false;
    QTest::newRow("tmpfs /run/user") << QByteArray("/run/user/1000") << QByteArray("tmpfs") << false;
    QTest::newRow("tmpfs /sys/fs/cgroup") << QByteArray("/sys/fs/cgroup") << QByteArray("tmpfs") << false;
    QTest::newRow("tmpfs /running is no /run") << QByteArray("/running") << QByteArray("tmpfs") << true;
    QTest::newRow("proc") << QByteArray("/proc") << QByteArray("proc") << false;
    QTest::newRow("sysfs") << QByteArray("/sys") << QByteArray("sysfs") << false;
    QTest::newRow("devtmpfs") << QByteArray("/dev") << QByteArray("devtmpfs") << false;
    QTest::newRow("devpts") << QByteArray("/dev/pts") << QByteArray("devpts") << false;
    QTest::newRow("cgroup") << QByteArray("/sys/fs/cgroup/cpu") << QByteArray("cgroup") << false;
    QTest::newRow("cgroup2") << QByteArray("/sys/fs/cgroup/unified") << QByteArray("cgroup2") << false;
    QTest::newRow("mqueue") << QByteArray("/dev/mqueue") << QByteArray("mqueue") << false;
    QTest::newRow("autofs") << QByteArray("/misc") << QByteArray("autofs") << false;
    QTest::newRow("binfmt_misc") << QByteArray("/proc/sys/fs/binfmt_misc") << QByteArray("binfmt_misc") << false;
    QTest::newRow("efivarfs") << QByteArray("/sys/firmware/efi/efivars") << QByteArray("efivarfs") << false;
    QTest::newRow("hugetlbfs") << QByteArray("/dev/hugepages") << QByteArray("hugetlbfs") << false;
    QTest::newRow("nsfs") << QByteArray("/run/netns/x") << QByteArray("nsfs") << false;
}

void TestMounts::keepsRealFileSystems()
{
    QFETCH(QByteArray, mountPoint);
    QFETCH(QByteArray, type);
    QFETCH(bool, kept);
    const QList<MountInfo> mounts = detail::parseMountInfo(line("/", "ext4") + line(mountPoint, type));
    QStringList expected{QStringLiteral("/")};
    if (kept)
        expected << QString::fromUtf8(mountPoint);
    QCOMPARE(points(mounts), expected);
}

void TestMounts::desktopShowsItsDrives()
{
    // A usual desktop with snaps, a container engine and a bind mount.
    const QByteArray table =
        "26 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
        "27 26 259:1 / /boot/efi rw,relatime shared:2 - vfat /dev/nvme0n1p1 rw\n"
        "28 26 259:3 / /home rw,relatime shared:3 - ext4 /dev/nvme0n1p3 rw\n"
        "29 26 7:0 / /snap/core22/1380 ro,nodev,relatime shared:4 - squashfs /dev/loop0 ro\n"
        "30 26 7:1 / /snap/firefox/4173 ro,nodev,relatime shared:5 - squashfs /dev/loop1 ro\n"
        "31 26 7:2 / /snap/gtk-common-themes/1535 ro,nodev,relatime shared:6 - squashfs /dev/loop2 ro\n"
        "32 26 7:3 / /mnt/iso ro,relatime shared:7 - iso9660 /dev/loop3 ro\n"
        "42 26 7:5 / /snap/bare/1 ro,relatime shared:15 - ext4 /dev/loop5 ro\n"
        "33 26 0:50 / /var/lib/docker/overlay2/ab12/merged rw,relatime shared:8 - overlay overlay rw,lowerdir=/x\n"
        "34 26 0:51 / /var/lib/docker/containers/cd34/mounts/shm rw,nosuid shared:9 - tmpfs shm rw,size=65536k\n"
        "35 26 0:52 / /run/containerd/io.containerd.runtime.v2.task/k8s.io/ef56/rootfs rw shared:10 - overlay overlay rw\n"
        "36 26 259:3 /u/projects /srv/projects rw,relatime shared:3 - ext4 /dev/nvme0n1p3 rw\n"
        "37 26 259:2 / /mnt/root-again rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
        "38 26 8:17 / /media/u/STICK rw,nosuid,nodev,relatime shared:11 - vfat /dev/sdb1 rw\n"
        "39 26 0:53 / /tmp rw,nosuid,nodev shared:12 - tmpfs tmpfs rw\n"
        "40 26 0:54 / /mnt/share rw,relatime shared:13 - cifs //nas/share rw\n"
        "41 26 7:4 / /mnt/disk-image rw,relatime shared:14 - ext4 /dev/loop4 rw\n";
    g_asked.clear();
    g_directories.clear();
    const QList<MountInfo> drives = detail::drivesFromTable(table, stalledProbe);
    QCOMPARE(points(drives), (QStringList{"/", "/boot/efi", "/home", "/media/u/STICK", "/mnt/disk-image",
                                          "/mnt/iso", "/mnt/share", "/tmp"}));
    // Nothing had to be asked: the bind of a part of /home is the same file system.
    QVERIFY(g_asked.isEmpty());
}

void TestMounts::oneFileSystemIsOneDrive()
{
    // The whole file system is kept, wherever it sorts; then the first by path.
    const QByteArray table = "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                             "27 26 8:3 /data/part /a/bind rw - ext4 /dev/sda3 rw\n"
                             "28 26 8:3 / /z/whole rw - ext4 /dev/sda3 rw\n"
                             "29 26 8:4 / /m/second rw - xfs /dev/sda4 rw\n"
                             "30 26 8:4 / /m/first rw - xfs /dev/sda4 rw\n"
                             "31 26 8:2 / /b/root-again rw - ext4 /dev/sda2 rw\n";
    const QList<MountInfo> drives = detail::parseMountInfo(table);
    QCOMPARE(points(drives), (QStringList{"/", "/m/first", "/z/whole"}));
    QCOMPARE(drives.at(2).deviceNumber, QStringLiteral("8:3"));
    // The drive of a path inside a left-out bind is the drive that holds it.
    QCOMPARE(detail::mountPointOf(drives, QStringLiteral("/b/root-again/x")), QStringLiteral("/"));
}

void TestMounts::rootFirstThenSorted()
{
    const QByteArray text = line("/media/b", "vfat") + line("/boot", "ext4") + line("/home", "ext4")
                            + line("/", "ext4") + line("/boot/efi", "vfat") + line("/a", "xfs");
    QCOMPARE(points(detail::parseMountInfo(text)),
             (QStringList{"/", "/a", "/boot", "/boot/efi", "/home", "/media/b"}));
}

void TestMounts::lastMountOnAPointWins()
{
    // The later mount hides the earlier one; a pseudo file system mounted over
    // a disk hides the disk.
    const QByteArray text = line("/", "ext4") + line("/mnt/a", "ext4", "/dev/sdb1") + line("/mnt/a", "nfs", "srv:/x")
                            + line("/mnt/b", "ext4", "/dev/sdc1") + line("/mnt/b", "proc", "proc")
                            + line("/mnt/c", "proc", "proc") + line("/mnt/c", "xfs", "/dev/sdd1");
    const QList<MountInfo> mounts = detail::parseMountInfo(text);
    QCOMPARE(points(mounts), (QStringList{"/", "/mnt/a", "/mnt/c"}));
    QCOMPARE(mounts.at(1).fsType, QStringLiteral("nfs"));
    QCOMPARE(mounts.at(1).device, QStringLiteral("srv:/x"));
    QCOMPARE(mounts.at(2).fsType, QStringLiteral("xfs"));
}

void TestMounts::unescapesNames()
{
    const QByteArray text = line("/", "ext4") + line("/media/My\\040Disk", "vfat")
                            + line("/mnt/tab\\011and\\134back", "ext4")
                            + line("/mnt/caf\\303\\251", "ext4") + line("/mnt/raw\\377", "ext4")
                            + line("/mnt/not\\9escape", "ext4");
    const QStringList got = points(detail::parseMountInfo(text));
    QVERIFY(got.contains(QStringLiteral("/media/My Disk")));
    QVERIFY(got.contains(QStringLiteral("/mnt/tab\tand\\back")));
    QVERIFY(got.contains(QStringLiteral("/mnt/café")));
    QVERIFY(got.contains(QStringLiteral("/mnt/not\\9escape")));
    // A byte that is no UTF-8 survives the round trip to the same name on disk.
    const QString raw = decodeFileName(QByteArray("/mnt/raw\xff"));
    QVERIFY(got.contains(raw));
    QCOMPARE(encodeFileName(raw), QByteArray("/mnt/raw\xff"));
}

void TestMounts::readsDeviceAndType()
{
    const QByteArray text = "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                            "40 28 0:40 / /srv/files rw shared:5 master:3 - fuse.sshfs me@host:/x rw\n";
    const QList<MountInfo> mounts = detail::parseMountInfo(text);
    QCOMPARE(mounts.size(), 2);
    QCOMPARE(mounts.at(0).device, QStringLiteral("/dev/vda"));
    QCOMPARE(mounts.at(0).fsType, QStringLiteral("ext4"));
    QCOMPARE(mounts.at(1).mountPoint, QStringLiteral("/srv/files"));
    QCOMPARE(mounts.at(1).fsType, QStringLiteral("fuse.sshfs"));
    QCOMPARE(mounts.at(1).device, QStringLiteral("me@host:/x"));
    QCOMPARE(mounts.at(1).root, QStringLiteral("/"));
    QCOMPARE(detail::parseMountInfo("41 28 8:1 /var/x\\040y /etc/hosts rw - ext4 /dev/vda rw\n").first().root,
             QStringLiteral("/var/x y"));
}

void TestMounts::skipsMalformedLines()
{
    const QByteArray text = "\n"
                            "garbage\n"
                            "1 2 3 4 /no/separator rw ext4 dev rw\n"
                            "1 2 3 4 /no/type rw -\n"
                            "1 2 3 4 relative rw - ext4 dev rw\n"
                            + line("/", "ext4");
    QCOMPARE(points(detail::parseMountInfo(text)), QStringList{QStringLiteral("/")});
}

void TestMounts::mountPointOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root itself") << "/" << "/";
    QTest::newRow("file on root") << "/etc/passwd" << "/";
    QTest::newRow("mount point itself") << "/mnt/data" << "/mnt/data";
    QTest::newRow("trailing separator") << "/mnt/data/" << "/mnt/data";
    QTest::newRow("below it") << "/mnt/data/a/b.txt" << "/mnt/data";
    QTest::newRow("longest wins") << "/mnt/data/inner/x" << "/mnt/data/inner";
    QTest::newRow("whole components only") << "/mnt/database/x" << "/";
    QTest::newRow("cleaned first") << "/mnt/data/../other" << "/";
    QTest::newRow("doubled separators") << "//mnt//data//x" << "/mnt/data";
}

void TestMounts::mountPointOf()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QList<MountInfo> mounts = detail::parseMountInfo(line("/", "ext4") + line("/mnt/data", "ext4")
                                                           + line("/mnt/data/inner", "xfs"));
    QCOMPARE(detail::mountPointOf(mounts, path), expected);
}

void TestMounts::dropsFileMounts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    QFile file(dir.filePath(QStringLiteral("hosts")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray base = QFile::encodeName(dir.path());
    // Binds of parts of a local disk, as a container gets its /etc/hosts.
    const QList<MountInfo> mounts = detail::parseMountInfo(
        line("/", "ext4", "/dev/vda") + line(base + "/disk", "ext4", "/dev/vda", "shared:1", "/data/disk")
        + line(base + "/hosts", "ext4", "/dev/vda", "shared:1", "/containers/x/hosts")
        + line(base + "/share", "nfs4", "server:/export", "shared:1", "/export/part"));
    auto isDirectory = [](const QString &path) { return QFileInfo(path).isDir(); };
    // The network mount is kept without being asked: its point does not exist here.
    QCOMPARE(points(detail::dropFileMounts(mounts, isDirectory)),
             (QStringList{"/", dir.filePath("disk"), dir.filePath("share")}));
}

void TestMounts::stalledMountsAreNeverAsked()
{
    g_asked.clear();
    g_directories = QStringList{QStringLiteral("/srv/bound")};
    const QByteArray table = line("/", "ext4", "/dev/vda") + line("/mnt/bind", "fuse.bindfs", "/home/u/src")
                           + line("/mnt/remote", "fuse.sshfs", "u@host:") + line("/mnt/win", "fuseblk", "/dev/sdb1")
                           + line("/mnt/winpart", "fuseblk", "/dev/sdb1", "shared:1", "/Users")
                           + line("/mnt/fat", "fuse", "/dev/sdc1", "shared:1", "/sub")
                           + line("/net/share", "nfs4", "server:/export", "shared:1", "/export/sub")
                           + line("/media/stick", "vfat", "/dev/sdd1")
                           + line("/srv/bound", "ext4", "/dev/vda", "shared:1", "/var/data");
    QElapsedTimer timer;
    timer.start();
    const QList<MountInfo> drives = detail::drivesFromTable(table, stalledProbe);
    // Only the bind of a part of the local disk may be a file, so only it is asked.
    QCOMPARE(g_asked, QStringList{QStringLiteral("/srv/bound")});
    QVERIFY(timer.elapsed() < 1500);
    QCOMPARE(points(drives), (QStringList{"/", "/media/stick", "/mnt/bind", "/mnt/fat", "/mnt/remote", "/mnt/win",
                                          "/mnt/winpart", "/net/share", "/srv/bound"}));
}

void TestMounts::rootIsAlwaysADrive()
{
    g_asked.clear();
    g_directories.clear();
    // An unreadable table still offers "/", of no known type.
    const QList<MountInfo> none = detail::drivesFromTable(QByteArray(), stalledProbe);
    QCOMPARE(points(none), QStringList{QStringLiteral("/")});
    QVERIFY(none.first().fsType.isEmpty());
    // A table that lacks "/" (a process moved into another root) gets it first.
    QCOMPARE(points(detail::drivesFromTable(line("/data", "ext4", "/dev/sdb1"), stalledProbe)),
             (QStringList{"/", "/data"}));
    QVERIFY(g_asked.isEmpty());
}

void TestMounts::thisMachine()
{
    const QList<MountInfo> mounts = realMounts();
    QVERIFY(!mounts.isEmpty());
    QCOMPARE(mounts.first().mountPoint, QStringLiteral("/"));
    QCOMPARE(points(mounts).count(QStringLiteral("/")), 1);
    for (const MountInfo &m : mounts) {
        QVERIFY2(m.fsType != QLatin1String("proc") && m.fsType != QLatin1String("sysfs"), qPrintable(m.mountPoint));
        QVERIFY2(!m.mountPoint.startsWith(QLatin1String("/proc/")), qPrintable(m.mountPoint));
    }
    QCOMPARE(qm::mountPointOf(QStringLiteral("/proc/self")), QStringLiteral("/"));
    // A relative path is taken from the current directory.
    QCOMPARE(qm::mountPointOf(QStringLiteral(".")), qm::mountPointOf(QDir::currentPath()));
}

QTEST_APPLESS_MAIN(TestMounts)
#include "tst_mounts.moc"
