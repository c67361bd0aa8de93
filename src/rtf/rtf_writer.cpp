#include "rtf_writer.h"

#include "rtf_reader.h"

#include "shell/text_bytes.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>

#include <vector>

namespace qm {

namespace {

// One unit as RTF; afterWord tells whether a control word was just written.
inline void putUnit(QByteArray &out, char16_t c, bool inTable, bool &afterWord)
{
    if (c == u'\\' || c == u'{' || c == u'}') {
        out += '\\';
        out += char(c);
        afterWord = false;
    } else if (inTable && c == u';') {
        out += "\\'3b"; // a raw ';' would end the font name
        afterWord = false;
    } else if (c == u'\t' && !inTable) {
        out += "\\tab";
        afterWord = true;
    } else if (c == 0x2028 && !inTable) {
        out += "\\line";
        afterWord = true;
    } else if (c < 0x20 && c != u'\t') {
        return; // control characters are no text; the reader drops them too
    } else if (c >= 0x20 && c < 0x7F) {
        // A control word just written is ended by a blank where the
        // character could go on with it.
        if (afterWord
            && (c == u' ' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                || c == u'-'))
            out += ' ';
        out += char(c);
        afterWord = false;
    } else {
        out += "\\u";
        out += QByteArray::number(int(static_cast<short>(c)));
        out += '?';
        afterWord = false;
    }
}

} // namespace

void RtfEscaper::append(QByteArray &out, QStringView text)
{
    if (text.isEmpty())
        return;
    // The state in locals while the loop runs: out could be anything.
    bool afterWord = m_afterWord;
    const bool inTable = m_inTable;
    qsizetype i = 0;
    if (m_heldHigh) {
        if (QChar::isLowSurrogate(text[0].unicode())) {
            putUnit(out, m_heldHigh, inTable, afterWord);
            putUnit(out, text[0].unicode(), inTable, afterWord);
            i = 1;
        } else {
            putUnit(out, 0xFFFD, inTable, afterWord);
        }
        m_heldHigh = 0;
    }
    const qsizetype n = text.size();
    const char16_t *u = text.utf16();
    for (; i < n; ++i) {
        const char16_t c = u[i];
        if (!QChar::isSurrogate(c)) {
            putUnit(out, c, inTable, afterWord);
        } else if (i + 1 == n && QChar::isHighSurrogate(c)) {
            m_heldHigh = c; // the next piece may hold its other half
        } else {
            putUnit(out, shownUnit(text, i), inTable, afterWord); // a byte of a name: U+FFFD
        }
    }
    m_afterWord = afterWord;
}

void RtfEscaper::close(QByteArray &out)
{
    if (m_heldHigh)
        putUnit(out, 0xFFFD, m_inTable, m_afterWord);
    m_heldHigh = 0;
    if (m_afterWord)
        out += ' ';
    m_afterWord = false;
}

namespace {

QByteArray colorEntry(std::uint32_t rgb)
{
    return "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green"
         + QByteArray::number((rgb >> 8) & 0xFF) + "\\blue" + QByteArray::number(rgb & 0xFF) + ';';
}

} // namespace

RtfStreamWriter::RtfStreamWriter(QIODevice *device, const QString &defaultFont)
    : m_device(device), m_defaultFont(defaultFont)
{}

int RtfStreamWriter::addFormat(const RtfCharFormat &format)
{
    if (const auto it = m_formatIndex.constFind(format); it != m_formatIndex.constEnd())
        return *it;
    const int index = int(m_formats.size());
    m_formats.append(format);
    m_formatIndex.insert(format, index);
    return index;
}

void RtfStreamWriter::begin()
{
    // Tables first: every font and colour the formats use, in order of use.
    m_fonts.insert(m_defaultFont, 0);
    QList<QString> fontNames{m_defaultFont};
    QList<std::uint32_t> colorList;
    for (const RtfCharFormat &format : std::as_const(m_formats)) {
        const QString &name = format.fontName.isEmpty() ? m_defaultFont : format.fontName;
        if (!m_fonts.contains(name)) {
            m_fonts.insert(name, int(fontNames.size()));
            fontNames.append(name);
        }
        if (format.color && !m_colors.contains(*format.color)) {
            m_colors.insert(*format.color, int(colorList.size()) + 1);
            colorList.append(*format.color);
        }
    }
    for (qsizetype i = 0; i < m_formats.size(); ++i)
        m_openings.push_back(opening(m_formats.at(i)));

    m_out.reserve(1 << 16);
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fontNames.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // No longer than the reader keeps, and never half a surrogate pair.
        QString name = fontNames[i].left(RtfReader::MaxFontNameLength);
        if (name.size() == RtfReader::MaxFontNameLength && name.back().isHighSurrogate())
            name.chop(1);
        RtfEscaper escaper(true);
        escaper.append(m_out, name);
        escaper.close(m_out);
        m_out += ";}";
    }
    m_out += "}\n{\\colortbl;";
    for (std::uint32_t rgb : std::as_const(colorList))
        m_out += colorEntry(rgb);
    m_out += "}\n\\pard\\plain\n";
}

