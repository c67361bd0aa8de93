#pragma once
// The scratch box of the block transfer as plain text in memory. Text goes
// over to the document as plain text and takes the format at the document's
// caret, so the scratch box needs no formatting and no layout; holding it
// here keeps a transfer of 30,000 lines at the cost of one insertion.

#include "document/document_buffer.h"

namespace qm {

class ScratchBuffer : public DocumentBuffer
{
public:
    QString text() const override { return m_text; }
    int textLength() const override { return int(m_text.size()); }
    int selStart() const override { return m_start; }
    void setSelStart(int position) override;
    int selLength() const override { return m_length; }
    void setSelLength(int length) override;
    QString selText() const override { return m_text.mid(m_start, m_length); }
    void setSelText(const QString &text) override;

    // No formatting: the selection always reads as one plain font.
    std::optional<QString> selFontName() const override { return QString(); }
    void setSelFontName(const QString &) override {}
    std::optional<double> selFontSize() const override { return 0.0; }
    void setSelFontSize(double) override {}
    std::optional<bool> selBold() const override { return false; }
    void setSelBold(bool) override {}
    std::optional<bool> selItalic() const override { return false; }
    void setSelItalic(bool) override {}
    std::optional<bool> selUnderline() const override { return false; }
    void setSelUnderline(bool) override {}
    std::optional<bool> selStrikethrough() const override { return false; }
    void setSelStrikethrough(bool) override {}
    std::optional<std::uint32_t> selColor() const override { return 0u; }
    void setSelColor(std::uint32_t) override {}

    bool isLocked() const override { return false; }
    void setLocked(bool) override {}
    void hideSelection(bool hide) override { m_hidden = hide; }
    bool isSelectionHidden() const override { return m_hidden; }

private:
    bool insideBreak(int p) const;
    QString m_text; // CR LF breaks
    int m_start = 0;
    int m_length = 0;
    bool m_hidden = false;
};

} // namespace qm
