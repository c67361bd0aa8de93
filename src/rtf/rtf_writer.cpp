#include "rtf_writer.h"

#include "rtf_reader.h"

#include "shell/text_bytes.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>

#include <map>
#include <vector>

namespace qm {

namespace {

// Text in RTF: the three special characters escaped, tabs and line breaks as
// control words, everything outside printable ASCII as \uN? (N signed 16-bit;
// characters beyond the BMP are already two UTF-16 units).
void appendEscaped(QByteArray &out, QStringView text, bool inTable = false)
{
    bool afterWord = false; // a control word was just written: separate it
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = shownUnit(text, i);  // RTF cannot hold a byte of a name: shown as U+FFFD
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
            continue; // control characters are no text; the reader drops them too
        } else if (c >= 0x20 && c < 0x7F) {
            if (afterWord && (c == u' ' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                              || (c >= u'0' && c <= u'9') || c == u'-'))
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
    if (afterWord)
        out += ' ';
}

QByteArray colorEntry(std::uint32_t rgb)
{
    return "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green"
         + QByteArray::number((rgb >> 8) & 0xFF) + "\\blue" + QByteArray::number(rgb & 0xFF) + ';';
}

} // namespace

bool RtfWriter::write(const RtfDocument &document, QIODevice *device, const QString &defaultFont)
{
    // Tables first: every font and colour the runs use, in order of use.
    QHash<QString, int> fonts;
    QList<QString> fontNames;
    fonts.insert(defaultFont, 0);
    fontNames.append(defaultFont);
    std::map<std::uint32_t, int> colors;
    QList<std::uint32_t> colorList;
    const QList<RtfCharFormat> &formats = document.formats();
    std::vector<bool> seen(size_t(formats.size()), false);
    for (qsizetype run = 0; run < document.runCount(); ++run) {
        const int index = document.runFormat(run);
        if (seen[size_t(index)])
            continue;
        seen[size_t(index)] = true;
        const RtfCharFormat &format = formats.at(index);
        const QString &name = format.fontName.isEmpty() ? defaultFont : format.fontName;
        if (!fonts.contains(name)) {
            fonts.insert(name, int(fontNames.size()));
            fontNames.append(name);
        }
        if (format.color && !colors.count(*format.color)) {
            colors.emplace(*format.color, int(colorList.size()) + 1);
            colorList.append(*format.color);
        }
    }

    // Each format's opening words, written once per run.
    std::vector<QByteArray> openings(size_t(formats.size()));
    for (qsizetype i = 0; i < formats.size(); ++i) {
        if (!seen[size_t(i)])
            continue;
        const RtfCharFormat &f = formats.at(i);
        const QString &name = f.fontName.isEmpty() ? defaultFont : f.fontName;
        QByteArray &open = openings[size_t(i)];
        open = "{\\f" + QByteArray::number(fonts.value(name));
        open += "\\fs" + QByteArray::number(qBound(1, f.halfPoints, RtfReader::MaxHalfPoints));
        if (f.bold)
            open += "\\b";
        if (f.italic)
            open += "\\i";
        if (f.underline)
            open += "\\ul";
        if (f.strikethrough)
            open += "\\strike";
        if (f.color)
            open += "\\cf" + QByteArray::number(colors.at(*f.color));
        open += ' ';
    }

    QByteArray out;
    out.reserve(1 << 16);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fontNames.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // No longer than the reader keeps, and never half a surrogate pair.
        QString name = fontNames[i].left(RtfReader::MaxFontNameLength);
        if (name.size() == RtfReader::MaxFontNameLength && name.back().isHighSurrogate())
            name.chop(1);
        appendEscaped(out, name, true);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (std::uint32_t rgb : colorList)
        out += colorEntry(rgb);
    out += "}\n\\pard\\plain\n";

    // Written in pieces of about a megabyte, however long a paragraph.
    bool ok = true;
    auto flush = [&] {
        if (out.size() > (1 << 20)) {
            ok = ok && device->write(out) == out.size();
            out.clear();
        }
    };
    document.forEachPiece(
        [&](qsizetype paragraph) {
            if (paragraph > 0)
                out += "\\par\n";
            flush();
        },
        [&](QStringView text, int format) {
            out += openings[size_t(format)];
            appendEscaped(out, text);
            out += '}';
            flush();
        });
    if (!ok)
        return false;
    out += "\n}\n";
    return device->write(out) == out.size();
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
