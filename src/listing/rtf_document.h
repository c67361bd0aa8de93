#pragma once
// A small rich-text model shared by the RTF reader and writer: paragraphs of
// runs, each run a piece of text with one character format. The document
// adapter converts between this and the edit control's own document.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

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

struct RtfRun
{
    // May hold U+2028 (a line break inside the paragraph) and tabs; never a
    // paragraph break.
    QString text;
    RtfCharFormat format;

    friend bool operator==(const RtfRun &, const RtfRun &) = default;
};

struct RtfParagraph
{
    QList<RtfRun> runs;

    QString plainText() const;
    friend bool operator==(const RtfParagraph &, const RtfParagraph &) = default;
};

struct RtfDocument
{
    // Always at least one paragraph once built by the reader; paragraphs are
    // separated by breaks, so N paragraphs have N - 1 breaks between them.
    QList<RtfParagraph> paragraphs;

    // The paragraphs' text joined with CR LF; a line break inside a paragraph
    // also becomes CR LF.
    QString plainText() const;

    // Appends text in the given format to the last paragraph, merging with
    // the last run when the formats agree.
    void append(const QString &text, const RtfCharFormat &format);
    void newParagraph();

    // A document of plain text: every CR LF, CR or LF starts a new paragraph.
    static RtfDocument fromPlainText(const QString &text, const RtfCharFormat &format = {});

    friend bool operator==(const RtfDocument &, const RtfDocument &) = default;
};

} // namespace qm
