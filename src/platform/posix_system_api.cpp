#include "platform/posix_system_api.h"

#include "platform/file_name_codec.h"
#include "platform/mounts.h"
#include "platform/posix_user_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace qm {

namespace {

std::optional<MountInfo> mountAt(const QString &root)
{
    for (const MountInfo &m : realMounts()) {
        if (m.mountPoint == root)
            return m;
    }
    return std::nullopt;
}

// The canonical path of a block device file, or nothing when path names no
// block device (tmpfs, network shares and overlays have none).
std::optional<QByteArray> blockDevicePath(const QString &path, dev_t *rdev = nullptr)
{
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    char *resolved = ::realpath(encodeFileName(path).constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QByteArray canonical(resolved);
    ::free(resolved);
    struct stat st {};
    if (::stat(canonical.constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return std::nullopt;
    if (rdev)
        *rdev = st.st_rdev;
    return canonical;
}

bool readsOne(const QByteArray &path)
{
    QFile file(decodeFileName(path));
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

// The kernel marks removable media on the disk, not on its partitions; so a
// partition asks its parent disk too.
bool isRemovableDevice(const QString &device)
{
    dev_t rdev = 0;
    if (!blockDevicePath(device, &rdev))
        return false;
    const QByteArray link = "/sys/dev/block/" + QByteArray::number(major(rdev)) + ':' + QByteArray::number(minor(rdev));
    char *resolved = ::realpath(link.constData(), nullptr);
    if (!resolved)
        return false;
    const QByteArray sysPath(resolved);
    ::free(resolved);
    if (readsOne(sysPath + "/removable"))
        return true;
    return QFile::exists(decodeFileName(sysPath + "/partition")) && readsOne(sysPath + "/../removable");
}

// The name of the /dev/disk/<folder> link that leads to the mount's block
// device: nothing when the mount has no block device or the system keeps no
// such links at all (no device manager running); an empty name when the
// links are kept but none leads to this device.
std::optional<QString> diskLinkName(const QString &root, const char *folder)
{
    const auto mount = mountAt(root);
    if (!mount)
        return std::nullopt;
    const auto device = blockDevicePath(mount->device);
    if (!device)
        return std::nullopt;
    struct stat st {};
    if (::stat("/dev/disk", &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const QByteArray dirPath = QByteArray("/dev/disk/") + folder;
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return QString();
    QString found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        char *target = ::realpath((dirPath + '/' + name).constData(), nullptr);
        if (!target)
            continue;
        const bool match = *device == QByteArray(target);
        ::free(target);
        if (match) {
            found = detail::unescapeUdevName(name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

namespace detail {

int driveTypeOfFileSystem(const QString &fsType, bool removableDevice)
{
    if (fsType == QLatin1String("tmpfs") || fsType == QLatin1String("ramfs"))
        return SystemApi::DriveRamDisk;
    if (isNetworkFileSystem(fsType))
        return SystemApi::DriveRemote;
    if (fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf"))
        return SystemApi::DriveCdRom;
    return removableDevice ? SystemApi::DriveRemovable : SystemApi::DriveFixed;
}

std::optional<SystemApi::MemoryStatus> parseMemInfo(const QByteArray &text)
{
    // Values are in kB (that is, KiB); -1 marks a line that is missing.
    qint64 total = -1, available = -1, freeMem = -1, buffers = -1, cached = -1;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon);
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.endsWith(" kB"))
            value.chop(3);
        bool ok = false;
        const qint64 v = value.trimmed().toLongLong(&ok);
        if (!ok || v < 0)
            continue;
        if (key == "MemTotal") total = v;
        else if (key == "MemAvailable") available = v;
        else if (key == "MemFree") freeMem = v;
        else if (key == "Buffers") buffers = v;
        else if (key == "Cached") cached = v;
    }
    if (total <= 0)
        return std::nullopt;
    if (available < 0) {
        // Kernels before 3.14 do not estimate it; free plus caches comes closest.
        if (freeMem < 0)
            return std::nullopt;
        available = freeMem + qMax<qint64>(buffers, 0) + qMax<qint64>(cached, 0);
    }
    available = qMin(available, total);
    SystemApi::MemoryStatus status;
    status.totalBytes = quint64(total) * 1024;
    status.availableBytes = quint64(available) * 1024;
    status.loadPercent = int(std::lround(100.0 - double(available) * 100.0 / double(total)));
    return status;
}

std::optional<quint32> serialFromUuid(const QString &uuid)
{
    QString hex = uuid;
    hex.remove(QLatin1Char('-'));
    for (const QChar c : hex) {
        if (!isxdigit(c.unicode()) || c.unicode() > 0x7f)
            return std::nullopt;
    }
    bool ok = false;
    quint32 serial = 0;
    if (hex.size() == 8) // FAT and exFAT: the serial itself, "ABCD-1234"
        serial = hex.toUInt(&ok, 16);
    else if (hex.size() == 16) // NTFS: a 64-bit serial, of which the low half is the 32-bit one
        serial = hex.right(8).toUInt(&ok, 16);
    else if (hex.size() >= 32) // a 128-bit UUID: its first 32 bits
        serial = hex.left(8).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return serial;
}

bool parseKernelRelease(const QByteArray &release, int &major, int &minor)
{
    // "6.1.0-18-amd64": the digits before the first and second dot.
    qsizetype i = 0;
    auto number = [&](int &out) {
        const qsizetype start = i;
        qint64 v = 0;
        while (i < release.size() && release.at(i) >= '0' && release.at(i) <= '9' && v < 1000000)
            v = v * 10 + (release.at(i++) - '0');
        out = int(v);
        return i > start;
    };
    if (!number(major))
        return false;
    minor = 0;
    if (i < release.size() && release.at(i) == '.') {
        ++i;
        number(minor);
    }
    return true;
}

QString unescapeUdevName(const QByteArray &name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == '\\' && i + 3 < name.size() && name.at(i + 1) == 'x') {
            bool ok = false;
            const int byte = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 3;
                continue;
            }
        }
        out.append(name.at(i));
    }
    return decodeFileName(out);
}

} // namespace detail

QStringList PosixSystemApi::driveRoots()
{
    QStringList roots;
    for (const MountInfo &m : realMounts())
        roots << m.mountPoint;
    return roots;
}

int PosixSystemApi::driveType(const QString &root)
{
    const auto mount = mountAt(root);
    if (!mount)
        return DriveNoRoot;
    const int byFileSystem = detail::driveTypeOfFileSystem(mount->fsType, false);
    if (byFileSystem != DriveFixed)
        return byFileSystem;
    return detail::driveTypeOfFileSystem(mount->fsType, isRemovableDevice(mount->device));
}

std::optional<SystemApi::DiskSpace> PosixSystemApi::diskSpace(const QString &root)
{
    struct statvfs st {};
    if (::statvfs(encodeFileName(root).constData(), &st) != 0)
        return std::nullopt;
    DiskSpace space;
    space.bytesPerBlock = st.f_frsize ? st.f_frsize : st.f_bsize;
    space.totalBlocks = st.f_blocks;
    space.freeBlocks = st.f_bavail;
    return space;
}

std::optional<SystemApi::MemoryStatus> PosixSystemApi::memoryStatus()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return detail::parseMemInfo(file.readAll());
}

// The system reports no keyboard model to a program; every PC keyboard of
// today is the enhanced one with twelve function keys.
int PosixSystemApi::keyboardType() { return 4; }
int PosixSystemApi::functionKeyCount() { return 12; }

SystemApi::ProcessorInfo PosixSystemApi::processorInfo()
{
    ProcessorInfo info;
#if defined(__i386__) || defined(__x86_64__)
    info.processorType = 586; // every processor of the x86 family reports as Pentium-class
#endif
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    info.processorCount = online > 0 ? int(online) : 1;
    // The set grows until it holds every processor the kernel knows.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t *set = CPU_ALLOC(cpus);
        if (!set)
            break;
        const size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        if (::sched_getaffinity(0, size, set) == 0) {
            for (int cpu = 0; cpu < 64 && cpu < cpus; ++cpu) {
                if (CPU_ISSET_S(cpu, size, set))
                    info.activeMask |= quint64(1) << cpu;
            }
            CPU_FREE(set);
            break;
        }
        const bool tooSmall = errno == EINVAL;
        CPU_FREE(set);
        if (!tooSmall)
            break;
    }
    return info;
}

std::optional<QString> PosixSystemApi::tempDirectory()
{
    // As QDir::tempPath() decides it, but with the name decoded losslessly.
    const QByteArray fromEnvironment = qgetenv("TMPDIR");
    if (fromEnvironment.isEmpty())
        return QDir::tempPath();
    return QDir::cleanPath(decodeFileName(fromEnvironment));
}

// The nearest facts to the two system directories: the system's configuration
// lives in /etc, and its shared libraries in the directory of the C library.
std::optional<QString> PosixSystemApi::windowsDirectory()
{
    return QStringLiteral("/etc");
}

std::optional<QString> PosixSystemApi::systemDirectory()
{
    Dl_info where {};
    if (::dladdr(reinterpret_cast<void *>(&::getpid), &where) && where.dli_fname && where.dli_fname[0] == '/') {
        if (char *resolved = ::realpath(where.dli_fname, nullptr)) {
            const QString dir = QFileInfo(decodeFileName(QByteArray(resolved))).path();
            ::free(resolved);
            return dir;
        }
    }
    for (const char *candidate : {"/usr/lib", "/lib"}) {
        if (QFileInfo(QLatin1String(candidate)).isDir())
            return QString::fromLatin1(candidate);
    }
    return std::nullopt;
}

std::optional<QString> PosixSystemApi::computerName()
{
    long max = ::sysconf(_SC_HOST_NAME_MAX);
    if (max <= 0)
        max = 255;
    std::vector<char> buffer(size_t(max) + 1, '\0');
    if (::gethostname(buffer.data(), buffer.size()) != 0)
        return std::nullopt;
    buffer.back() = '\0';
    return decodeFileName(QByteArray(buffer.data()));
}

std::optional<QString> PosixSystemApi::userName()
{
    return effectiveUserName();
}

std::optional<QString> PosixSystemApi::volumeLabel(const QString &root)
{
    return diskLinkName(root, "by-label");
}

std::optional<quint32> PosixSystemApi::volumeSerial(const QString &root)
{
    const auto uuid = diskLinkName(root, "by-uuid");
    if (!uuid || uuid->isEmpty())
        return std::nullopt;
    return detail::serialFromUuid(*uuid);
}

std::optional<SystemApi::VersionInfo> PosixSystemApi::version()
{
    utsname names {};
    if (::uname(&names) != 0)
        return std::nullopt;
    VersionInfo info;
    if (!detail::parseKernelRelease(QByteArray(names.release), info.major, info.minor))
        return std::nullopt;
    info.platformId = NamedPlatform;
    info.platformName = QString::fromUtf8(names.sysname);
    return info;
}

} // namespace qm
