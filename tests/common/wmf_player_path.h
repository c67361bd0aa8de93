#pragma once
// The WMF player of the build tree, for picture loaders in tests: it sits
// beside the program at the top of the build tree, not beside the test.

#include <QDir>
#include <QString>

namespace qm::test {

inline QString wmfPlayerPath()
{
    return QDir(qEnvironmentVariable("QM_BINARY_DIR")).filePath(QStringLiteral("quillmark-wmf-player"));
}

} // namespace qm::test
