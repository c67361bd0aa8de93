#include "listing/rich_text_formatter.h"

#include "listing/paint_target.h"
#include "listing/rich_text_document.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <vector>

namespace qm {

namespace {

// A paragraph of the page: its layout and where its top stands, in the
// page's coordinates (0 is the top of the page's first line).
struct PlacedBlock
{
    QTextLayout *layout;
    double y;
};

} // namespace

RichTextFormatter::RichTextFormatter(const QTextDocument &document) : m_document(document) {}

RichTextFormatter::RichTextFormatter(const RichTextDocument &document)
    : RichTextFormatter(document.textDocument())
{
}

RichTextFormatter::~RichTextFormatter() = default;

int RichTextFormatter::textLength() const
{
    // Every paragraph but the last ends with CR LF; characterCount() counts
    // one separator per paragraph, the last one included.
    return std::max(0, m_document.characterCount() + m_document.blockCount() - 2);
}

void RichTextFormatter::release()
{
    m_resume = {};
    m_carried.reset();
    m_width = -1;
    m_device = nullptr;
    m_pages = 0;
}

int RichTextFormatter::blockAt(int plain) const
{
    // A paragraph starts at its document position plus one for each CR LF
    // before it (the document counts a break as one character).
    int low = 0, high = m_document.blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (m_document.findBlockByNumber(mid).position() + mid <= plain)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

std::unique_ptr<QTextLayout> RichTextFormatter::layoutBlock(int blockNumber, const QPaintDevice *device,
                                                            double width) const
{
    const QTextBlock block = m_document.findBlockByNumber(blockNumber);
    // The runs' formats resolve against the document's font; an empty
    // paragraph takes its height from its mark's format, as on screen.
    const QFont base = block.length() > 1 ? m_document.defaultFont()
                                          : block.charFormat().font().resolve(m_document.defaultFont());
    auto layout = std::make_unique<QTextLayout>(block.text(), base, const_cast<QPaintDevice *>(device));
    QTextOption option = m_document.defaultTextOption();
    option.setTextDirection(block.textDirection());
    layout->setTextOption(option);
    layout->setFormats(block.textFormats());
    layout->setCacheEnabled(true);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

int RichTextFormatter::formatRange(const FormatRange &range)
{
    auto *target = dynamic_cast<PaintTarget *>(range.hdc);
    if (!target)
        return -1;
    QPainter *painter = target->painter();
    if (!painter)
        return -1;
    const double sx = target->resolutionX() / 1440.0;
    const double sy = target->resolutionY() / 1440.0;
    const QRectF rc(range.rc.left * sx, range.rc.top * sy, (range.rc.right - range.rc.left) * sx,
                    (range.rc.bottom - range.rc.top) * sy);
    if (rc.width() <= 0 || rc.height() <= 0)
        return -1;

    const int total = textLength();
    const int end = range.cpMax < 0 ? total : std::min(range.cpMax, total);
    if (range.cpMin >= end)
        return total;

    // What the last page kept holds only for the same device, width and text.
    const QPaintDevice *device = target->paintDevice();
    if (device != m_device || rc.width() != m_width || m_resume.revision != m_document.revision()) {
        m_resume = {};
        m_carried.reset();
        m_device = device;
        m_width = rc.width();
    }

    // The paragraph and line the page starts with.
    int blockNumber = 0;
    int lineIndex = 0;
    std::unique_ptr<QTextLayout> first;
    if (range.cpMin == m_resume.plain && m_carried) {
        blockNumber = m_resume.block;
        lineIndex = m_resume.line;
        first = std::move(m_carried);
    } else {
        m_carried.reset();
        blockNumber = blockAt(range.cpMin);
        first = layoutBlock(blockNumber, device, rc.width());
        const QTextBlock block = m_document.findBlockByNumber(blockNumber);
        const int inBlock = std::min(range.cpMin - (block.position() + blockNumber), block.length() - 1);
        lineIndex = std::max(0, first->lineForTextPosition(std::max(0, inBlock)).lineNumber());
    }
    m_resume = {};

    // Lines go on the page while they fit; a line taller than the page still
    // goes on one, cut off.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<PlacedBlock> placed;
    const double top = first->lineCount() > 0 ? first->lineAt(lineIndex).y() : 0;
    double blockY = -top;
    double bottom = 0;
    bool anything = false;
    int next = total;
    const int firstLine = lineIndex;
    std::unique_ptr<QTextLayout> layout = std::move(first);
    QTextBlock block = m_document.findBlockByNumber(blockNumber);
    for (;;) {
        bool stop = false;
        for (; lineIndex < layout->lineCount(); ++lineIndex) {
            const QTextLine line = layout->lineAt(lineIndex);
            const int plain = block.position() + line.textStart() + blockNumber;
            const double lineBottom = blockY + line.y() + line.height();
            if (anything && (plain >= end || lineBottom > rc.height() + 0.01)) {
                next = plain;
                stop = true;
                break;
            }
            bottom = lineBottom;
            anything = true;
        }
        if (stop) {
            // This paragraph goes on on the next page.
            if (lineIndex > (layouts.empty() ? firstLine : 0))
                placed.push_back({layout.get(), blockY});
            m_resume = {next, blockNumber, lineIndex, m_document.revision()};
            break;
        }
        placed.push_back({layout.get(), blockY});
        blockY += layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1).y()
                + layout->lineAt(layout->lineCount() - 1).height() : 0;
        layouts.push_back(std::move(layout));
        block = block.next();
        ++blockNumber;
        if (!block.isValid())
            break;
        lineIndex = 0;
        layout = layoutBlock(blockNumber, device, rc.width());
    }

    painter->save();
    painter->setPen(Qt::black);
    const double height = std::min(bottom, rc.height());
    painter->setClipRect(QRectF(rc.left(), rc.top(), rc.width(), height));
    painter->translate(rc.left(), rc.top());
    // Only the page's own lines; a half pixel inside so that the lines
    // before and after are left for their own pages.
    const QRectF lines(0, 0.5, rc.width(), std::max(0.0, bottom - 1.0));
    for (const PlacedBlock &b : placed)
        b.layout->draw(painter, QPointF(0, b.y), {}, lines);
    painter->restore();
    if (m_resume.plain >= 0)
        m_carried = std::move(layout);
    ++m_pages;
    return next;
}

} // namespace qm
