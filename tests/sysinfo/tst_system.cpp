/*
 * Checks the answers of System one method at a time, with FakeSystemApi standing in for the
 * machine. A test sets a field or adds a drive in the fake, makes a System on it, calls a method
 * and compares the result, often over a table of rows. A failed query is an ordinary case: an
 * empty optional in the fake must come out as zeros, an empty string or 0000-0000. Results
 * returned through reference parameters start from marker values such as -1, which tells an
 * argument left untouched from one set to 0.
 */
#include "fake_system_api.h"
#include "sysinfo/system.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace qm;
using qm::test::FakeSystemApi;

// The tests share no members; each builds the fake it needs, and putPoints needs none because
// PutPoints is static. The one global setting changed is the default locale, which putPoints sets
// back at its end.
class TestSystem : public QObject
{
    Q_OBJECT

private slots:
    void putPoints_data();
    void putPoints();
    void driveTypeNames_data();
    void driveTypeNames();
    void drivesCountsEachRootByType();
    void drivesAddsToTheCounters();
    void drivesSingleFixedDrive();
    void driveInfo_data();
    void driveInfo();
    void floppyWithoutDisk();
    void freeMemory_data();
    void freeMemory();
    void keyboardType_data();
    void keyboardType();
    void functionKeys_data();
    void functionKeys();
    void systemInfo_data();
    void systemInfo();
    void directories_data();
    void directories();
    void names_data();
    void names();
    void serialNumber_data();
    void serialNumber();
    void volumeLabel_data();
    void volumeLabel();
    void winVer_data();
    void winVer();
};

// Digits are grouped in threes from the right and joined with dots, so 1234567 splits into 1, 234
// and 567. The rows 999 and 1000 fix the place where the first dot appears.
void TestSystem::putPoints_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("12") << qint64(12) << "12";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1.000";
    QTest::newRow("100000") << qint64(100000) << "100.000";
    QTest::newRow("1000000") << qint64(1000000) << "1.000.000";
    QTest::newRow("1234567") << qint64(1234567) << "1.234.567";
    QTest::newRow("2147483647") << qint64(2147483647) << "2.147.483.647";
    QTest::newRow("2 TB") << qint64(2000398934016) << "2.000.398.934.016";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9.223.372.036.854.775.807";
    QTest::newRow("negative") << qint64(-1234567) << "-1.234.567";
    // The smallest qint64 has no positive counterpart in the type, so code that drops the sign by
    // negating the number would overflow on this row.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808";
}

void TestSystem::putPoints()
{
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    // Locales that group with commas or spaces change nothing.
    for (const QLocale::Language language : {QLocale::English, QLocale::German, QLocale::French}) {
        // A number formatted through the default locale would get commas in English, so the same
        // dotted text under all three shows that PutPoints does not depend on it.
        QLocale::setDefault(QLocale(language));
        QCOMPARE(System::PutPoints(number), expected);
    }
    // The default locale belongs to the whole process and would otherwise stay French for the
    // tests that follow.
    QLocale::setDefault(QLocale::c());
}

// Codes 2 to 6 have names, and the others tried give an empty string. The rows 7 and -1 check that
// a lookup does not run past either end of the names.
void TestSystem::driveTypeNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 not determined") << 0 << "";
    QTest::newRow("1 no root") << 1 << "";
    QTest::newRow("2") << 2 << "Removable drive";
    QTest::newRow("3") << 3 << "Fixed drive";
    QTest::newRow("4") << 4 << "Network drive";
    QTest::newRow("5") << 5 << "CD-ROM drive";
    QTest::newRow("6") << 6 << "RAM-disk";
    QTest::newRow("7") << 7 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestSystem::driveTypeNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/x"), code);
    System system(api);
    QCOMPARE(system.DriveType(QStringLiteral("/x")), name);
    // A root that is not listed gives an empty name as well. Qt treats a null QString and an empty
    // one as equal, so these comparisons do not tell the two apart.
    QCOMPARE(system.DriveType(QStringLiteral("/not-a-root")), QString());
}

