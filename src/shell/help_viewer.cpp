#include "shell/help_viewer.h"

#include <QCoreApplication>

namespace qm {

QString helpFilePath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral("Quillmark")
           + QStringLiteral(".html");
}

} // namespace qm
