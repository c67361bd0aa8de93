#include "listing/document_files.h"

#include <QBuffer>

namespace qm {

bool DocumentFiles::writeAtomically(const QString &path, const ContentWriter &write, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer)) {
        if (error)
            *error = QStringLiteral("Cannot save \"%1\": the content could not be written.").arg(path);
        return false;
    }
    buffer.close();
    return writeAtomically(path, bytes, error);
}

} // namespace qm
