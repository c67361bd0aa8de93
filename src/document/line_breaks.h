#pragma once
// Line breaks as the plain text counts them: every break of the document's
// own text (a paragraph separator, a line separator, a line feed) is CR LF.

#include <QString>
#include <QStringView>

namespace qm {

inline constexpr char16_t kParagraphSeparator = 0x2029;
inline constexpr char16_t kLineSeparator = 0x2028;

// raw with each U+2029, U+2028 or LF as CR LF; breaks is how many it holds
// (for the room it takes), or an estimate.
QString withCrLf(QStringView raw, qsizetype breaks);

} // namespace qm
