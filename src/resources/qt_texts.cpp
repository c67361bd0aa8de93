/*
 * Builds a resource path from a catalogue name and checks that it exists.
 */
#include "resources/qt_texts.h"

#include <QFile>

namespace qm {

QString qtTextsFile(const QString &catalogue)
{
    // Without this, an empty name would probe ":/qt_texts/.qm".
    if (catalogue.isEmpty())
        return {};
    const QString name = QStringLiteral(":/qt_texts/%1.qm").arg(catalogue);
    return QFile::exists(name) ? name : QString();
}

} // namespace qm
