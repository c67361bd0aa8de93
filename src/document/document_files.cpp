#include "document/document_files.h"

#include "shell/error_numbers.h"

#include <QBuffer>

namespace qm {

Result<void> DocumentFiles::writeAtomically(const QString &path, const ContentWriter &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer)) {
        return Failure{err::PathFileAccess, 0,
                       QStringLiteral("Cannot save \"%1\": the content could not be written.").arg(path)};
    }
    buffer.close();
    return writeAtomically(path, bytes);
}

} // namespace qm
