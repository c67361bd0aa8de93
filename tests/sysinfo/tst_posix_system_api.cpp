#include "platform/mounts.h"
#include "platform/posix_system_api.h"
#include "sysinfo/drive_report.h"
#include "sysinfo/system.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

using namespace qm;

class TestPosixSystemApi : public QObject
{
    Q_OBJECT

private slots:
    void driveTypeOfFileSystem_data();
    void driveTypeOfFileSystem();
    void parseMemInfo_data();
    void parseMemInfo();
    void serialFromUuid_data();
    void serialFromUuid();
    void parseKernelRelease_data();
    void parseKernelRelease();
    void unescapeUdevName();
    void oneMountTableReadPerAction();
    void unreadableMountTable();
    void thisMachineDrives();
    void thisMachineFacts();
};

void TestPosixSystemApi::driveTypeOfFileSystem_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<int>("code");
    QTest::newRow("tmpfs") << "tmpfs" << false << int(SystemApi::DriveRamDisk);
    QTest::newRow("ramfs") << "ramfs" << false << int(SystemApi::DriveRamDisk);
    QTest::newRow("nfs") << "nfs" << false << int(SystemApi::DriveRemote);
    QTest::newRow("nfs4") << "nfs4" << false << int(SystemApi::DriveRemote);
    QTest::newRow("cifs") << "cifs" << false << int(SystemApi::DriveRemote);
    QTest::newRow("smb3") << "smb3" << false << int(SystemApi::DriveRemote);
    QTest::newRow("smbfs") << "smbfs" << false << int(SystemApi::DriveRemote);
    QTest::newRow("sshfs") << "fuse.sshfs" << false << int(SystemApi::DriveRemote);
    QTest::newRow("9p") << "9p" << false << int(SystemApi::DriveRemote);
    QTest::newRow("ceph") << "ceph" << false << int(SystemApi::DriveRemote);
    QTest::newRow("glusterfs") << "glusterfs" << false << int(SystemApi::DriveRemote);
    QTest::newRow("iso9660") << "iso9660" << false << int(SystemApi::DriveCdRom);
    QTest::newRow("udf on a removable device") << "udf" << true << int(SystemApi::DriveCdRom);
    QTest::newRow("vfat removable") << "vfat" << true << int(SystemApi::DriveRemovable);
    QTest::newRow("ext4 removable") << "ext4" << true << int(SystemApi::DriveRemovable);
    QTest::newRow("ext4 fixed") << "ext4" << false << int(SystemApi::DriveFixed);
    QTest::newRow("overlay") << "overlay" << false << int(SystemApi::DriveFixed);
    QTest::newRow("btrfs") << "btrfs" << false << int(SystemApi::DriveFixed);
}

void TestPosixSystemApi::driveTypeOfFileSystem()
{
    QFETCH(QString, type);
    QFETCH(bool, removable);
    QFETCH(int, code);
    QCOMPARE(detail::driveTypeOfFileSystem(type, removable), code);
}

void TestPosixSystemApi::parseMemInfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("available");
    QTest::addColumn<int>("load");
    QTest::newRow("usual") << QByteArray("MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                                         "MemAvailable:    4000000 kB\nBuffers:          100 kB\n")
                           << true << quint64(16000000) * 1024 << quint64(4000000) * 1024 << 75;
    QTest::newRow("rounded load") << QByteArray("MemTotal: 3000 kB\nMemAvailable: 1000 kB\n")
                                  << true << quint64(3000) * 1024 << quint64(1000) * 1024 << 67;
    QTest::newRow("old kernel without estimate")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n")
        << true << quint64(1000) * 1024 << quint64(400) * 1024 << 60;
    QTest::newRow("nothing free") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 0 kB\n")
                                  << true << quint64(1000) * 1024 << quint64(0) << 100;
    QTest::newRow("more than 2 GB") << QByteArray("MemTotal: 67108864 kB\nMemAvailable: 67108864 kB\n")
                                    << true << quint64(68719476736) << quint64(68719476736) << 0;
    QTest::newRow("no total") << QByteArray("MemFree: 100 kB\n") << false << quint64(0) << quint64(0) << 0;
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0) << 0;
}

