#include "platform/mounts.h"

#include "platform/file_name_codec.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace qm {

namespace {

// The kernel writes space, tab, newline and backslash in mountinfo fields as
// three-digit octal escapes (\040 and so on); every other byte stands as is.
QByteArray unescapeField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field.at(i + 1), b = field.at(i + 2), d = field.at(i + 3);
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out.append(char(((a - '0') << 6) | ((b - '0') << 3) | (d - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// Kernel interfaces and bookkeeping file systems: they hold no user files and
// are never drives.
bool isPseudoFileSystem(const QString &type)
{
    static const QSet<QString> pseudo = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),      QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),    QStringLiteral("devpts"),     QStringLiteral("devtmpfs"),
        QStringLiteral("mqueue"),     QStringLiteral("debugfs"),    QStringLiteral("tracefs"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),     QStringLiteral("bpf"),
        QStringLiteral("autofs"),     QStringLiteral("configfs"),   QStringLiteral("fusectl"),
        QStringLiteral("hugetlbfs"),  QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),       QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs"),
        QStringLiteral("fuse.portal"), QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("rootfs"),
        QStringLiteral("devfs"),      QStringLiteral("usbfs"),      QStringLiteral("nfsd"),
    };
    return pseudo.contains(type);
}

bool isUnder(const QString &path, const QString &dir)
{
    return path == dir || path.startsWith(dir + QLatin1Char('/'));
}

// RAM disks (tmpfs, ramfs) are drives where a user keeps files (/tmp, a RAM
// disk mounted under /mnt or /media). The system's own runtime areas under
// /proc, /sys, /dev (/dev/shm included) and /run (/run/user/<uid> included)
// are not: they are the system's scratch space, not storage.
bool isSystemRuntimeArea(const QString &mountPoint)
{
    for (const char *dir : {"/proc", "/sys", "/dev", "/run"}) {
        if (isUnder(mountPoint, QLatin1String(dir)))
            return true;
    }
    return false;
}

// Package and container machinery: a user never stores files there. Snap
// packages and live systems are read-only compressed images on loop devices;
// containers run on overlays under their engines' directories. A disc image
// the user mounted (iso9660 on a loop device) stays: it is a CD-ROM.
bool isPackageImage(const MountInfo &info)
{
    if (info.fsType == QLatin1String("squashfs") || info.fsType == QLatin1String("erofs"))
        return true;
    return info.readOnly && info.device.startsWith(QLatin1String("/dev/loop"))
        && isUnder(info.mountPoint, QStringLiteral("/snap"));
}

bool isContainerMount(const MountInfo &info)
{
    static const QSet<QString> layered = {QStringLiteral("overlay"), QStringLiteral("overlayfs"),
                                          QStringLiteral("aufs"), QStringLiteral("fuse-overlayfs"),
                                          QStringLiteral("fuse.fuse-overlayfs")};
    if (layered.contains(info.fsType))
        return true;
    for (const char *dir : {"/var/lib/docker", "/var/lib/containers", "/var/lib/containerd", "/var/lib/kubelet",
                            "/var/lib/lxc", "/var/lib/lxd", "/var/snap/lxd"}) {
        if (isUnder(info.mountPoint, QLatin1String(dir)))
            return true;
    }
    return false;
}

bool hasOption(const QByteArray &options, const char *option)
{
    return options.split(',').contains(QByteArray(option));
}

} // namespace

