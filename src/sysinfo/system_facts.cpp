#include "sysinfo/system_facts.h"

#include "sysinfo/drive_report.h"
#include "sysinfo/system.h"

namespace qm {

namespace {

const QString kKilobytes = QStringLiteral(" Kb");
const QString kPercent = QStringLiteral(" %");
const QString kMaskPrefix = QStringLiteral("#");

} // namespace

SystemFacts readSystemFacts(const System &system)
{
    const QString unknown = unknownFact();

    quint8 percentUsed = 0;
    qint64 totalRam = 0, freeRam = 0;
    const bool memoryKnown = system.FreeMemory(percentUsed, totalRam, freeRam);
    QString processor;
    int processors = 0;
    quint64 activeMask = 0;
    system.SystemInfo(processor, processors, activeMask);
    DriveCounts counts;
    system.Drives(counts);
    int major = 0, minor = 0;
    QString platform;
    const bool versionKnown = system.WinVer(major, minor, platform);

    // A drive of unknown type makes every count doubtful.
    const bool countsKnown = counts.unknown == 0;
    auto count = [&](int n) { return countsKnown ? QString::number(n) : unknown; };

    return SystemFacts{
        .operatingSystem = versionKnown ? platform : unknown,
        .windowVersion = versionKnown ? QStringLiteral("%1.%2").arg(major).arg(minor) : unknown,
        .userName = system.UserName(),
        .windowsDirectory = system.WinDir(),
        .systemDirectory = system.SystemDir(),
        .tempDirectory = system.TempDir(),
        .keyboardType = system.KeyboardType(),
        .functionKeys = QString::number(system.FunctionKeys()),
        .computerName = system.ComputerName(),
        .numberOfProcessors = processors > 0 ? QString::number(processors) : unknown,
        .activeProcessors = activeMask != 0 ? kMaskPrefix + QString::number(activeMask) : unknown,
        .processorType = processor,
        .totalRam = memoryKnown ? QString::number(totalRam) + kKilobytes : unknown,
        .freeRam = memoryKnown ? QString::number(freeRam) + kKilobytes : unknown,
        .ramUsed = memoryKnown ? QString::number(percentUsed) + kPercent : unknown,
        .removableDrives = count(counts.removable),
        .fixedDrives = count(counts.fixed),
        .cdRomDrives = count(counts.cdRom),
        .ramDrives = count(counts.ramDisk),
        .networkDrives = count(counts.network),
    };
}

} // namespace qm
