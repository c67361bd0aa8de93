#pragma once
// A line that Add to List puts into the document for one selected file.

#include <QString>

namespace qm {

// The file name alone, or with the include-path option the directory and
// the name joined by one separator ("/" and "a.txt" give "/a.txt"); shown
// as the file list shows names, control characters escaped.
QString listingLine(const QString &directory, const QString &fileName, bool includePath);

} // namespace qm