QByteArray RtfStreamWriter::opening(const RtfCharFormat &f) const
{
    // A font or colour the tables lack (a format given only after begin())
    // falls back to the default font and the automatic colour.
    QByteArray open = "{\\f" + QByteArray::number(m_fonts.value(f.fontName.isEmpty() ? m_defaultFont : f.fontName));
    open += "\\fs" + QByteArray::number(qBound(1, f.halfPoints, RtfReader::MaxHalfPoints));
    if (f.bold)
        open += "\\b";
    if (f.italic)
        open += "\\i";
    if (f.underline)
        open += "\\ul";
    if (f.strikethrough)
        open += "\\strike";
    if (f.color && m_colors.contains(*f.color))
        open += "\\cf" + QByteArray::number(m_colors.value(*f.color));
    open += ' ';
    return open;
}

void RtfStreamWriter::flush()
{
    // Written in pieces of about a megabyte, however long a paragraph.
    if (m_out.size() > (1 << 20)) {
        m_ok = m_ok && m_device->write(m_out) == m_out.size();
        m_out.clear();
    }
}

void RtfStreamWriter::closeRun()
{
    if (m_runFormat < 0)
        return;
    m_escaper.close(m_out);
    m_out += '}';
    m_runFormat = -1;
}

void RtfStreamWriter::paragraph()
{
    closeRun();
    m_out += "\\par\n";
    flush();
}

void RtfStreamWriter::text(QStringView text, int format)
{
    if (format != m_runFormat) {
        closeRun();
        while (m_openings.size() <= size_t(format) && m_openings.size() < size_t(m_formats.size()))
            m_openings.push_back(opening(m_formats.at(qsizetype(m_openings.size()))));
        m_out += m_openings.at(size_t(format));
        m_runFormat = format;
    }
    m_escaper.append(m_out, text);
    flush();
}

bool RtfStreamWriter::finish()
{
    closeRun();
    if (!m_ok)
        return false;
    m_out += "\n}\n";
    const bool written = m_device->write(m_out) == m_out.size();
    m_out.clear();
    return written;
}

bool RtfWriter::write(const RtfDocument &document, QIODevice *device, const QString &defaultFont)
{
    RtfStreamWriter writer(device, defaultFont);
    // Every format the runs use, in order of use.
    std::vector<int> index(size_t(document.formats().size()), -1);
    for (qsizetype run = 0; run < document.runCount(); ++run) {
        int &to = index[size_t(document.runFormat(run))];
        if (to < 0)
            to = writer.addFormat(document.formats().at(document.runFormat(run)));
    }
    writer.begin();
    document.forEachPiece(
        [&](qsizetype paragraph) {
            if (paragraph > 0)
                writer.paragraph();
        },
        [&](QStringView text, int format) { writer.text(text, index[size_t(format)]); });
    return writer.finish();
}

QByteArray RtfWriter::write(const RtfDocument &document, const QString &defaultFont)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(document, &buffer, defaultFont);
    return bytes;
}

} // namespace qm
