#include "platform/file_name_codec.h"

#include "shell/text_bytes.h"

namespace qm {

// The rule lives with the text that keeps bytes, so that a name and the
// document's copy of it encode alike.
QString decodeFileName(QByteArrayView bytes)
{
    return decodeKeepingBytes(bytes);
}

void decodeFileNameInto(QString &out, const char *bytes, qsizetype size)
{
    decodeKeepingBytesInto(out, bytes, size);
}

QByteArray encodeFileName(const QString &name)
{
    return encodeKeepingBytes(name);
}

} // namespace qm