// Of the eight roots seven are counted: /odd has an unknown type and raises no counter, so the sum
// of the counts can be lower than the number of drives.
void TestSystem::drivesCountsEachRootByType()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed);
    api.addDrive(QStringLiteral("/boot"), SystemApi::DriveFixed);
    api.addDrive(QStringLiteral("/media/stick"), SystemApi::DriveRemovable);
    api.addDrive(QStringLiteral("/media/cdrom"), SystemApi::DriveCdRom);
    api.addDrive(QStringLiteral("/tmp"), SystemApi::DriveRamDisk);
    api.addDrive(QStringLiteral("/net/a"), SystemApi::DriveRemote);
    api.addDrive(QStringLiteral("/net/b"), SystemApi::DriveRemote);
    api.addDrive(QStringLiteral("/odd"), SystemApi::DriveUnknown);
    // Nothing is assigned here, so the test also relies on a new DriveCounts starting with all its
    // counters at 0.
    DriveCounts counts;
    System(api).Drives(counts);
    QCOMPARE(counts.fixed, 2);
    QCOMPARE(counts.removable, 1);
    QCOMPARE(counts.cdRom, 1);
    QCOMPARE(counts.ramDisk, 1);
    QCOMPARE(counts.network, 2);
}

// Drives adds to the counters it is given and clears none of them, so a caller who wants plain
// totals must pass a fresh DriveCounts.
void TestSystem::drivesAddsToTheCounters()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed);
    api.addDrive(QStringLiteral("/tmp"), SystemApi::DriveRamDisk);
    // The values follow the field order removable, fixed, cdRom, ramDisk, network. All differ, so
    // a drive added to the wrong field would show: fixed goes from 20 to 21 and ramDisk from 40 to
    // 41, and the rest stay.
    DriveCounts counts{10, 20, 30, 40, 50};
    System(api).Drives(counts);
    QCOMPARE(counts.removable, 10);
    QCOMPARE(counts.fixed, 21);
    QCOMPARE(counts.cdRom, 30);
    QCOMPARE(counts.ramDisk, 41);
    QCOMPARE(counts.network, 50);
}

// A single drive raises a single counter, and DriveList gives its root back exactly as it was
// added.
void TestSystem::drivesSingleFixedDrive()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, quint64(1) << 30, 1 << 20);
    DriveCounts counts;
    System system(api);
    system.Drives(counts);
    QCOMPARE(counts.fixed, 1);
    QCOMPARE(counts.removable + counts.cdRom + counts.ramDisk + counts.network, 0);
    QCOMPARE(system.DriveList(), QStringList{QStringLiteral("/")});
}

// Sizes are the block size times the number of blocks. 512 * 4192320 = 2146467840 still fits a
// signed 32-bit number, but 4096 * 1048576 = 2^32 does not fit 32 bits at all, so the product has
// to be formed in 64.
void TestSystem::driveInfo_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<quint64>("blockSize");
    QTest::addColumn<quint64>("blocks");
    QTest::addColumn<quint64>("freeBlocks");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("free");
    QTest::newRow("small disk") << true << quint64(512) << quint64(4192320) << quint64(100) << qint64(2146467840) << qint64(51200);
    QTest::newRow("past 32 bits") << true << quint64(4096) << quint64(1048576) << quint64(524288) << qint64(4294967296) << qint64(2147483648);
    QTest::newRow("2 TB") << true << quint64(512) << quint64(3907029168) << quint64(0) << qint64(2000398934016) << qint64(0);
    QTest::newRow("full CD") << true << quint64(2048) << quint64(331000) << quint64(0) << qint64(677888000) << qint64(0);
    QTest::newRow("query fails") << false << quint64(0) << quint64(0) << quint64(0) << qint64(0) << qint64(0);
    // 2^40 * 2^30 is 2^70, beyond what qint64 holds. Both results then become 0, even the free
    // space, although 2^40 * 1 would fit by itself.
    QTest::newRow("past 64 bits") << true << (quint64(1) << 40) << (quint64(1) << 30) << quint64(1) << qint64(0) << qint64(0);
}

