#pragma once
// A symbolic link to a character device that a test may harm: as root (who
// could replace /dev/null itself, should the code under test go wrong) a
// null device made for the test at devicePath; otherwise /dev/null, which a
// user cannot replace.

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qm::test {

inline bool linkToACharacterDevice(const QString &devicePath, const QByteArray &link)
{
    QByteArray device = "/dev/null";
    if (::geteuid() == 0) {
        device = QFile::encodeName(devicePath);
        if (::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return false;
    }
    return ::symlink(device.constData(), link.constData()) == 0;
}

} // namespace qm::test
