// The twenty facts of the system information window as text, without the
// window: every row from a well-known machine, and each fact the system
// would not give shown as "unknown" while the others stay as they are.

#include "fake_system_api.h"
#include "sysinfo/system.h"
#include "sysinfo/system_facts.h"

#include <QTest>

using namespace qm;
using qm::test::FakeSystemApi;

namespace {

// Adds eight drives: two fixed, one removable, one CD-ROM, one RAM disk and three remote. The five
// drive counts in knownMachine() must follow these numbers, so a drive added here needs its count
// changed there too.
void fillFake(FakeSystemApi &api)
{
    api.addDrive(QStringLiteral("/"), SystemApi::DriveFixed, quint64(2000398934016), quint64(1000000000000));
    api.addDrive(QStringLiteral("/home"), SystemApi::DriveFixed, quint64(1) << 30, 0);
    api.addDrive(QStringLiteral("/media/floppy"), SystemApi::DriveRemovable);
    api.addDrive(QStringLiteral("/media/cdrom"), SystemApi::DriveCdRom, quint64(677888000), 0);
    api.addDrive(QStringLiteral("/tmp"), SystemApi::DriveRamDisk, quint64(1) << 30, quint64(1) << 29);
    api.addDrive(QStringLiteral("/net/a"), SystemApi::DriveRemote, quint64(1) << 40, quint64(1) << 39);
    api.addDrive(QStringLiteral("/net/b"), SystemApi::DriveRemote, quint64(1) << 40, quint64(1) << 39);
    api.addDrive(QStringLiteral("/net/c"), SystemApi::DriveRemote, quint64(1) << 40, quint64(1) << 39);
    setWorkstationFacts(api);
}

// Pairs a fact's name with a pointer to its member, so that one loop can compare every fact and
// look up its expected text by name.
struct Field
{
    const char *name;
    QString SystemFacts::*member;
};
// Each name must match a key of knownMachine() exactly. The size is written out, so a missing
// entry would still compile and leave a null name and a null member pointer for the loop in
// facts().
const Field kFields[20] = {
    {"operatingSystem", &SystemFacts::operatingSystem},
    {"windowVersion", &SystemFacts::windowVersion},
    {"userName", &SystemFacts::userName},
    {"windowsDirectory", &SystemFacts::windowsDirectory},
    {"systemDirectory", &SystemFacts::systemDirectory},
    {"tempDirectory", &SystemFacts::tempDirectory},
    {"keyboardType", &SystemFacts::keyboardType},
    {"functionKeys", &SystemFacts::functionKeys},
    {"computerName", &SystemFacts::computerName},
    {"numberOfProcessors", &SystemFacts::numberOfProcessors},
    {"activeProcessors", &SystemFacts::activeProcessors},
    {"processorType", &SystemFacts::processorType},
    {"totalRam", &SystemFacts::totalRam},
    {"freeRam", &SystemFacts::freeRam},
    {"ramUsed", &SystemFacts::ramUsed},
    {"removableDrives", &SystemFacts::removableDrives},
    {"fixedDrives", &SystemFacts::fixedDrives},
    {"cdRomDrives", &SystemFacts::cdRomDrives},
    {"ramDrives", &SystemFacts::ramDrives},
    {"networkDrives", &SystemFacts::networkDrives},
};

// Every fact of the well-known machine, by field name.
QHash<QString, QString> knownMachine()
{
    // The figures agree with each other: 17179869184 bytes / 1024 is 16777216 Kb, and with
    // 10485760 Kb free, 6291456 Kb are in use, which is 37.5 % and shown as 37 %. The mask 15 is
    // binary 1111, one bit for each of the four processors.
    return {
        {"operatingSystem", "Linux"},
        {"windowVersion", "6.1"},
        {"userName", "alice"},
        {"windowsDirectory", "/etc/"},
        {"systemDirectory", "/usr/lib/x86_64-linux-gnu/"},
        {"tempDirectory", "/tmp/"},
        {"keyboardType", "IBM enhanced (101 or 102 key)"},
        {"functionKeys", "12"},
        {"computerName", "workstation"},
        {"numberOfProcessors", "4"},
        {"activeProcessors", "#15"},
        {"processorType", "Intel Pentium"},
        {"totalRam", "16777216 Kb"},
        {"freeRam", "10485760 Kb"},
        {"ramUsed", "37 %"},
        {"removableDrives", "1"},
        {"fixedDrives", "2"},
        {"cdRomDrives", "1"},
        {"ramDrives", "1"},
        {"networkDrives", "3"},
    };
}

} // namespace

