#include "fake_system_api.h"
#include "sysinfo/drive_report.h"
#include "sysinfo/system.h"

#include <QTest>

using namespace qm;
using qm::test::FakeSystemApi;

class TestDriveReport : public QObject
{
    Q_OBJECT

private slots:
    void threeDrivesLineByLine();
    void mountPointRoots();
    void equalsSignInColumn19();
    void atMostHundredDrives();
    void noDrives();
    void lineFeedInRootIsEscaped();
    void typeNotDeterminedIsUnknown();
};

void TestDriveReport::lineFeedInRootIsEscaped()
{
    FakeSystemApi api;
    const QString root = QStringLiteral("/media/two\nlines\ttab\x01");
    api.addDrive(root, SystemApi::DriveFixed, quint64(1024), quint64(512));
    System system(api);
    const QStringList lines = driveReport(system, system.DriveList()).split(QStringLiteral("\r\n"));
    // Seven pieces: the leading empty line, six lines, the empty rest.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(1), QStringLiteral("Disk /media/two\\nlines\\ttab\\x01 :"));
    QCOMPARE(lines.at(2), QStringLiteral("Drive Type        = Fixed drive"));
    QCOMPARE(lines.at(3), QStringLiteral("Total disk space  = 1.024 Bytes"));
    // The report only shows the name differently: the drive was asked by its own.
    QCOMPARE(api.spaceQueries, 1);
    QVERIFY(api.askedSpaceOf.contains(root));
}

void TestDriveReport::typeNotDeterminedIsUnknown()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveUnknown, quint64(4096), quint64(0));
    System system(api);
    QVERIFY(driveReport(system, system.DriveList()).contains(QStringLiteral("\r\nDrive Type        = unknown\r\n")));
}

void TestDriveReport::threeDrivesLineByLine()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("A:\\"), SystemApi::DriveRemovable);
    api.addDrive(QStringLiteral("C:\\"), SystemApi::DriveFixed, quint64(2146467840), quint64(1234567168),
                 QStringLiteral("SYSTEM"), quint32(0xC1F2A07));
    api.addDrive(QStringLiteral("D:\\"), SystemApi::DriveCdRom, quint64(677888000), 0,
                 QStringLiteral("HOLIDAY"), quint32(0x1234567));
    System system(api);

    const QString report = driveReport(system, system.DriveList());
    QVERIFY(report.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    // A backslash in a root is shown doubled, as in every name shown
    // escaped (shell/visible_text.h), so no two roots read alike.
    const QStringList expected = {
        "",
        "Disk A:\\\\ :",
        "Drive Type        = Removable drive",
        "Total disk space  = No disk loaded",
        "Free disk space   = -",
        "Volumelabel       = -",
        "Serial Number     = -",
        "",
        "Disk C:\\\\ :",
        "Drive Type        = Fixed drive",
        "Total disk space  = 2.146.467.840 Bytes",
        "Free disk space   = 1.234.567.168 Bytes",
        "Volumelabel       = SYSTEM",
        "Serial Number     = 0C1F-2A07",
        "",
        "Disk D:\\\\ :",
        "Drive Type        = CD-ROM drive",
        "Total disk space  = 677.888.000 Bytes",
        "Free disk space   = 0 Bytes",
        "Volumelabel       = HOLIDAY",
        "Serial Number     = 0123-4567",
        "", // after the last line break
    };
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
    // No line break other than CR LF.
    QCOMPARE(report.count(QLatin1Char('\n')), report.count(QStringLiteral("\r\n")));
    QCOMPARE(report.count(QLatin1Char('\r')), report.count(QStringLiteral("\r\n")));

    DriveCounts counts;
    system.Drives(counts);
    QCOMPARE(counts.removable + counts.fixed + counts.cdRom + counts.ramDisk + counts.network, 3);
}

void TestDriveReport::mountPointRoots()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, quint64(2000398934016), quint64(1000000000000),
                 QString(), std::nullopt);
    api.addDrive(QStringLiteral("/media/My Stick"), SystemApi::DriveRemovable, quint64(8000000000), quint64(512),
                 QStringLiteral("STICK"), quint32(0xABCD1234));
    System system(api);
    const QStringList lines = driveReport(system, system.DriveList()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(1), QStringLiteral("Disk / :"));
    QCOMPARE(lines.at(3), QStringLiteral("Total disk space  = 2.000.398.934.016 Bytes"));
    QCOMPARE(lines.at(4), QStringLiteral("Free disk space   = 1.000.000.000.000 Bytes"));
    QCOMPARE(lines.at(5), QStringLiteral("Volumelabel       = NoName"));
    QCOMPARE(lines.at(6), QStringLiteral("Serial Number     = 0000-0000"));
    QCOMPARE(lines.at(8), QStringLiteral("Disk /media/My Stick :"));
    QCOMPARE(lines.at(9), QStringLiteral("Drive Type        = Removable drive"));
    QCOMPARE(lines.at(11), QStringLiteral("Free disk space   = 512 Bytes"));
    QCOMPARE(lines.at(13), QStringLiteral("Serial Number     = ABCD-1234"));
}

void TestDriveReport::equalsSignInColumn19()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, quint64(1) << 30, 0, QStringLiteral("root"), 1);
    api.addDrive(QStringLiteral("/mnt/empty"), SystemApi::DriveRemovable);
    System system(api);
    int checked = 0;
    for (const QString &line : driveReport(system, system.DriveList()).split(QStringLiteral("\r\n"))) {
        if (line.isEmpty() || line.startsWith(QLatin1String("Disk ")))
            continue;
        QCOMPARE(line.indexOf(QLatin1Char('=')), 18);
        QCOMPARE(line.mid(19, 1), QStringLiteral(" "));
        QVERIFY(!line.at(20).isSpace());
        ++checked;
    }
    QCOMPARE(checked, 10);
}

void TestDriveReport::atMostHundredDrives()
{
    FakeSystemApi api;
    for (int i = 0; i < 130; ++i)
        api.addDrive(QStringLiteral("/mnt/d%1").arg(i, 3, 10, QLatin1Char('0')), SystemApi::DriveFixed, 4096, 0);
    System system(api);
    const QString report = driveReport(system, system.DriveList());
    QCOMPARE(report.count(QStringLiteral("\r\nDisk ")), kMaxReportedDrives);
    QVERIFY(report.contains(QStringLiteral("Disk /mnt/d099 :")));
    QVERIFY(!report.contains(QStringLiteral("/mnt/d100")));
    QCOMPARE(api.spaceQueries, kMaxReportedDrives);
}

void TestDriveReport::noDrives()
{
    FakeSystemApi api;
    System system(api);
    QCOMPARE(driveReport(system, system.DriveList()), QString());
}

QTEST_APPLESS_MAIN(TestDriveReport)
#include "tst_drive_report.moc"