void TestSystem::driveInfo()
{
    QFETCH(bool, answers);
    QFETCH(quint64, blockSize);
    QFETCH(quint64, blocks);
    QFETCH(quint64, freeBlocks);
    QFETCH(qint64, total);
    QFETCH(qint64, free);
    FakeSystemApi api;
    // Added without sizes, the drive has no space to report and the query fails, unless the lines
    // below fill the answer in.
    api.addDrive(QStringLiteral("/d"), SystemApi::DriveFixed);
    if (answers)
        api.drives[QStringLiteral("/d")].space = SystemApi::DiskSpace{blockSize, blocks, freeBlocks};
    qint64 gotTotal = -1, gotFree = -1;
    System(api).DriveInfo(QStringLiteral("/d"), gotTotal, gotFree);
    QCOMPARE(gotTotal, total);
    QCOMPARE(gotFree, free);
}

void TestSystem::floppyWithoutDisk()
{
    FakeSystemApi api;
    api.addDrive(QStringLiteral("A:"), SystemApi::DriveRemovable);
    System system(api);
    qint64 total = -1, free = -1;
    system.DriveInfo(QStringLiteral("A:"), total, free);
    QCOMPARE(total, qint64(0));
    QCOMPARE(free, qint64(0));
    QCOMPARE(system.SerialNumber(QStringLiteral("A:")), QStringLiteral("0000-0000"));
    QCOMPARE(system.VolumeLabel(QStringLiteral("A:")), QString());
    QCOMPARE(system.DriveType(QStringLiteral("A:")), QStringLiteral("Removable drive"));
}

// Bytes are divided by 1024 and rounded to the nearest whole kilobyte, with an exact half going to
// the even neighbour. The load is passed on as a percentage with an upper limit of 100.
void TestSystem::freeMemory_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("load");
    QTest::addColumn<quint64>("totalBytes");
    QTest::addColumn<quint64>("availableBytes");
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("totalKb");
    QTest::addColumn<qint64>("freeKb");
    QTest::newRow("whole kilobytes") << true << 37 << quint64(16777216) << quint64(10485760) << 37 << qint64(16384) << qint64(10240);
    // 4608 / 1024 = 4.5 gives 4 and 2560 / 1024 = 2.5 gives 2. Rounding halves up would give 5 and
    // 3.
    QTest::newRow("half to even, down") << true << 50 << quint64(4 * 1024 + 512) << quint64(2 * 1024 + 512) << 50 << qint64(4) << qint64(2);
    // 5.5 gives 6 and 3.5 gives 4, so the halves are not simply cut off either.
    QTest::newRow("half to even, up") << true << 50 << quint64(5 * 1024 + 512) << quint64(3 * 1024 + 512) << 50 << qint64(6) << qint64(4);
    // One byte on each side of a half: 4609 / 1024 is just above 4.5 and gives 5, 4607 / 1024 is
    // just below and gives 4.
    QTest::newRow("nearest") << true << 0 << quint64(4 * 1024 + 513) << quint64(4 * 1024 + 511) << 0 << qint64(5) << qint64(4);
    // Both byte counts are beyond 32 bits, so they must stay in 64 bits until they have been
    // divided.
    QTest::newRow("64 GB") << true << 3 << quint64(68719476736) << quint64(66571993088) << 3 << qint64(67108864) << qint64(65011712);
    QTest::newRow("load above 100") << true << 140 << quint64(1024) << quint64(0) << 100 << qint64(1) << qint64(0);
    QTest::newRow("query fails") << false << 0 << quint64(0) << quint64(0) << 0 << qint64(0) << qint64(0);
}

