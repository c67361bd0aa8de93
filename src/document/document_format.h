#pragma once
// The formats a document is written in: one name for each, whichever part
// of the program chooses it (the save command by the name's ending, a
// command line by its option).

namespace qm {

enum class DocumentFormat {
    PlainText, // UTF-8, lines ended by CR LF; the bytes of names kept
    RichText,  // RTF
};

} // namespace qm
