#pragma once
// Text that keeps bytes which are not UTF-8: the names of files on disk are
// bytes, and a name such as "caf\xe9.txt" must reach the document and a
// plain-text file saved from it as those very bytes.
//
// Valid UTF-8 decodes as usual; every byte that is not part of a valid UTF-8
// sequence becomes a lone low surrogate U+DC80..U+DCFF (the byte plus
// U+DC00) and encodes back to that byte. No valid UTF-8 and no well-formed
// text holds a lone surrogate, so the characters can stand for nothing else,
// unlike a private-use range that real names and documents may hold. Where
// the text leaves for something that cannot hold bytes (the screen, RTF, the
// clipboard) such a character is the replacement character U+FFFD.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qm {

inline constexpr char16_t kByteCharacterBase = 0xDC00;
// A character that stands for one byte that was not UTF-8 (0x80..0xFF).
constexpr bool isByteCharacter(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

QString decodeKeepingBytes(QByteArrayView bytes);
// The same into out, replacing its text: a reader of many names decodes the
// ASCII ones into one buffer without allocating.
void decodeKeepingBytesInto(QString &out, const char *bytes, qsizetype size);
// UTF-8, each byte character given back as its byte; any other lone
// surrogate (which no name on disk produced) becomes U+FFFD.
QByteArray encodeKeepingBytes(QStringView text);

// The unit at i as it is shown: a lone surrogate (a byte character above
// all) is U+FFFD; everything else, pairs included, stays.
char16_t shownUnit(QStringView text, qsizetype i);
// The text as shown and as it goes to RTF and the clipboard.
QString shownText(const QString &text);

} // namespace qm
