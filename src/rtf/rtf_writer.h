#pragma once
// Writes RTF 1.x: 7-bit bytes only, every character beyond ASCII as \uN with
// a '?' fallback, a font and a colour table, one group per run. RtfWriter
// writes the small document model; RtfStreamWriter writes whatever walks
// its text in order (the document itself), a megabyte at a time.

#include "rtf_document.h"

#include <QByteArray>
#include <QHash>

#include <vector>

class QIODevice;

namespace qm {

// Text in RTF: the three special characters escaped, tabs and line breaks
// as control words, everything outside printable ASCII as \uN? (N signed
// 16-bit; characters beyond the BMP are already two UTF-16 units), a byte
// of a name that is not UTF-8 as U+FFFD. A run may come in pieces: what a
// control word at the end of one, or half a surrogate pair, becomes is
// decided by the next, as if the run had come at once.
class RtfEscaper
{
public:
    // inTable: a font name, where a ';' would end the entry.
    explicit RtfEscaper(bool inTable = false) : m_inTable(inTable) {}
    void append(QByteArray &out, QStringView text);
    // The end of the run.
    void close(QByteArray &out);

private:
    bool m_inTable;
    bool m_afterWord = false; // a control word was just written
    char16_t m_heldHigh = 0;
};

class RtfStreamWriter
{
public:
    // defaultFont names font 0 (the one formats without a font name use).
    RtfStreamWriter(QIODevice *device, const QString &defaultFont);

    // Before begin(): every format the text uses, in the order it is first
    // used; equal formats are one. Returns the index text() takes. A format
    // added later is written with what the tables hold of it.
    int addFormat(const RtfCharFormat &format);
    // The header with the font and colour tables.
    void begin();
    // A paragraph break: before every paragraph but the first.
    void paragraph();
    // Text of a paragraph in the format of that index. Text in one format
    // one piece after another is one run, as if given at once.
    void text(QStringView text, int format);
    // The end of the document; false when the device refused a write.
    bool finish();
    // No write was refused so far: a walk may stop when one was.
    bool ok() const { return m_ok; }

private:
    void closeRun();
    void flush();
    QByteArray opening(const RtfCharFormat &format) const;

    QIODevice *m_device;
    QString m_defaultFont;
    QByteArray m_out;
    bool m_ok = true;
    QList<RtfCharFormat> m_formats;
    QHash<RtfCharFormat, int> m_formatIndex;
    // The tables: each font's and colour's number.
    QHash<QString, int> m_fonts;
    QHash<std::uint32_t, int> m_colors;
    // Each format's opening words.
    std::vector<QByteArray> m_openings;
    // The run being written, and where its text stands.
    int m_runFormat = -1;
    RtfEscaper m_escaper;
};

class RtfWriter
{
public:
    // defaultFont names font 0 (the one runs without a font name use).
    static QByteArray write(const RtfDocument &document, const QString &defaultFont = QStringLiteral("Arial"));
    static bool write(const RtfDocument &document, QIODevice *device,
                      const QString &defaultFont = QStringLiteral("Arial"));
};

} // namespace qm