// Qt Test calls facts_data() first and then runs facts() once for each row. Because the Q_OBJECT
// class lives in a .cpp file, the .moc include at the end is needed to link it.
class TestSystemFacts : public QObject
{
    Q_OBJECT

private slots:
    void facts_data();
    void facts();
    void eachQueryAskedOnce();
};

void TestSystemFacts::facts_data()
{
    // What is changed on the well-known machine, and the facts that change
    // with it ("field=text"); every other fact stays as it was.
    QTest::addColumn<QString>("change");
    // The text before the first "=" must be a key of knownMachine(), and the "change" text must
    // match a branch in facts().
    QTest::addColumn<QStringList>("changed");
    const QString u = QStringLiteral("unknown");
    QTest::newRow("everything known") << "" << QStringList();
    QTest::newRow("memory status unreadable")
        << "no memory" << QStringList{"totalRam=" + u, "freeRam=" + u, "ramUsed=" + u};
    QTest::newRow("version unreadable") << "no version" << QStringList{"operatingSystem=" + u, "windowVersion=" + u};
    QTest::newRow("processor count unknown") << "no count" << QStringList{"numberOfProcessors=" + u};
    QTest::newRow("affinity mask unknown") << "no mask" << QStringList{"activeProcessors=" + u};
    // Nothing follows the "=", so the expected text is empty, not "unknown".
    QTest::newRow("processor type without a name") << "odd processor" << QStringList{"processorType="};
    // The odd drive could belong to any of the five types, so not one count is certain, even
    // though the other eight drives have known types.
    QTest::newRow("one drive of unknown type")
        << "unknown drive"
        << QStringList{"removableDrives=" + u, "fixedDrives=" + u, "cdRomDrives=" + u, "ramDrives=" + u,
                       "networkDrives=" + u};
    // No drive of a type is a count, not an unknown.
    QTest::newRow("no drives")
        << "no drives"
        << QStringList{"removableDrives=0", "fixedDrives=0", "cdRomDrives=0", "ramDrives=0", "networkDrives=0"};
    // Zero bytes free is a valid reading and must not turn into "unknown". The total stays the
    // same, so it is not listed.
    QTest::newRow("memory fully used")
        << "full memory" << QStringList{"freeRam=0 Kb", "ramUsed=100 %"};
}

void TestSystemFacts::facts()
{
    QFETCH(QString, change);
    QFETCH(QStringList, changed);
    FakeSystemApi api;
    // The machine is filled before the change is applied, and each row gets a fresh one, so no
    // change leaks into the next row.
    fillFake(api);
    // An unmatched text reaches the final QVERIFY, so a misspelled change fails instead of testing
    // the unchanged machine.
    if (change == "no memory")
        api.memory.reset();
    else if (change == "no version")
        api.versionInfo.reset();
    else if (change == "no count")
        api.processor.processorCount = 0;
    else if (change == "no mask")
        api.processor.activeMask = 0;
    else if (change == "odd processor")
        api.processor.processorType = 1234;
    else if (change == "unknown drive")
        api.addDrive(QStringLiteral("/mnt/odd"), SystemApi::DriveUnknown);
    else if (change == "no drives")
        api.roots.clear();
    else if (change == "full memory")
        api.memory = SystemApi::MemoryStatus{100, quint64(17179869184), 0};
    else
        QVERIFY(change.isEmpty());

    QHash<QString, QString> expected = knownMachine();
    for (const QString &entry : changed) {
        // For "ramUsed=100 %" the index is 7, giving the key "ramUsed" and the text "100 %".
        const qsizetype equals = entry.indexOf('=');
        // Without this check, operator[] would insert a mistyped key that the loop over kFields
        // never looks up.
        QVERIFY(expected.contains(entry.left(equals)));
        expected[entry.left(equals)] = entry.mid(equals + 1);
    }
    System system(api);
    const SystemFacts facts = readSystemFacts(system);
    // QCOMPARE leaves the function at the first mismatch, so later facts of that row go unchecked.
    for (const Field &field : kFields)
        QCOMPARE(facts.*field.member, expected.value(QLatin1String(field.name)));
}

void TestSystemFacts::eachQueryAskedOnce()
{
    // Opening the window asks the mount table, but never a disk.
    FakeSystemApi api;
    fillFake(api);
    System system(api);
    // The returned facts are dropped; only the fake's query counters matter here.
    readSystemFacts(system);
    // Three facts rest on this single memory reading, so total, free and used describe the same
    // moment.
    QCOMPARE(api.memoryQueries, 1);
    QCOMPARE(api.processorQueries, 1);
    QCOMPARE(api.versionQueries, 1);
    QCOMPARE(api.rootQueries, 1);
    QCOMPARE(api.spaceQueries, 0);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSystemFacts)
#include "tst_system_facts.moc"