void TestSystem::freeMemory()
{
    QFETCH(bool, answers);
    QFETCH(int, load);
    QFETCH(quint64, totalBytes);
    QFETCH(quint64, availableBytes);
    QFETCH(int, percent);
    QFETCH(qint64, totalKb);
    QFETCH(qint64, freeKb);
    FakeSystemApi api;
    if (answers)
        api.memory = SystemApi::MemoryStatus{load, totalBytes, availableBytes};
    // 255 cannot be a valid percentage, so a 0 afterwards shows that FreeMemory has written the
    // value even when the query failed.
    quint8 gotPercent = 255;
    qint64 gotTotal = -1, gotFree = -1;
    System(api).FreeMemory(gotPercent, gotTotal, gotFree);
    // The cast gives both sides of the comparison the same type, since the column holds an int.
    QCOMPARE(int(gotPercent), percent);
    QCOMPARE(gotTotal, totalKb);
    QCOMPARE(gotFree, freeKb);
}

// Codes 1 to 7 have names; 0 and 8, just outside that range, give an empty string.
void TestSystem::keyboardType_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "IBM PC/XT or compatible (83 key)";
    QTest::newRow("2") << 2 << "Olivetti \"ico\" (102 key)";
    QTest::newRow("3") << 3 << "IBM PC/AT or compatible (84 key)";
    QTest::newRow("4") << 4 << "IBM enhanced (101 or 102 key)";
    QTest::newRow("5") << 5 << "Nokia 1050 or compatible";
    QTest::newRow("6") << 6 << "Nokia 9140 or compatible";
    QTest::newRow("7") << 7 << "Japanese";
    QTest::newRow("8") << 8 << "";
}

void TestSystem::keyboardType()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    FakeSystemApi api;
    api.keyboard = code;
    QCOMPARE(System(api).KeyboardType(), name);
}

// A count above 255 is held at 255. Keeping just the low byte of 300 would give 300 - 256 = 44,
// which looks like a real count.
void TestSystem::functionKeys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QTest::newRow("12") << 12 << 12;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("24") << 24 << 24;
    QTest::newRow("past a byte") << 300 << 255;
}

void TestSystem::functionKeys()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    FakeSystemApi api;
    api.functionKeys = count;
    QCOMPARE(int(System(api).FunctionKeys()), expected);
}

// In these rows the mask has one bit set for each processor: 2 processors give 3, 4 give 0xF and
// 16 give 0xFFFF. The last row fills all 64 bits, so the mask must not pass through a narrower or
// signed type.
void TestSystem::systemInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<QString>("processor");
    QTest::newRow("386") << 386 << 1 << quint64(1) << "80386";
    QTest::newRow("486") << 486 << 2 << quint64(3) << "80486";
    QTest::newRow("586") << 586 << 16 << quint64(0xFFFF) << "Intel Pentium";
    // A type without a name leaves the caller's text as it was, so callers must give it a sensible
    // value beforehand. The count and the mask are set all the same.
    QTest::newRow("unknown keeps the text") << 8664 << 4 << quint64(0xF) << "as it was";
    QTest::newRow("none keeps the text") << 0 << 64 << ~quint64(0) << "as it was";
}

void TestSystem::systemInfo()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(quint64, mask);
    QFETCH(QString, processor);
    FakeSystemApi api;
    api.processor = SystemApi::ProcessorInfo{type, count, mask};
    QString name = QStringLiteral("as it was");
    int gotCount = -1;
    quint64 gotMask = 0;
    System(api).SystemInfo(name, gotCount, gotMask);
    QCOMPARE(name, processor);
    QCOMPARE(gotCount, count);
    QCOMPARE(gotMask, mask);
}

