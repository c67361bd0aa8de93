#pragma once
// The rich-text control's page formatter: lays the document's paragraphs out
// for the printer at the width of the content rectangle and draws, from a
// CR LF position, the whole lines that fit into the rectangle's height. It
// reads the document and never changes it: each page lays out only the
// paragraphs it shows, with their character formats, on layouts of its own.

#include "printing/layout_ahead.h"
#include "printing/print_ports.h"

#include <QFont>
#include <QPen>
#include <QRectF>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace qm {

class PaintTarget;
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
    // Whether paragraphs are laid out ahead on a thread of their own when
    // the device allows it (on unless turned off, to compare with).
    void setLayOutAhead(bool on) { m_layOutAheadOn = on; }
    // How many paragraphs were laid out ahead since the last release.
    int laidOutAhead() const { return m_laidOutAhead; }

private:
    using Paragraph = LaidParagraph;
    // A format that a font and a pen carry whole, resolved for the device.
    struct PlainFormat
    {
        QTextCharFormat format;
        QFont font;
        QPen pen;
        // For the thread that lays out ahead, made when it first needs it.
        QTextCharFormat ownCopy;
        bool copied = false;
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
    // A paragraph's layout placed on the page, y its top.
    struct PlacedBlock
    {
        QTextLayout *layout;
        QPen pen;
        double y;
    };
    struct PageStart
    {
        int block = 0;
        int line = 0;
        Paragraph paragraph;
    };
    // One page: the paragraphs placed on it, those that ended on it, the last
    // one laid out (cut by the break, or the document's last), where its
    // lines end and the position the next page starts at.
    struct Page
    {
        std::vector<PlacedBlock> placed;
        std::vector<Paragraph> done;
        Paragraph last;
        double bottom = 0;
        int next = 0;
    };
    static QRectF contentRect(const PaintTarget &target, const TwipsBox &box);
    void keepOnlyWhatHolds(PaintTarget &target, double width);
    PageStart pageStart(int from, double width);
    Page fillPage(PageStart start, int end, const QRectF &content);
    static void drawPage(QPainter &painter, const QRectF &content, const Page &page);
    Paragraph layoutBlock(int blockNumber, const QPaintDevice *device, double width);
    // The paragraph's one plain format, when it has one and its text needs
    // no format list.
    PlainFormat *plainFormatOf(const QString &text, const QList<QTextLayout::FormatRange> &formats,
                               const QPaintDevice *device);
    PlainFormat &plainFormat(const QTextCharFormat &format, const QPaintDevice *device);
    // Hands the paragraphs after the one being laid out to the thread that
    // lays out ahead, up to a page and more past it.
    void layOutAhead(int blockNumber, const QPaintDevice *device, double width);
    // The paragraph that holds a CR LF position (a position inside the break
    // counts to the paragraph before it).
    int blockAt(int plain) const;

    const QTextDocument &m_document;
    // Before every layout it may have made, so that it ends after them. It
    // runs as long as the formatter: a PDF job keeps the fonts it drew with
    // until the job ends, and fonts live in the thread that made them.
    LayoutAhead m_ahead;
    bool m_layOutAheadOn = true;
    bool m_aheadAllowed = false;
    int m_laidOutAhead = 0;
    // The paragraph laid out last in order, and the next one to hand ahead.
    int m_aheadLast = -1;
    int m_aheadNext = -1;
    QTextBlock m_aheadBlock;
    int m_dpiX = 0;
    int m_dpiY = 0;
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
