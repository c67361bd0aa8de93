#pragma once
// The port through which System learns the raw facts of the machine. It
// answers with facts only; every name, grouping and text form is made by
// System. A query the system refuses answers std::nullopt.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qm {

class SystemApi
{
public:
    // Drive type codes.
    enum DriveTypeCode {
        DriveUnknown = 0,
        DriveNoRoot = 1,
        DriveRemovable = 2,
        DriveFixed = 3,
        DriveRemote = 4,
        DriveCdRom = 5,
        DriveRamDisk = 6,
    };

    // Platform ids of the version record. Ids 0 to 2 are the families with
    // fixed names; NamedPlatform carries the system's own name instead.
    enum PlatformId {
        PlatformWin32s = 0,
        PlatformWindows = 1,
        PlatformNt = 2,
        NamedPlatform = 100,
    };

    struct DiskSpace
    {
        quint64 bytesPerBlock = 0;
        quint64 totalBlocks = 0;
        quint64 freeBlocks = 0; // the blocks the calling user may still fill
    };

    struct MemoryStatus
    {
        int loadPercent = 0; // 0 to 100
        quint64 totalBytes = 0;
        quint64 availableBytes = 0;
    };

    struct ProcessorInfo
    {
        int processorType = 0; // 386, 486, 586 or a code without a name
        int processorCount = 0; // 0: not known
        quint64 activeMask = 0; // bit n set: processor n may run this program; 0: not known
    };

    struct VersionInfo
    {
        int major = 0;
        int minor = 0;
        int platformId = 0;
        QString platformName; // only for NamedPlatform
    };

    virtual ~SystemApi() = default;

    // The roots of all drives, in the system's order.
    virtual QStringList driveRoots() = 0;
    virtual int driveType(const QString &root) = 0;
    virtual std::optional<DiskSpace> diskSpace(const QString &root) = 0;
    virtual std::optional<MemoryStatus> memoryStatus() = 0;
    virtual int keyboardType() = 0;
    virtual int functionKeyCount() = 0;
    virtual ProcessorInfo processorInfo() = 0;
    virtual std::optional<QString> tempDirectory() = 0;
    virtual std::optional<QString> systemDirectory() = 0;
    virtual std::optional<QString> windowsDirectory() = 0;
    virtual std::optional<QString> computerName() = 0;
    virtual std::optional<QString> userName() = 0;
    // An empty label is a success: the volume has no label.
    virtual std::optional<QString> volumeLabel(const QString &root) = 0;
    virtual std::optional<quint32> volumeSerial(const QString &root) = 0;
    virtual std::optional<VersionInfo> version() = 0;
};

} // namespace qm