void TestPosixSystemApi::parseMemInfo()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, answers);
    QFETCH(quint64, total);
    QFETCH(quint64, available);
    QFETCH(int, load);
    const auto status = detail::parseMemInfo(text);
    QCOMPARE(status.has_value(), answers);
    if (!status)
        return;
    QCOMPARE(status->totalBytes, total);
    QCOMPARE(status->availableBytes, available);
    QCOMPARE(status->loadPercent, load);
}

void TestPosixSystemApi::serialFromUuid_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<quint32>("serial");
    QTest::newRow("FAT") << "0C1F-2A07" << true << quint32(0x0C1F2A07);
    QTest::newRow("FAT lower case") << "abcd-ef12" << true << quint32(0xABCDEF12);
    QTest::newRow("128-bit UUID") << "3f1c2b4a-9d8e-4f70-a1b2-c3d4e5f60718" << true << quint32(0x3F1C2B4A);
    QTest::newRow("NTFS 64-bit serial") << "0123456789ABCDEF" << true << quint32(0x89ABCDEF);
    QTest::newRow("not hexadecimal") << "xyz0-1234" << false << quint32(0);
    QTest::newRow("odd length") << "12345" << false << quint32(0);
    QTest::newRow("empty") << "" << false << quint32(0);
}

void TestPosixSystemApi::serialFromUuid()
{
    QFETCH(QString, uuid);
    QFETCH(bool, answers);
    QFETCH(quint32, serial);
    const auto got = detail::serialFromUuid(uuid);
    QCOMPARE(got.has_value(), answers);
    if (got)
        QCOMPARE(*got, serial);
}

void TestPosixSystemApi::parseKernelRelease_data()
{
    QTest::addColumn<QByteArray>("release");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::newRow("Debian") << QByteArray("6.1.0-18-amd64") << true << 6 << 1;
    QTest::newRow("two-digit minor") << QByteArray("6.18.44-fc-v3296") << true << 6 << 18;
    QTest::newRow("major only") << QByteArray("7") << true << 7 << 0;
    QTest::newRow("no number") << QByteArray("unknown") << false << 0 << 0;
}

void TestPosixSystemApi::parseKernelRelease()
{
    QFETCH(QByteArray, release);
    QFETCH(bool, answers);
    QFETCH(int, major);
    QFETCH(int, minor);
    int gotMajor = -1, gotMinor = -1;
    QCOMPARE(detail::parseKernelRelease(release, gotMajor, gotMinor), answers);
    if (answers) {
        QCOMPARE(gotMajor, major);
        QCOMPARE(gotMinor, minor);
    }
}

void TestPosixSystemApi::unescapeUdevName()
{
    QCOMPARE(detail::unescapeUdevName("My\\x20Disk"), QStringLiteral("My Disk"));
    QCOMPARE(detail::unescapeUdevName("DATA"), QStringLiteral("DATA"));
    QCOMPARE(detail::unescapeUdevName("caf\\xc3\\xa9"), QStringLiteral("café"));
    QCOMPARE(detail::unescapeUdevName("back\\\\slash"), QStringLiteral("back\\\\slash"));
}

void TestPosixSystemApi::oneMountTableReadPerAction()
{
    // Thousands of RAM disks: counting their types once must read the table once.
    QList<MountInfo> table{MountInfo{"/", "ext4", "/dev/vda", "/"}};
    for (int i = 0; i < 3000; ++i)
        table << MountInfo{QStringLiteral("/no/such/ram%1").arg(i), "tmpfs", "tmpfs", "/"};
    int reads = 0;
    PosixSystemApi api([&] {
        ++reads;
        return table;
    });
    System system(api);
    DriveCounts counts;
    system.Drives(counts);
    QCOMPARE(reads, 1);
    QCOMPARE(counts.ramDisk, 3000);
    QCOMPARE(counts.fixed + counts.removable, 1);

    // The drive report is the next action: one more read, whatever it asks.
    const QString report = driveReport(system, system.DriveList());
    QCOMPARE(reads, 2);
    QVERIFY(report.contains(QStringLiteral("Disk /no/such/ram42 :")));

    // A question without a listing first reads the table for itself.
    PosixSystemApi fresh([&] {
        ++reads;
        return table;
    });
    QCOMPARE(fresh.driveType(QStringLiteral("/no/such/ram7")), int(SystemApi::DriveRamDisk));
    QCOMPARE(fresh.driveType(QStringLiteral("/no/such/ram8")), int(SystemApi::DriveRamDisk));
    QCOMPARE(reads, 3);
}