// One rule serves the three directories: the answer is cut at the first NUL and then gets a
// closing / unless it has one. An empty or missing answer stays empty, since adding the separator
// would turn it into the root directory.
void TestSystem::directories_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("expected");
    const QString longPath = QStringLiteral("/home/user/") + QString(300, QLatin1Char('d'));
    QTest::newRow("separator added once") << std::optional<QString>(QStringLiteral("/WINDOWS/SYSTEM")) << "/WINDOWS/SYSTEM/";
    QTest::newRow("already ends in it") << std::optional<QString>(QStringLiteral("/tmp/")) << "/tmp/";
    QTest::newRow("root") << std::optional<QString>(QStringLiteral("/")) << "/";
    // The order matters: the cut leaves /etc and then the separator is added, giving /etc/. Done
    // the other way round, the separator would land after junk and be cut off with it.
    QTest::newRow("cut at NUL") << std::optional<QString>(QStringLiteral("/etc") + QChar(u'\0') + QStringLiteral("junk")) << "/etc/";
    // Trailing blanks are not trimmed, because a directory name may end in one.
    QTest::newRow("trailing blank is part of the name") << std::optional<QString>(QStringLiteral("/my dir ")) << "/my dir /";
    // The path has 11 + 300 = 311 characters, 312 with the separator, and must come through
    // without being cut to a fixed length.
    QTest::newRow("long path whole") << std::optional<QString>(longPath) << longPath + QLatin1Char('/');
    QTest::newRow("non-ASCII") << std::optional<QString>(QStringLiteral("/home/jörg/Ärger")) << "/home/jörg/Ärger/";
    QTest::newRow("empty answer") << std::optional<QString>(QString()) << "";
    QTest::newRow("failure") << std::optional<QString>() << "";
}

// Puts the same answer into one field at a time and empties it before the next, so a method that
// read the wrong field would get nothing and fail on the rows that expect text.
void TestSystem::directories()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, expected);
    FakeSystemApi api;
    api.temp = answer;
    QCOMPARE(System(api).TempDir(), expected);
    api.temp.reset();
    api.system = answer;
    QCOMPARE(System(api).SystemDir(), expected);
    api.system.reset();
    api.windows = answer;
    QCOMPARE(System(api).WinDir(), expected);
    // The reverse check: with the windows answer still set and temp empty, TempDir must not borrow
    // it.
    QCOMPARE(System(api).TempDir(), QString());
}

// User and computer names are cut at a NUL as directories are, but get no separator, and 120
// characters pass through whole.
void TestSystem::names_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("expected");
    const QString longName = QString(120, QLatin1Char('n'));
    QTest::newRow("plain") << std::optional<QString>(QStringLiteral("alice")) << "alice";
    QTest::newRow("no separator added") << std::optional<QString>(QStringLiteral("host.example")) << "host.example";
    QTest::newRow("long name whole") << std::optional<QString>(longName) << longName;
    // The blanks go because they lie behind the NUL, not because names are trimmed.
    QTest::newRow("cut at NUL") << std::optional<QString>(QStringLiteral("bob") + QChar(u'\0') + QStringLiteral("   ")) << "bob";
    QTest::newRow("failure") << std::optional<QString>() << "";
}

// Each method is also called while its own field is empty and the other is filled, which shows
// that neither falls back on the other's answer.
void TestSystem::names()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, expected);
    FakeSystemApi api;
    api.user = answer;
    QCOMPARE(System(api).UserName(), expected);
    QCOMPARE(System(api).ComputerName(), QString());
    api.user.reset();
    api.computer = answer;
    QCOMPARE(System(api).ComputerName(), expected);
    QCOMPARE(System(api).UserName(), QString());
}

// The number is written as eight upper-case hex digits, filled with zeros on the left and split in
// the middle: 0x1234567 has seven digits, becomes 01234567 and reads 0123-4567.
void TestSystem::serialNumber_data()
{
    QTest::addColumn<std::optional<quint32>>("serial");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1234567") << std::optional<quint32>(0x1234567) << "0123-4567";
    QTest::newRow("C1F2A07") << std::optional<quint32>(0xC1F2A07) << "0C1F-2A07";
    QTest::newRow("0") << std::optional<quint32>(0) << "0000-0000";
    QTest::newRow("upper case") << std::optional<quint32>(0xabcdef12u) << "ABCD-EF12";
    QTest::newRow("all bits") << std::optional<quint32>(0xFFFFFFFFu) << "FFFF-FFFF";
    // A failed query gives the same text as serial number 0, so a caller cannot tell the two apart
    // from the result.
    QTest::newRow("failure") << std::optional<quint32>() << "0000-0000";
}

