#include "platform/posix_save_target.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

SaveTargetKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return SaveTargetKind::Regular;
    if (S_ISDIR(mode))
        return SaveTargetKind::Directory;
    if (S_ISFIFO(mode))
        return SaveTargetKind::Fifo;
    if (S_ISCHR(mode))
        return SaveTargetKind::CharacterDevice;
    if (S_ISBLK(mode))
        return SaveTargetKind::BlockDevice;
    if (S_ISSOCK(mode))
        return SaveTargetKind::Socket;
    return SaveTargetKind::Unreadable;
}

} // namespace

SaveTarget inspectSaveTargetBytes(const QByteArray &path, QByteArray *resolved)
{
    SaveTarget target;
    if (resolved)
        *resolved = path;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            target.kind = SaveTargetKind::Unreadable;
        return target;  // nothing there: a new file
    }
    if (S_ISLNK(st.st_mode)) {
        target.throughLink = true;
        if (::stat(path.constData(), &st) != 0) {
            target.kind = errno == ELOOP ? SaveTargetKind::LinkLoop
                        : errno == ENOENT ? SaveTargetKind::DanglingLink
                                          : SaveTargetKind::Unreadable;
            return target;
        }
        // Written through: the file the chain of links ends at.
        if (char *real = ::realpath(path.constData(), nullptr)) {
            if (resolved)
                *resolved = real;
            std::free(real);
        } else {
            target.kind = SaveTargetKind::Unreadable;
            return target;
        }
    }
    target.kind = kindOf(st.st_mode);
    // The mode bits, not access(): root may write anything, and is still asked.
    if (target.kind == SaveTargetKind::Regular)
        target.readOnly = (st.st_mode & 0222) == 0 || ::access(path.constData(), W_OK) != 0;
    return target;
}

} // namespace qm
