#pragma once
// Lossless conversion between the bytes of a file name on disk and QString.
// Valid UTF-8 decodes as usual; every byte that is not part of a valid UTF-8
// sequence becomes a lone surrogate U+DC80..U+DCFF and encodes back to that
// very byte. So a name that is not valid UTF-8 still names the same file
// after a round trip, and two different names never decode alike.
// Every adapter that reads names from the disk or hands paths to the system
// goes through these two functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qm {

QString decodeFileName(QByteArrayView bytes);
// The same into out, replacing its text: a reader of many names decodes the
// ASCII ones into one buffer without allocating.
void decodeFileNameInto(QString &out, const char *bytes, qsizetype size);
QByteArray encodeFileName(const QString &name);

} // namespace qm
