#pragma once
// A web page of the list: valid HTML5 in UTF-8, the list as one table, a
// row a line and a cell a field (document/list_table.h), the first row as
// the columns' heading when the list has one, and a caption above it. No
// style sheet: a browser's own look of a table is what the reader sees.
//
// Every text is escaped (&, <, >, "). What would make the page invalid is
// written as an escape the list already uses for what it cannot show: the
// bytes of a name that are not UTF-8 as \xhh, a control character as \xhh
// or \r, a C1 control or a noncharacter as \uhhhh (\Uhhhhhhhh beyond the
// first plane).

#include "document/document_writer.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace qm {

struct HtmlPage
{
    QString title;           // the page's title, for the browser's tab
    QString caption;         // the table's caption; none when empty
    QString language;        // of the page's texts, as "en" or "pt-BR"
    bool headingRow = false; // the first row heads the columns
};

class HtmlWriter : public DocumentWriter
{
public:
    explicit HtmlWriter(HtmlPage page) : m_page(std::move(page)) {}

    bool write(const DocumentContent &content, QIODevice &device) const override;
    NameBytes nameBytes() const override { return NameBytes::Escaped; }

    const HtmlPage &page() const { return m_page; }

    // A text as the page writes it, onto out.
    static void appendText(QByteArray &out, QStringView text);

private:
    HtmlPage m_page;
};

} // namespace qm
