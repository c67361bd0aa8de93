#pragma once
// Writes the small document model as RTF 1.x: 7-bit bytes only, every
// character beyond ASCII as \uN with a '?' fallback, a font and a colour
// table, one group per run.

#include "rtf_document.h"

#include <QByteArray>

class QIODevice;

namespace qm {

class RtfWriter
{
public:
    // defaultFont names font 0 (the one runs without a font name use).
    static QByteArray write(const RtfDocument &document, const QString &defaultFont = QStringLiteral("Arial"));
    static bool write(const RtfDocument &document, QIODevice *device,
                      const QString &defaultFont = QStringLiteral("Arial"));
};

} // namespace qm
