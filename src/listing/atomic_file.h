#pragma once
// Writing a file so that it is either wholly the new content or untouched:
// the bytes go to a new file beside it, which is flushed to disk and then
// renamed over it. A failure removes the new file and leaves the old one.

#include <QByteArray>
#include <QString>

namespace qm {

// path is a name as the program shows it (file_name_codec). On failure
// returns false and, when error is given, says what failed.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace qm
