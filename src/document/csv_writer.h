#pragma once
// CSV as RFC 4180 has it, for spreadsheets: one record a line of the list,
// its fields where the tabs are (document/list_table.h), each record ended
// by CR LF; a field that holds a comma, a quote, CR or LF, begins or ends
// with a blank, or is a line's only field and empty, in quotes, each quote
// in it doubled. UTF-8, the bytes of names that are not UTF-8 as \xhh.
//
// A byte-order mark goes first unless told otherwise: the spreadsheet most
// people open a CSV in reads a file without one in the system's code page
// (every accented name wrong), and with one as UTF-8, as LibreOffice and the
// others do with or without it. Tools that read the file as bytes (a pipe
// into cut or grep) are better off without one.
//
// A spreadsheet takes a field that begins with =, +, - or @ for a formula
// and works it out: a file named "=1+1" would show as 2, and a name made to
// look like a formula could reach out of the sheet. Such a field starts
// with an apostrophe, the spreadsheets' own mark of text, unless it is a
// plain signed number ("-5", "+1.5") or the sign alone.

#include "document/document_writer.h"

#include <QByteArray>
#include <QStringView>

namespace qm {

class CsvWriter : public DocumentWriter
{
public:
    struct Options
    {
        bool byteOrderMark = true;
    };
    CsvWriter() = default;
    explicit CsvWriter(Options options) : m_options(options) {}

    bool write(const DocumentContent &content, QIODevice &device) const override;
    NameBytes nameBytes() const override { return NameBytes::Escaped; }

    // One field as the writer writes it, onto out; alone: it is its line's
    // only field.
    static void appendField(QByteArray &out, QStringView field, bool alone = false);

private:
    Options m_options;
};

} // namespace qm
