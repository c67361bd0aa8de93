#pragma once
// The rich-text control's page formatter: lays the document's paragraphs out
// for the printer at the width of the content rectangle and draws, from a
// CR LF position, the whole lines that fit into the rectangle's height. It
// reads the document and never changes it: each page lays out only the
// paragraphs it shows, with their character formats, on layouts of its own.

#include "listing/print_ports.h"

#include <QFont>
#include <QPen>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>
#include <vector>

class QTextLayout;
class QPaintDevice;

namespace qm {

class RichTextDocument;

class RichTextFormatter : public PageFormatter
{
public:
    explicit RichTextFormatter(const QTextDocument &document);
    // The list's document, its text and formats.
    explicit RichTextFormatter(const RichTextDocument &document);
    ~RichTextFormatter() override;

    int textLength() const override;
    int formatRange(const FormatRange &range) override;
    void release() override;

    // How often a page was formatted since the last release (for tests).
    int formattedPages() const { return m_pages; }

private:
    // A paragraph laid out for the page, and the pen it is drawn with.
    struct Paragraph
    {
        std::unique_ptr<QTextLayout> layout;
        QPen pen;
    };
    // A format that a font and a pen carry whole, resolved for the device.
    struct PlainFormat
    {
        QTextCharFormat format;
        QFont font;
        QPen pen;
    };
    // Where the last page stopped: the paragraph and the line the next page
    // starts with, and that paragraph's layout, so that a paragraph cut by a
    // page break is laid out once.
    struct Resume
    {
        int plain = -1;
        int block = -1;
        int line = 0;
        int revision = -1;
    };
    Paragraph layoutBlock(int blockNumber, const QPaintDevice *device, double width);
    const PlainFormat &plainFormat(const QTextCharFormat &format, const QPaintDevice *device);
    // The paragraph that holds a CR LF position (a position inside the break
    // counts to the paragraph before it).
    int blockAt(int plain) const;

    const QTextDocument &m_document;
    Resume m_resume;
    Paragraph m_carried;
    // The plain formats met since the device or the document's font changed.
    std::vector<PlainFormat> m_plainFormats;
    QFont m_plainBase;
    double m_width = -1;
    const QPaintDevice *m_device = nullptr;
    int m_pages = 0;
};

} // namespace qm
