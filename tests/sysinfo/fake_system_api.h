#pragma once
// A SystemApi whose every answer the test sets, counting the queries asked.

#include "sysinfo/system_api.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace qm::test {

class FakeSystemApi : public SystemApi
{
public:
    struct Drive
    {
        int type = DriveFixed;
        std::optional<DiskSpace> space;
        std::optional<QString> label;
        std::optional<quint32> serial;
    };

    QStringList roots;
    QHash<QString, Drive> drives;
    std::optional<MemoryStatus> memory;
    int keyboard = 4;
    int functionKeys = 12;
    ProcessorInfo processor;
    std::optional<QString> temp, system, windows, computer, user;
    std::optional<VersionInfo> versionInfo;

    // How often each query was asked.
    int rootQueries = 0;
    int memoryQueries = 0;
    int processorQueries = 0;
    int versionQueries = 0;
    int spaceQueries = 0;
    QStringList askedSpaceOf;
    // Called on every question about one drive's disk (space, label, serial),
    // before it is answered: a test may make it wait, as a stalled mount would.
    std::function<void(const QString &root)> onDriveQuery;

    // Adds a drive with a disk of total and free bytes (512-byte blocks when
    // they divide evenly, else 1-byte blocks).
    void addDrive(const QString &root, int type, std::optional<quint64> total = std::nullopt,
                  quint64 free = 0, std::optional<QString> label = std::nullopt,
                  std::optional<quint32> serial = std::nullopt)
    {
        Drive d;
        d.type = type;
        if (total) {
            const quint64 block = (*total % 512 == 0 && free % 512 == 0) ? 512 : 1;
            d.space = DiskSpace{block, *total / block, free / block};
        }
        d.label = label;
        d.serial = serial;
        roots << root;
        drives.insert(root, d);
    }

    QStringList driveRoots() override { ++rootQueries; return roots; }
    int driveType(const QString &root) override
    {
        return drives.contains(root) ? drives.value(root).type : DriveNoRoot;
    }
    std::optional<DiskSpace> diskSpace(const QString &root) override
    {
        ++spaceQueries;
        askedSpaceOf << root;
        if (onDriveQuery)
            onDriveQuery(root);
        return drives.value(root).space;
    }
    std::optional<MemoryStatus> memoryStatus() override { ++memoryQueries; return memory; }
    int keyboardType() override { return keyboard; }
    int functionKeyCount() override { return functionKeys; }
    ProcessorInfo processorInfo() override { ++processorQueries; return processor; }
    std::optional<QString> tempDirectory() override { return temp; }
    std::optional<QString> systemDirectory() override { return system; }
    std::optional<QString> windowsDirectory() override { return windows; }
    std::optional<QString> computerName() override { return computer; }
    std::optional<QString> userName() override { return user; }
    std::optional<QString> volumeLabel(const QString &root) override
    {
        if (onDriveQuery)
            onDriveQuery(root);
        return drives.value(root).label;
    }
    std::optional<quint32> volumeSerial(const QString &root) override
    {
        if (onDriveQuery)
            onDriveQuery(root);
        return drives.value(root).serial;
    }
    std::optional<VersionInfo> version() override { ++versionQueries; return versionInfo; }
};

// The facts of one workstation that the window and fact tests share (its
// drives are each test's own).
inline void setWorkstationFacts(FakeSystemApi &api)
{
    api.memory = SystemApi::MemoryStatus{37, quint64(17179869184), quint64(10737418240) + 512};
    api.keyboard = 4;
    api.functionKeys = 12;
    api.processor = SystemApi::ProcessorInfo{586, 4, 0xF};
    api.temp = QStringLiteral("/tmp");
    api.system = QStringLiteral("/usr/lib/x86_64-linux-gnu");
    api.windows = QStringLiteral("/etc");
    api.computer = QStringLiteral("workstation");
    api.user = QStringLiteral("alice");
    api.versionInfo = SystemApi::VersionInfo{6, 1, SystemApi::NamedPlatform, QStringLiteral("Linux")};
}

} // namespace qm::test
