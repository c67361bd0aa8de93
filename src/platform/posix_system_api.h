#pragma once
// SystemApi answered from the running system: mounts, statvfs, /proc/meminfo,
// the processor affinity, uname, the passwd entry and the /dev/disk links.

#include "platform/mounts.h"
#include "sysinfo/system_api.h"

#include <QHash>

#include <functional>

namespace qm {

class PosixSystemApi : public SystemApi
{
public:
    // Where the drives come from: the mount table, or a test's stand-in.
    using MountSource = std::function<QList<MountInfo>()>;
    explicit PosixSystemApi(MountSource mounts = realMounts);

    // Reads the mount table, and keeps what it said for the questions about
    // single drives that follow (one read per opening of a window, however
    // many drives there are).
    QStringList driveRoots() override;
    int driveType(const QString &root) override;
    std::optional<DiskSpace> diskSpace(const QString &root) override;
    std::optional<MemoryStatus> memoryStatus() override;
    int keyboardType() override;
    int functionKeyCount() override;
    ProcessorInfo processorInfo() override;
    std::optional<QString> tempDirectory() override;
    std::optional<QString> systemDirectory() override;
    std::optional<QString> windowsDirectory() override;
    std::optional<QString> computerName() override;
    std::optional<QString> userName() override;
    std::optional<QString> volumeLabel(const QString &root) override;
    std::optional<quint32> volumeSerial(const QString &root) override;
    std::optional<VersionInfo> version() override;

private:
    std::optional<MountInfo> mountAt(const QString &root);

    MountSource m_source;
    QHash<QString, MountInfo> m_mounts;
    bool m_haveMounts = false;
};

namespace detail {
// The drive type code of a mounted file system; removable tells whether its
// block device is removable (asked only for types that need it).
int driveTypeOfFileSystem(const QString &fsType, bool removableDevice);
// The memory status from the text of /proc/meminfo.
std::optional<SystemApi::MemoryStatus> parseMemInfo(const QByteArray &text);
// The 32-bit serial of a file system's UUID as /dev/disk/by-uuid names it.
std::optional<quint32> serialFromUuid(const QString &uuid);
// The major and minor number at the start of a kernel release text.
bool parseKernelRelease(const QByteArray &release, int &major, int &minor);
// A /dev/disk link name with udev's \xNN escapes undone.
QString unescapeUdevName(const QByteArray &name);
} // namespace detail

} // namespace qm