void TestSystem::serialNumber()
{
    QFETCH(std::optional<quint32>, serial);
    QFETCH(QString, expected);
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, 1024, 0, QString(), serial);
    QCOMPARE(System(api).SerialNumber(QStringLiteral("/")), expected);
}

// An empty label and a failed search are different cases. The fake holds the first as an optional
// with an empty string in it, which gives NoName, and the second as an optional without a value,
// which gives an empty string.
void TestSystem::volumeLabel_data()
{
    QTest::addColumn<std::optional<QString>>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label") << std::optional<QString>(QStringLiteral("DATA")) << "DATA";
    QTest::newRow("label with blanks") << std::optional<QString>(QStringLiteral("My Disk")) << "My Disk";
    QTest::newRow("long label whole") << std::optional<QString>(QString(80, QLatin1Char('L'))) << QString(80, QLatin1Char('L'));
    QTest::newRow("cut at NUL") << std::optional<QString>(QStringLiteral("BOOT") + QChar(u'\0') + QStringLiteral("x")) << "BOOT";
    QTest::newRow("no label") << std::optional<QString>(QString()) << "NoName";
    QTest::newRow("search fails") << std::optional<QString>() << "";
}

void TestSystem::volumeLabel()
{
    QFETCH(std::optional<QString>, label);
    QFETCH(QString, expected);
    FakeSystemApi api;
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, 1024, 0, label, 7);
    QCOMPARE(System(api).VolumeLabel(QStringLiteral("/")), expected);
}

// The platform id decides how the name is made. Id 0 puts the version numbers into it, as in
// Windows 3.10, ids 1 and 2 give a fixed name whatever the numbers are, and NamedPlatform uses the
// name that came with the answer.
void TestSystem::winVer_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("platformId");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Win32s") << true << 0 << 3 << 10 << "" << "Windows 3.10";
    QTest::newRow("95 family") << true << 1 << 4 << 10 << "" << "Windows 95";
    QTest::newRow("NT family") << true << 2 << 5 << 1 << "" << "Windows NT";
    QTest::newRow("named system") << true << int(SystemApi::NamedPlatform) << 6 << 1 << "Linux" << "Linux";
    // With no name to use, the caller's text stays as it was, just as for an id that is not known;
    // the version numbers are still set.
    QTest::newRow("named without name") << true << int(SystemApi::NamedPlatform) << 6 << 1 << "" << "as it was";
    QTest::newRow("other id") << true << 3 << 1 << 2 << "" << "as it was";
    // Failure differs from an unknown id: the text is cleared instead of kept, and both numbers go
    // from -1 to 0.
    QTest::newRow("failure") << false << 0 << 0 << 0 << "" << "";
}

void TestSystem::winVer()
{
    QFETCH(bool, answers);
    QFETCH(int, platformId);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    FakeSystemApi api;
    // The rows list the platform id first, while VersionInfo takes major and minor before it, so
    // mind the order when changing either.
    if (answers)
        api.versionInfo = SystemApi::VersionInfo{major, minor, platformId, name};
    int gotMajor = -1, gotMinor = -1;
    QString platform = QStringLiteral("as it was");
    System(api).WinVer(gotMajor, gotMinor, platform);
    QCOMPARE(gotMajor, major);
    QCOMPARE(gotMinor, minor);
    QCOMPARE(platform, expected);
}

// System needs neither an application object nor an event loop when it works on the fake, so the
// tests run without creating one.
QTEST_APPLESS_MAIN(TestSystem)
#include "tst_system.moc"
