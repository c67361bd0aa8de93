#pragma once
// The rich-text control's page formatter: lays the document out for the
// printer at the width of the content rectangle and draws, from a CR LF
// position, the whole lines that fit into the rectangle's height.

#include "listing/print_ports.h"

#include <QTextDocument>

#include <memory>

namespace qm {

class RichTextDocument;

class RichTextFormatter : public PageFormatter
{
public:
    explicit RichTextFormatter(const RichTextDocument &box);
    ~RichTextFormatter() override;

    int textLength() const override;
    int formatRange(const FormatRange &range) override;
    void release() override;

    // How often a page was formatted since the last release (for tests).
    int formattedPages() const { return m_pages; }

private:
    const RichTextDocument &m_box;
    // A copy laid out for the printer; the control's own layout stays.
    std::unique_ptr<QTextDocument> m_copy;
    double m_width = -1;
    int m_pages = 0;
};

} // namespace qm