void TestPosixSystemApi::unreadableMountTable()
{
    PosixSystemApi api([] { return detail::drivesFromTable(QByteArray(), [](const QString &) { return true; }); });
    System system(api);
    QCOMPARE(system.DriveList(), QStringList{QStringLiteral("/")});
    // "/" is there, but of a type nobody could read: it counts as unknown.
    QCOMPARE(api.driveType(QStringLiteral("/")), int(SystemApi::DriveUnknown));
    DriveCounts counts;
    system.Drives(counts);
    QCOMPARE(counts.fixed, 0);
    QCOMPARE(counts.unknown, 1);
}

void TestPosixSystemApi::thisMachineDrives()
{
    PosixSystemApi api;
    System system(api);
    const QStringList roots = system.DriveList();
    QVERIFY(!roots.isEmpty());
    QCOMPARE(roots.first(), QStringLiteral("/"));
    QCOMPARE(roots.count(QStringLiteral("/")), 1);

    DriveCounts counts;
    system.Drives(counts);
    const int counted = counts.removable + counts.fixed + counts.cdRom + counts.ramDisk + counts.network;
    QVERIFY(counted >= 1);
    QVERIFY(counted <= roots.size());
    QVERIFY(!system.DriveType(QStringLiteral("/")).isEmpty());
    QCOMPARE(api.driveType(QStringLiteral("/no/such/mount/point")), int(SystemApi::DriveNoRoot));

    qint64 total = 0, free = 0;
    system.DriveInfo(QStringLiteral("/"), total, free);
    QVERIFY(total > 0);
    QVERIFY(free >= 0);
    QVERIFY(free <= total);
    QCOMPARE(system.SerialNumber(QStringLiteral("/no/such/mount/point")), QStringLiteral("0000-0000"));
    QCOMPARE(system.VolumeLabel(QStringLiteral("/no/such/mount/point")), QString());
    qint64 noTotal = -1, noFree = -1;
    system.DriveInfo(QStringLiteral("/no/such/mount/point"), noTotal, noFree);
    QCOMPARE(noTotal, qint64(0));
    QCOMPARE(noFree, qint64(0));
}

void TestPosixSystemApi::thisMachineFacts()
{
    PosixSystemApi api;
    System system(api);

    quint8 percent = 0;
    qint64 totalKb = 0, freeKb = 0;
    system.FreeMemory(percent, totalKb, freeKb);
    QVERIFY(totalKb > 0);
    QVERIFY(freeKb <= totalKb);
    QVERIFY(percent <= 100);

    QVERIFY(!system.UserName().isEmpty());
    QVERIFY(!system.ComputerName().isEmpty());
    QCOMPARE(system.KeyboardType(), QStringLiteral("IBM enhanced (101 or 102 key)"));
    QCOMPARE(int(system.FunctionKeys()), 12);

    QString processor;
    int count = 0;
    quint64 mask = 0;
    system.SystemInfo(processor, count, mask);
    QVERIFY(count >= 1);
    QVERIFY(mask != 0);
#if defined(__x86_64__) || defined(__i386__)
    QCOMPARE(processor, QStringLiteral("Intel Pentium"));
#endif

    for (const QString &dir : {system.TempDir(), system.SystemDir(), system.WinDir()}) {
        QVERIFY2(dir.endsWith(QLatin1Char('/')), qPrintable(dir));
        QVERIFY2(!dir.endsWith(QLatin1String("//")) || dir == QLatin1String("/"), qPrintable(dir));
        QVERIFY2(QDir(dir).exists(), qPrintable(dir));
    }
    QCOMPARE(system.TempDir(), QDir::tempPath() + QLatin1Char('/'));

    int major = -1, minor = -1;
    QString platform;
    system.WinVer(major, minor, platform);
    QVERIFY(major > 0);
    QVERIFY(minor >= 0);
    QVERIFY(!platform.isEmpty());
}

QTEST_APPLESS_MAIN(TestPosixSystemApi)
#include "tst_posix_system_api.moc"
