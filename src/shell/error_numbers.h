#pragma once
// The error numbers the program reports, with their descriptions. Failures
// of the platform are mapped to these by the adapters; messages show them.

#include <QString>

namespace qm::err {

constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int FileExists = 58;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPicture = 481;

// "Overflow", "Type mismatch", "File already exists", ...; empty for a
// number not in the list.
QString description(int number);

} // namespace qm::err
