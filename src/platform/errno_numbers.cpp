#include "platform/errno_numbers.h"

#include "shell/error_numbers.h"

#include <cerrno>
#include <cstring>

namespace qm {

int errorNumberForErrno(int code)
{
    switch (code) {
    case EEXIST:
    case ENOTEMPTY:
        return err::FileExists;
    case ENOENT:
        return err::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return err::PermissionDenied;
    case ENAMETOOLONG:
    case EINVAL:
        return err::BadFileName;
    case ENOTDIR:
        return err::PathNotFound;
    default:
        return err::PathFileAccess;
    }
}

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace qm
