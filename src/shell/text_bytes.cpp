#include "shell/text_bytes.h"

#include <cstring>

namespace qm {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF are not valid).
int validSequence(const unsigned char *s, qsizetype i, qsizetype n, char32_t &cp)
{
    const unsigned char b = s[i];
    int len;
    char32_t min;
    if (b < 0x80) { cp = b; return 1; }
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > n) return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char c = s[i + k];
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Length of the run of ASCII bytes at the start, eight bytes at a time.
qsizetype asciiPrefix(const unsigned char *s, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    return i;
}

bool validFrom(const unsigned char *s, qsizetype i, qsizetype n)
{
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int len = validSequence(s, i, n, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

} // namespace

QString decodeKeepingBytes(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    // Nearly every name is ASCII or valid UTF-8: Qt's own decoders give the
    // same text as the loop below, much faster.
    const qsizetype ascii = asciiPrefix(s, n);
    if (ascii == n)
        return QString::fromLatin1(bytes);
    if (validFrom(s, ascii, n))
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int len = validSequence(s, i, n, cp);
        if (len == 0) {
            out.append(QChar(char16_t(kByteCharacterBase + s[i])));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return out;
}

void decodeKeepingBytesInto(QString &out, const char *bytes, qsizetype size)
{
    if (asciiPrefix(reinterpret_cast<const unsigned char *>(bytes), size) == size) {
        out.resize(0);
        out.append(QLatin1StringView(bytes, size));
        return;
    }
    out = decodeKeepingBytes(QByteArrayView(bytes, size));
}

QByteArray encodeKeepingBytes(QStringView name)
{
    // A path of ASCII alone is its own bytes: Qt's converter does it in bulk.
    const char16_t *u16 = reinterpret_cast<const char16_t *>(name.constData());
    qsizetype k = 0;
    while (k < name.size() && u16[k] < 0x80)
        ++k;
    if (k == name.size())
        return QStringView(name).toLatin1();
    qsizetype s = k;
    while (s < name.size() && !QChar::isSurrogate(u16[s]))
        ++s;
    if (s == name.size())
        return QStringView(name).toUtf8();  // Qt's converter, in bulk
    QByteArray out;
    out.reserve(name.size() * 3);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name.at(i).unicode();
        char32_t cp = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            cp = QChar::surrogateToUcs4(u, name.at(i + 1).unicode());
            ++i;
        } else if (isByteCharacter(u)) {
            out.append(char(u - kByteCharacterBase)); // an undecodable byte, given back
            continue;
        } else if (QChar::isSurrogate(u)) {
            cp = 0xFFFD; // a lone surrogate that no name on disk produced
        }
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}


char16_t shownUnit(QStringView text, qsizetype i)
{
    const char16_t u = text[i].unicode();
    if (!QChar::isSurrogate(u))
        return u;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return u;
    if (QChar::isLowSurrogate(u) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode()))
        return u;
    return 0xFFFD;
}

QString shownText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && shownUnit(text, i) == text[i].unicode())
        ++i;
    if (i == text.size())
        return text;  // shared, not copied
    QString out = text;
    char16_t *data = reinterpret_cast<char16_t *>(out.data());
    for (; i < out.size(); ++i)
        data[i] = shownUnit(text, i);
    return out;
}

} // namespace qm
