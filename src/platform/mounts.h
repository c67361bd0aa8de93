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
    QString root; // the part of the source file system mounted here, "/" for all of it
    QString deviceNumber; // "major:minor" of the file system; binds of one share it
    bool readOnly = false;
};

// The mount points of the file systems a user would call drives: "/" first,
// then sorted by path, each mount point once (the last mount on a point wins,
// as it hides the others) and each file system once (its whole mount before a
// bind of a part, then the first by path). Left out: kernel interfaces, the
// system's runtime areas, read-only package images on loop devices,
// overlays and the mounts of containers.
// Taken from the mount table alone: a stalled file system (a FUSE daemon that
// stopped, a dead server) must not hang the listing, so no mount is asked.
// "/" is always there, also when the table cannot be read.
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
// True for the only mounts that can be single files (as containers bind
// /etc/hosts): a part of a local disk's file system bound elsewhere. FUSE and
// network file systems are never in question, so they are never asked.
bool mayBeFileMount(const MountInfo &mount);
// Drops the mounts of single files: a drive is a directory. isDirectory is
// asked only about mounts for which mayBeFileMount holds.
QList<MountInfo> dropFileMounts(const QList<MountInfo> &mounts, bool (*isDirectory)(const QString &));
// realMounts() on the text of a mount table (empty when it cannot be read).
QList<MountInfo> drivesFromTable(const QByteArray &text, bool (*isDirectory)(const QString &));
} // namespace detail

} // namespace qm
