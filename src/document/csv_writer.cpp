#include "document/csv_writer.h"

#include "document/list_table.h"
#include "document/utf8_output.h"

#include <QIODevice>

namespace qm {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000;
}

// A sign, digits and at most one decimal mark between them: a number the
// spreadsheet may read as one, and no formula.
bool isSignedNumber(QStringView field)
{
    bool digits = false;
    bool mark = false;
    for (qsizetype i = 1; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if ((c == u'.' || c == u',') && digits && !mark && i + 1 < field.size()) {
            mark = true;
        } else {
            return false;
        }
    }
    return digits;
}

bool looksLikeFormula(QStringView field)
{
    if (field.isEmpty())
        return false;
    switch (field.front().unicode()) {
    case u'=':
    case u'@': return true;
    case u'+':
    case u'-': return field.size() > 1 && !isSignedNumber(field);
    default: return false;
    }
}

bool needsQuotes(QStringView field, bool alone)
{
    if (field.isEmpty())
        return alone;
    if (isBlank(field.front().unicode()) || isBlank(field.back().unicode()))
        return true;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        // Letters, digits, '.', '/' and everything beyond ASCII: one test.
        if (u > u',')
            continue;
        if (u == u',' || u == u'"' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

} // namespace

void CsvWriter::appendField(QByteArray &out, QStringView field, bool alone)
{
    const bool formula = looksLikeFormula(field);
    const bool quoted = needsQuotes(field, alone);
    char *to = utf8::grow(out, 3 + field.size() * utf8::kMostBytesPerUnit);
    if (quoted)
        *to++ = '"';
    if (formula)
        *to++ = '\'';
    const auto asUtf8 = [](char *, char32_t) -> char * { return nullptr; };
    if (quoted) {
        // Only a quote is written otherwise: doubled.
        const auto doubled = [](char *at, char16_t c) {
            *at++ = '"';
            *at++ = char(c);
            return at;
        };
        to = utf8::append(
            to, field, [](char16_t c) { return c != u'"'; }, doubled, asUtf8);
    } else {
        to = utf8::append(
            to, field, [](char16_t) { return true; }, [](char *at, char16_t) { return at; }, asUtf8);
    }
    if (quoted)
        *to++ = '"';
    utf8::shrinkTo(out, to);
}

bool CsvWriter::write(const DocumentContent &content, QIODevice &device) const
{
    QByteArray out;
    out.reserve(kWriteChunkBytes + (64 << 10));
    if (m_options.byteOrderMark)
        out += "\xEF\xBB\xBF";
    const bool walked = forEachListRow(content, [&](qsizetype, std::span<const QStringView> fields) {
        const bool alone = fields.size() == 1;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            appendField(out, fields[i], alone);
        }
        out += "\r\n";
        return writeWhenFull(out, device);
    });
    return walked && device.write(out) == out.size();
}

} // namespace qm
