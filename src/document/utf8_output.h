#pragma once
// UTF-8 for the files that must be valid UTF-8 from end to end (CSV, HTML),
// written straight into the writer's buffer.
//
// A byte of a name that is not UTF-8 (shell/text_bytes.h) cannot be such a
// file's own byte without making the file invalid, and U+FFFD would lose
// it: it is written as the escape the list already uses for what it cannot
// show, \x and two hex digits ("caf\xe9.txt"), so that the byte can be read
// back and nothing else in the file changes. Any other lone surrogate (no
// name on disk makes one) is U+FFFD.

#include "shell/text_bytes.h"

#include <QByteArray>
#include <QStringView>

#include <algorithm>

namespace qm::utf8 {

// The most bytes one UTF-16 unit may become (an escape or an entity).
inline constexpr qsizetype kMostBytesPerUnit = 10;

inline char *hexByte(char *to, unsigned value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    *to++ = kDigits[(value >> 4) & 0xF];
    *to++ = kDigits[value & 0xF];
    return to;
}

inline char *byteEscape(char *to, unsigned byte)
{
    *to++ = '\\';
    *to++ = 'x';
    return hexByte(to, byte);
}

inline char *encode(char *to, char32_t c)
{
    if (c < 0x80) {
        *to++ = char(c);
    } else if (c < 0x800) {
        *to++ = char(0xC0 | (c >> 6));
        *to++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *to++ = char(0xE0 | (c >> 12));
        *to++ = char(0x80 | ((c >> 6) & 0x3F));
        *to++ = char(0x80 | (c & 0x3F));
    } else {
        *to++ = char(0xF0 | (c >> 18));
        *to++ = char(0x80 | ((c >> 12) & 0x3F));
        *to++ = char(0x80 | ((c >> 6) & 0x3F));
        *to++ = char(0x80 | (c & 0x3F));
    }
    return to;
}

// Writes text at to and returns the new end; to must have room for
// kMostBytesPerUnit bytes a unit. An ASCII unit that plain(c) lets through
// is written as it is, in a tight loop (nearly every unit of a list);
// ascii(to, c) writes any other ASCII unit as the format needs it and
// returns the new end; other(to, c) may write a character beyond ASCII in
// a form of its own and returns the new end, or nullptr to have it written
// as UTF-8.
template <typename Plain, typename Ascii, typename Other>
char *append(char *to, QStringView text, Plain plain, Ascii ascii, Other other)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        while (p < end && *p < 0x80 && plain(*p))
            *to++ = char(*p++);
        if (p == end)
            break;
        const char16_t u = *p++;
        if (u < 0x80) {
            to = ascii(to, u);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            c = QChar::surrogateToUcs4(u, *p++);
        } else if (isByteCharacter(u)) {
            to = byteEscape(to, u - kByteCharacterBase);
            continue;
        } else if (QChar::isSurrogate(u)) {
            c = QChar::ReplacementCharacter;
        }
        if (char *own = other(to, c))
            to = own;
        else
            to = encode(to, c);
    }
    return to;
}

// Makes room for n more bytes at the end of out and returns where they
// begin; out's size takes them in. shrinkTo gives back what was not used.
inline char *grow(QByteArray &out, qsizetype n)
{
    const qsizetype at = out.size();
    if (out.capacity() < at + n)
        out.reserve(std::max(2 * out.capacity(), at + n));
    out.resize(at + n);
    return out.data() + at;
}

inline void shrinkTo(QByteArray &out, const char *end)
{
    out.resize(end - out.constData());
}

} // namespace qm::utf8
