#include "listing/rich_text_formatter.h"

#include "listing/paint_target.h"
#include "listing/rich_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace qm {

RichTextFormatter::RichTextFormatter(const RichTextDocument &box) : m_box(box) {}

RichTextFormatter::~RichTextFormatter() = default;

int RichTextFormatter::textLength() const
{
    return m_box.textLength();
}

void RichTextFormatter::release()
{
    m_copy.reset();
    m_width = -1;
    m_pages = 0;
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

    if (!m_copy || m_width != rc.width()) {
        m_copy.reset(m_box.textDocument().clone());
        m_copy->setDefaultFont(m_box.textDocument().defaultFont());
        m_copy->setDocumentMargin(0);
        m_copy->documentLayout()->setPaintDevice(target->paintDevice());
        m_copy->setTextWidth(rc.width());
        m_width = rc.width();
    }
    QAbstractTextDocumentLayout *layout = m_copy->documentLayout();
    const int total = textLength();
    const int end = range.cpMax < 0 ? total : std::min(range.cpMax, total);
    if (range.cpMin >= end)
        return total;

    // The copy has the control's paragraphs, so the control's mapping holds.
    const int startPosition = m_box.documentPosition(range.cpMin);
    QTextBlock block = m_copy->findBlock(startPosition);
    layout->blockBoundingRect(block); // lays the copy out up to here
    QTextLayout *blockLayout = block.layout();
    int lineIndex = std::max(0, blockLayout->lineForTextPosition(startPosition - block.position()).lineNumber());
    const double top = blockLayout->position().y() + blockLayout->lineAt(lineIndex).y();
    double bottom = top;
    const QTextBlock first = block;
    int next = total;
    bool placed = false;
    while (block.isValid()) {
        layout->blockBoundingRect(block);
        blockLayout = block.layout();
        const double blockY = blockLayout->position().y();
        bool stop = false;
        for (; lineIndex < blockLayout->lineCount(); ++lineIndex) {
            const QTextLine line = blockLayout->lineAt(lineIndex);
            const int plain = block.position() + line.textStart() + block.blockNumber();
            if (plain >= end && placed) {
                next = plain;
                stop = true;
                break;
            }
            const double lineBottom = blockY + line.y() + line.height();
            // A line taller than the page still goes on one, cut off.
            if (placed && lineBottom - top > rc.height() + 0.01) {
                next = plain;
                stop = true;
                break;
            }
            bottom = lineBottom;
            placed = true;
        }
        if (stop)
            break;
        block = block.next();
        lineIndex = 0;
    }
    const QTextBlock last = block.isValid() ? block : m_copy->lastBlock();

    painter->save();
    painter->setPen(Qt::black);
    const double height = std::min(bottom - top, rc.height());
    painter->setClipRect(QRectF(rc.left(), rc.top(), rc.width(), height));
    painter->translate(rc.left(), rc.top() - top);
    // Only the lines between top and bottom; a half pixel inside so that
    // the lines before and after are left for their own pages.
    const QRectF lines(0, top + 0.5, rc.width(), std::max(0.0, bottom - top - 1.0));
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        b.layout()->draw(painter, QPointF(0, 0), {}, lines);
        if (b == last)
            break;
    }
    painter->restore();
    ++m_pages;
    return next;
}

} // namespace qm
