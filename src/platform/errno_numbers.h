#pragma once
// System error codes (errno) as the error numbers the program reports, and
// the system's own words for them.

#include <QString>

namespace qm {

// 58 for a name taken, 53 for a file not there, 70 for no rights or a
// read-only file system, 52 for a name the system refuses, 76 for a path
// through something that is no directory, 75 for everything else.
int errorNumberForErrno(int code);

// strerror in the locale's encoding.
QString systemErrorText(int code);

} // namespace qm
