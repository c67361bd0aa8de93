#pragma once
// Reads Rich Text Format into the small document model. Tolerant of what real
// producers write and of damaged input: it never recurses, limits the group
// depth, reads the stream once in pieces and stops at the end of the outer
// group. A stream that is not RTF is read as plain text.

#include "rtf_document.h"

#include <QByteArray>

class QIODevice;

namespace qm {

class RtfReader
{
public:
    // Groups nested deeper than this keep no state of their own: their text
    // is read in the deepest group's state.
    static constexpr int MaxGroupDepth = 1000;
    // The font and colour tables keep at most this many entries; later ones
    // are read past, and a colour number beyond them is the automatic colour.
    static constexpr size_t MaxTableEntries = 100000;
    // Font names are cut to this many UTF-16 units; the writer cuts the same.
    static constexpr qsizetype MaxFontNameLength = 1000;
    // \uc counts are cut to this many fallback characters; no producer
    // writes more, and a damaged count must not swallow the text after it.
    static constexpr int MaxFallbackUnits = 1000;
    // Font sizes are cut to this many half-points (1638 pt); the writer cuts the same.
    static constexpr int MaxHalfPoints = 3276;

    struct Result
    {
        RtfDocument document;
        bool wasRtf = false; // false: the input was read as plain text
        // The file held content the document does not keep (pictures,
        // tables, alignment, headers, footnotes, hidden text...): saving
        // the document over the file would lose it.
        bool droppedContent = false;
    };

    // Reads from the device's current position to its end.
    static Result read(QIODevice *device);
    static Result read(const QByteArray &data);

    // True when the bytes (the start of a stream is enough) begin with the
    // RTF signature, after optional white space and a UTF-8 byte order mark.
    static bool looksLikeRtf(const QByteArray &start);

    // Plain text of a file that is not RTF: UTF-8 or UTF-16 with a byte order
    // mark, otherwise UTF-8 when valid, otherwise Windows-1252. read() then
    // drops its control characters other than tab and line ends.
    static QString decodePlainText(const QByteArray &bytes);
};

} // namespace qm
