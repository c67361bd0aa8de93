/*
 * Streams the list as one HTML table through a buffer that goes to the device when a finished row
 * leaves it full. Texts pass through appendText, where a table tells which ASCII stays as it is
 * and two functions escape the rest. These write at a raw pointer and return the new end, so room
 * must be made first.
 */
#include "document/html_writer.h"

#include "document/list_table.h"
#include "document/utf8_output.h"

#include <QIODevice>

#include <cstring>

namespace qm {

namespace {

char *put(char *to, const char *text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(to, text, n);
    return to + n;
}

char *escapeAscii(char *to, char16_t c)
{
    switch (c) {
    case u'&': return put(to, "&amp;");
    case u'<': return put(to, "&lt;");
    case u'>': return put(to, "&gt;");
    case u'"': return put(to, "&quot;");
    // An HTML parser reads a bare carriage return as a line feed, so it goes out as a visible
    // backslash and r.
    case u'\r': return put(to, "\\r");
    // Blanks of HTML's own.
    case u'\t':
    case u'\n':
    case u'\f': *to++ = char(c); return to;
    default: break;
    }
    // No page may hold any other control character.
    if (c < 0x20 || c == 0x7F)
        return utf8::byteEscape(to, c);
    *to++ = char(c);
    return to;
}

// The ASCII a page holds as it is.
struct PlainAscii
{
    bool plain[128] = {};
    constexpr PlainAscii()
    {
        for (int c = 0x20; c < 0x7F; ++c)
            plain[c] = c != '&' && c != '<' && c != '>' && c != '"';
        plain[int('\t')] = plain[int('\n')] = plain[int('\f')] = true;
    }
};
constexpr PlainAscii kPlainAscii;

bool isNoncharacter(char32_t c)
{
    // The second test finds the last two code points of every plane: 0x1FFFF & 0xFFFE is 0xFFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

char *escapeOther(char *to, char32_t c)
{
    if (c >= 0x80 && c <= 0x9F) {
        to = put(to, "\\u00");
        return utf8::hexByte(to, unsigned(c));
    }
    // Null tells the caller that c has no escape here.
    if (!isNoncharacter(c))
        return nullptr;
    if (c < 0x10000) {
        to = put(to, "\\u");
        to = utf8::hexByte(to, unsigned(c >> 8));
        return utf8::hexByte(to, unsigned(c));
    }
    // Eight digits in all: U+1FFFF gives 00, then the bytes 01, FF and FF.
    to = put(to, "\\U00");
    to = utf8::hexByte(to, unsigned(c >> 16));
    to = utf8::hexByte(to, unsigned(c >> 8));
    return utf8::hexByte(to, unsigned(c));
}

} // namespace

void HtmlWriter::appendText(QByteArray &out, QStringView text)
{
    // Room for the longest outcome is made first and the unused end cut off after; out must not
    // change in between, since to points into it.
    char *to = utf8::grow(out, text.size() * utf8::kMostBytesPerUnit);
    const auto plain = [](char16_t c) { return kPlainAscii.plain[c]; };
    utf8::shrinkTo(out, utf8::append(to, text, plain, escapeAscii, escapeOther));
}

bool HtmlWriter::write(const DocumentContent &content, QIODevice &device) const
{
    QByteArray out;
    out.reserve(kWriteChunkBytes + (64 << 10));
    out += "<!DOCTYPE html>\n<html lang=\"";
    appendText(out, m_page.language.isEmpty() ? QStringLiteral("en") : m_page.language);
    out += "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendText(out, m_page.title);
    out += "</title>\n</head>\n<body>\n<table>\n";
    if (!m_page.caption.isEmpty()) {
        out += "<caption>";
        appendText(out, m_page.caption);
        out += "</caption>\n";
    }
    bool inBody = false;
    const bool walked = forEachListRow(content, [&](qsizetype row, std::span<const QStringView> fields) {
        const bool heading = row == 0 && m_page.headingRow;
        if (heading) {
            out += "<thead>\n";
        } else if (!inBody) {
            // Opened at the first row that is no heading, so a list of a heading alone gets no
            // empty body.
            out += "<tbody>\n";
            inBody = true;
        }
        out += "<tr>";
        for (const QStringView field : fields) {
            out += heading ? "<th>" : "<td>";
            appendText(out, field);
            out += heading ? "</th>" : "</td>";
        }
        out += "</tr>\n";
        if (heading)
            out += "</thead>\n";
        return writeWhenFull(out, device);
    });
    if (!walked)
        return false;
    // A table without rows has no body either.
    if (inBody)
        out += "</tbody>\n";
    out += "</table>\n</body>\n</html>\n";
    // What is left since the last full chunk; a short write counts as a failure.
    return device.write(out) == out.size();
}

} // namespace qm
