#pragma once
// The mounted file systems that count as drives, read from the kernel's own
// table of the calling process's mounts.

#include <QList>
#include <QString>

namespace qm {

struct MountInfo
{
    QString mountPoint;
    QString fsType;
    QString device;
};

// The mount points of real file systems: "/" first, then sorted by path, each
// mount point once (the last mount on a point wins, as it hides the others).
QList<MountInfo> realMounts();

// The mount point that holds path: the longest mount point of realMounts()
// that is a prefix, on whole path components, of the absolute, cleaned path.
// "/" when nothing longer matches.
QString mountPointOf(const QString &path);

namespace detail {
// The parsing step of realMounts(), on the text of a mountinfo file.
QList<MountInfo> parseMountInfo(const QByteArray &text);
// The mount point of mounts that holds the absolute path.
QString mountPointOf(const QList<MountInfo> &mounts, const QString &path);
// Network file systems (NFS, SMB, sshfs, 9p, ...).
bool isNetworkFileSystem(const QString &fsType);
// Drops the mounts of single files (as containers bind /etc/hosts): a drive
// is a directory. Network mounts are not asked, so a dead server cannot hang
// the listing.
QList<MountInfo> dropFileMounts(const QList<MountInfo> &mounts, bool (*isDirectory)(const QString &));
} // namespace detail

} // namespace qm