namespace detail {

QList<MountInfo> parseMountInfo(const QByteArray &text)
{
    // The last mount on a point hides the earlier ones, whatever they are: a
    // pseudo file system mounted over a disk hides the disk too.
    QMap<QString, MountInfo> lastOnPoint;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mount-point options [optional...] - type source super
        const qsizetype dash = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (fields.size() < 7 || dash < 0 || dash + 2 >= fields.size())
            continue;
        MountInfo info;
        info.mountPoint = decodeFileName(unescapeField(fields.at(4)));
        info.fsType = decodeFileName(unescapeField(fields.at(dash + 1)));
        info.device = decodeFileName(unescapeField(fields.at(dash + 2)));
        info.root = decodeFileName(unescapeField(fields.at(3)));
        info.deviceNumber = QString::fromLatin1(fields.at(2));
        info.readOnly = hasOption(fields.at(5), "ro")
                     || (dash + 3 < fields.size() && hasOption(fields.at(dash + 3).trimmed(), "ro"));
        if (!info.mountPoint.startsWith(QLatin1Char('/')))
            continue;
        lastOnPoint.insert(info.mountPoint, info);
    }
    QList<MountInfo> found;
    for (const MountInfo &info : std::as_const(lastOnPoint)) {
        const bool ramDisk = info.fsType == QLatin1String("tmpfs") || info.fsType == QLatin1String("ramfs");
        if (isPseudoFileSystem(info.fsType) || (ramDisk && isSystemRuntimeArea(info.mountPoint))
            || isPackageImage(info) || isContainerMount(info))
            continue;
        found.append(info);
    }
    // A file system mounted twice (a bind, a second mount of one device) is
    // one drive: its whole mount is kept before a bind of a part, "/" before
    // any other, then the first by path.
    std::stable_sort(found.begin(), found.end(), [](const MountInfo &a, const MountInfo &b) {
        const bool aRoot = a.mountPoint == QLatin1String("/");
        const bool bRoot = b.mountPoint == QLatin1String("/");
        if (aRoot != bRoot)
            return aRoot;
        const bool aWhole = a.root == QLatin1String("/");
        const bool bWhole = b.root == QLatin1String("/");
        if (aWhole != bWhole)
            return aWhole;
        return a.mountPoint < b.mountPoint;
    });
    QSet<QString> shownDevices;
    QList<MountInfo> drives;
    for (const MountInfo &info : std::as_const(found)) {
        if (!info.deviceNumber.isEmpty() && shownDevices.contains(info.deviceNumber))
            continue;
        shownDevices.insert(info.deviceNumber);
        drives.append(info);
    }
    // "/" first, then by path.
    std::stable_sort(drives.begin(), drives.end(), [](const MountInfo &a, const MountInfo &b) {
        const bool aRoot = a.mountPoint == QLatin1String("/");
        const bool bRoot = b.mountPoint == QLatin1String("/");
        if (aRoot != bRoot)
            return aRoot;
        return a.mountPoint < b.mountPoint;
    });
    return drives;
}

bool isNetworkFileSystem(const QString &fsType)
{
    static const QSet<QString> network = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),         QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),        QStringLiteral("ncpfs"),
        QStringLiteral("9p"),        QStringLiteral("ceph"),         QStringLiteral("glusterfs"),
        QStringLiteral("afs"),       QStringLiteral("coda"),         QStringLiteral("lustre"),
        QStringLiteral("davfs"),     QStringLiteral("fuse.sshfs"),   QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.cephfs"), QStringLiteral("sshfs"),      QStringLiteral("virtiofs"),
    };
    return network.contains(fsType);
}

bool mayBeFileMount(const MountInfo &mount)
{
    // The root of a file system is a directory, so only a bind of a part of
    // one can be a file; and only a local disk's is safe to ask.
    return mount.mountPoint != QLatin1String("/") && mount.root != QLatin1String("/")
        && mount.device.startsWith(QLatin1String("/dev/")) && !mount.fsType.startsWith(QLatin1String("fuse"))
        && !isNetworkFileSystem(mount.fsType);
}

QList<MountInfo> dropFileMounts(const QList<MountInfo> &mounts, bool (*isDirectory)(const QString &))
{
    QList<MountInfo> kept;
    for (const MountInfo &m : mounts) {
        if (!mayBeFileMount(m) || isDirectory(m.mountPoint))
            kept.append(m);
    }
    return kept;
}

QList<MountInfo> drivesFromTable(const QByteArray &text, bool (*isDirectory)(const QString &))
{
    QList<MountInfo> drives = dropFileMounts(parseMountInfo(text), isDirectory);
    if (drives.isEmpty() || drives.first().mountPoint != QLatin1String("/"))
        drives.prepend(MountInfo{QStringLiteral("/"), QString(), QString(), QStringLiteral("/")});
    return drives;
}

QString mountPointOf(const QList<MountInfo> &mounts, const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    QString best = QStringLiteral("/");
    for (const MountInfo &m : mounts) {
        const QString &mp = m.mountPoint;
        if (mp == QLatin1String("/"))
            continue;
        if (isUnder(clean, mp) && mp.size() > best.size())
            best = mp;
    }
    return best;
}

} // namespace detail

QList<MountInfo> realMounts()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // A proc file reports size 0; readAll reads it to the end regardless.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return detail::drivesFromTable(text, [](const QString &path) {
        struct stat st {};
        return ::lstat(encodeFileName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    });
}

QString mountPointOf(const QString &path)
{
    return detail::mountPointOf(realMounts(), path);
}

} // namespace qm
