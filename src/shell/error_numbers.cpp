#include "shell/error_numbers.h"

namespace qm::err {

QString description(int number)
{
    switch (number) {
    case Overflow: return QStringLiteral("Overflow");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case BadFileName: return QStringLiteral("Bad file name or number");
    case FileNotFound: return QStringLiteral("File not found");
    case FileExists: return QStringLiteral("File already exists");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccess: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case InvalidPicture: return QStringLiteral("Invalid picture");
    default: return QString();
    }
}

} // namespace qm::err
