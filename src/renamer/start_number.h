#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

// Reads a start number as a 16-bit signed whole number: optional blanks, an
// optional sign, decimal digits, optional blanks. On failure returns nullopt
// and sets *errorNumber to 13 (not a whole number) or 6 (out of range).
std::optional<qint16> convertStartNumber(const QString &text, int *errorNumber = nullptr);

} // namespace qm
