#pragma once
// The formats a document is written in: one name for each, whichever part
// of the program chooses it (the save command by the name's ending, the
// export by the dialog's choice, a command line by its option).

namespace qm {

enum class DocumentFormat {
    PlainText, // UTF-8, lines ended by CR LF; the bytes of names kept
    RichText,  // RTF
    Csv,       // comma-separated values (RFC 4180), UTF-8, a field at each tab
    Html,      // a page with the list as one table, UTF-8
};

} // namespace qm
