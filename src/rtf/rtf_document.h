#pragma once
// A compact rich-text model shared by the RTF reader and writer: the text of
// all paragraphs in one buffer, paragraphs and runs as offsets into it, and
// each run's format an index into a table of the distinct formats. Adjacent
// runs of one format are one run, across paragraph breaks too, so that a
// document costs a small multiple of its text however it is formatted. The
// document adapter converts between this and the edit control's own document.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

struct RtfCharFormat
{
    QString fontName;                 // empty: the document's default font
    int halfPoints = 24;              // font size in half-points (24 = 12 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<std::uint32_t> color; // 0xRRGGBB; empty: automatic colour

    friend bool operator==(const RtfCharFormat &, const RtfCharFormat &) = default;
};

size_t qHash(const RtfCharFormat &format, size_t seed = 0);

// One run copied out of a document: text in one format, within one paragraph.
struct RtfRun
{
    // May hold U+2028 (a line break inside the paragraph) and tabs; never a
    // paragraph break.
    QString text;
    RtfCharFormat format;

    friend bool operator==(const RtfRun &, const RtfRun &) = default;
};

// One paragraph copied out of a document, as its runs.
struct RtfParagraph
{
    QList<RtfRun> runs;

    QString plainText() const;
    friend bool operator==(const RtfParagraph &, const RtfParagraph &) = default;
};

// Non-decreasing offsets at four bytes each: the low 32 bits per entry, and
// the few places where the high bits change. Stored in chunks, so growing
// never copies the whole list.
class RtfOffsetList
{
public:
    qsizetype size() const { return qsizetype(m_low.size()); }
    bool isEmpty() const { return m_low.empty(); }
    void append(qsizetype offset);
    qsizetype at(qsizetype index) const;
    // The index of the last entry at or before offset, or -1.
    qsizetype lastAtOrBefore(qsizetype offset) const;
    void clear();

    friend bool operator==(const RtfOffsetList &a, const RtfOffsetList &b)
    {
        return a.m_low == b.m_low && a.m_highs == b.m_highs;
    }

private:
    struct High
    {
        qsizetype index;     // the first entry with these high bits
        std::uint32_t bits;
        friend bool operator==(const High &, const High &) = default;
    };
    std::deque<std::uint32_t> m_low;
    std::vector<High> m_highs;
};

class RtfDocument
{
public:
    // One empty paragraph.
    RtfDocument();

    // Paragraphs are separated by breaks, so N paragraphs have N - 1 breaks
    // between them; there is always at least one.
    qsizetype paragraphCount() const { return m_paragraphStarts.size(); }
    // The paragraph's runs as values: for looking at a few paragraphs.
    RtfParagraph paragraph(qsizetype index) const;
    // Every paragraph as values: a copy of the whole document.
    QList<RtfParagraph> toParagraphs() const;

    // The paragraphs' text joined with CR LF; a line break inside a paragraph
    // also becomes CR LF.
    QString plainText() const;

    // The document's text without its paragraph breaks; paragraph and run
    // offsets point into it.
    const QString &text() const { return m_text; }
    qsizetype paragraphStart(qsizetype index) const { return m_paragraphStarts.at(index); }
    qsizetype paragraphEnd(qsizetype index) const;
    // The distinct formats the runs use; a run names one by its index.
    const QList<RtfCharFormat> &formats() const { return m_formats; }
    qsizetype runCount() const { return m_runStarts.size(); }
    qsizetype runStart(qsizetype index) const { return m_runStarts.at(index); }
    qsizetype runEnd(qsizetype index) const;
    int runFormat(qsizetype index) const { return int(m_runFormats[size_t(index)]); }

    // Visits the document in order: onParagraph(index) as each paragraph
    // begins, then onPiece(text, formatIndex) for each non-empty piece of a
    // run within it.
    template <typename OnParagraph, typename OnPiece>
    void forEachPiece(OnParagraph onParagraph, OnPiece onPiece) const;

    // Appends text in the given format to the last paragraph, merging with
    // the last run when the formats agree.
    void append(QStringView text, const RtfCharFormat &format);
    void append(const QString &text, const RtfCharFormat &format) { append(QStringView(text), format); }
    void newParagraph();

    // Replaces every format by what change makes of it; runs that become
    // alike merge.
    void transformFormats(const std::function<RtfCharFormat(const RtfCharFormat &)> &change);

    // A document of plain text: every CR LF, CR, LF or U+2029 starts a new
    // paragraph. Takes the text's buffer when it is not shared.
    static RtfDocument fromPlainText(QString text, const RtfCharFormat &format = {});

    friend bool operator==(const RtfDocument &a, const RtfDocument &b);

private:
    std::uint32_t formatIndex(const RtfCharFormat &format);

    QString m_text;
    RtfOffsetList m_paragraphStarts;
    RtfOffsetList m_runStarts;
    std::deque<std::uint32_t> m_runFormats;
    QList<RtfCharFormat> m_formats;
    QHash<RtfCharFormat, std::uint32_t> m_formatIndex;
};

template <typename OnParagraph, typename OnPiece>
void RtfDocument::forEachPiece(OnParagraph onParagraph, OnPiece onPiece) const
{
    const qsizetype runs = runCount();
    qsizetype run = 0;
    qsizetype runEnds = runs > 0 ? runEnd(0) : 0;
    for (qsizetype p = 0; p < paragraphCount(); ++p) {
        onParagraph(p);
        const qsizetype start = paragraphStart(p);
        const qsizetype end = paragraphEnd(p);
        while (start < end && run < runs) {
            const qsizetype from = std::max(start, runStart(run));
            const qsizetype to = std::min(end, runEnds);
            if (from < to)
                onPiece(QStringView(m_text).sliced(from, to - from), runFormat(run));
            if (runEnds > end)
                break; // the run goes on in the next paragraph
            if (++run < runs)
                runEnds = runEnd(run);
        }
    }
}

} // namespace qm
