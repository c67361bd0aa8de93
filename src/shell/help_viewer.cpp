#include "shell/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qm {

QString helpFilePathFor(const QString &programDirectory)
{
    const QString name = QStringLiteral("Quillmark") + QStringLiteral(".html");
    const QString beside = programDirectory + QLatin1Char('/') + name;
    // An installed program lives in <prefix>/bin, its help in
    // <prefix>/share/quillmark; the build tree keeps the help beside it.
    const QString installed =
        QDir::cleanPath(programDirectory + QStringLiteral("/../share/quillmark/") + name);
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
        return installed;
    return beside;
}

QString helpFilePath()
{
    return helpFilePathFor(QCoreApplication::applicationDirPath());
}

} // namespace qm
