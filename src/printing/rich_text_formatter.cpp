#include "printing/rich_text_formatter.h"

#include "document/rich_text_document.h"
#include "printing/paint_target.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <vector>

namespace qm {

namespace {

// A paragraph of the page: its layout and where its top stands, in the
// page's coordinates (0 is the top of the page's first line).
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
    m_carried = {};
    m_ahead.clear();
    m_aheadLast = m_aheadNext = -1;
    m_laidOutAhead = 0;
    m_plainFormats.clear();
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

namespace {

// Whether a font and a pen draw a run of this format exactly as the format
// does: its font's properties and a plain colour; no background, outline,
// raised text, capitals, anchor or underline of another style or colour.
bool fontAndPenCarry(const QTextCharFormat &format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const int key = it.key();
        if (key == QTextFormat::ForegroundBrush) {
            if (format.foreground().style() != Qt::SolidPattern)
                return false;
        } else if (key == QTextFormat::TextUnderlineStyle) {
            const auto style = format.underlineStyle();
            if (style != QTextCharFormat::NoUnderline && style != QTextCharFormat::SingleUnderline)
                return false;
        } else if (key == QTextFormat::FontCapitalization
                   || key < QTextFormat::FirstFontProperty || key > QTextFormat::FontPixelSize) {
            return false;
        }
    }
    return true;
}

// Tabs and embedded objects are drawn only from a format list.
bool drawnOnlyWithFormats(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QChar::ObjectReplacementCharacter)
            return true;
    }
    return false;
}

} // namespace

RichTextFormatter::PlainFormat &RichTextFormatter::plainFormat(const QTextCharFormat &format,
                                                              const QPaintDevice *device)
{
    const QFont base = m_document.defaultFont();
    if (!(base == m_plainBase) || base.resolveMask() != m_plainBase.resolveMask()) {
        m_plainFormats.clear();
        m_plainBase = base;
    }
    for (PlainFormat &known : m_plainFormats) {
        if (known.format == format)
            return known;
    }
    // As a layout resolves a run's format against its own font, which is
    // the document's font for the device.
    const QFont font = format.font().resolve(QFont(base, const_cast<QPaintDevice *>(device)));
    const QBrush foreground = format.foreground();
    const QPen pen = foreground.style() == Qt::NoBrush ? QPen(Qt::black) : QPen(foreground, 0);
    // A document of many formats keeps only the first ones.
    static constexpr std::size_t kKept = 64;
    if (m_plainFormats.size() >= kKept)
        m_plainFormats.pop_back();
    m_plainFormats.push_back({format, font, pen, {}, false});
    return m_plainFormats.back();
}

RichTextFormatter::PlainFormat *RichTextFormatter::plainFormatOf(const QString &text,
                                                                 const QList<QTextLayout::FormatRange> &formats,
                                                                 const QPaintDevice *device)
{
    if (text.isEmpty() || formats.size() != 1 || formats.front().start != 0 || formats.front().length != text.size()
        || !fontAndPenCarry(formats.front().format) || drawnOnlyWithFormats(text))
        return nullptr;
    return &plainFormat(formats.front().format, device);
}

void RichTextFormatter::layOutAhead(int blockNumber, const QPaintDevice *device, double width)
{
    // A page and more: the thread lays out the next page while this one
    // draws and writes the page before.
    static constexpr int kAhead = 200;
    if (blockNumber != m_aheadLast + 1 || m_aheadNext < 0) {
        // Not in order: what was handed ahead is of no use.
        m_ahead.clear();
        m_aheadNext = blockNumber + 1;
        m_aheadBlock = QTextBlock();
    }
    m_aheadLast = blockNumber;
    // Handed on in batches, so that the threads seldom wake each other.
    if (m_aheadNext > blockNumber + kAhead / 2)
        return;
    const int last = std::min(blockNumber + kAhead, m_document.blockCount() - 1);
    if (m_aheadNext > last)
        return;
    if (!m_aheadBlock.isValid() || m_aheadBlock.blockNumber() != m_aheadNext)
        m_aheadBlock = m_document.findBlockByNumber(m_aheadNext);
    QTextOption option = m_document.defaultTextOption();
    const QFont base = m_document.defaultFont();
    std::vector<LayoutAhead::Job> jobs;
    for (; m_aheadNext <= last && m_aheadBlock.isValid(); ++m_aheadNext, m_aheadBlock = m_aheadBlock.next()) {
        const QString text = m_aheadBlock.text();
        const QList<QTextLayout::FormatRange> formats = m_aheadBlock.textFormats();
        // Paragraphs of several formats are laid out here, when they come.
        PlainFormat *plain = plainFormatOf(text, formats, device);
        if (!plain)
            continue;
        if (!plain->copied) {
            plain->ownCopy = LayoutAhead::ownCopy(plain->format);
            plain->copied = true;
        }
        option.setTextDirection(m_aheadBlock.textDirection());
        jobs.push_back({m_aheadNext, text, plain->ownCopy, base, option, m_dpiX, m_dpiY, width, plain->pen});
    }
    // Without a thread everything is laid out here.
    m_ahead.add(std::move(jobs));
}

RichTextFormatter::Paragraph RichTextFormatter::layoutBlock(int blockNumber, const QPaintDevice *device, double width)
{
    if (m_aheadAllowed) {
        Paragraph ahead = m_ahead.take(blockNumber);
        layOutAhead(blockNumber, device, width);
        if (ahead.layout) {
            ++m_laidOutAhead;
            return ahead;
        }
    }

    const QTextBlock block = m_document.findBlockByNumber(blockNumber);
    const QString text = block.text();
    const QList<QTextLayout::FormatRange> formats = block.textFormats();
    Paragraph paragraph;
    paragraph.pen = QPen(Qt::black);
    auto *paintDevice = const_cast<QPaintDevice *>(device);
    if (text.isEmpty()) {
        // An empty paragraph takes its height from its mark's format, as on
        // screen.
        const QFont mark = block.charFormat().font().resolve(m_document.defaultFont());
        paragraph.layout = std::make_unique<QTextLayout>(text, mark, paintDevice);
    } else if (const PlainFormat *plain = plainFormatOf(text, formats, device)) {
        // A paragraph in one format is laid out in that format's font: a
        // format list makes every layout build a format table of its own,
        // which costs as much as the shaping.
        paragraph.layout = std::make_unique<QTextLayout>(text, plain->font, paintDevice);
        paragraph.pen = plain->pen;
    } else {
        // The runs' formats resolve against the document's font.
        paragraph.layout = std::make_unique<QTextLayout>(text, m_document.defaultFont(), paintDevice);
        paragraph.layout->setFormats(formats);
    }
    QTextOption option = m_document.defaultTextOption();
    option.setTextDirection(block.textDirection());
    layOutLines(*paragraph.layout, option, width);
    return paragraph;
}

// The content rectangle in device pixels.
QRectF RichTextFormatter::contentRect(const PaintTarget &target, const TwipsBox &box)
{
    const double sx = target.resolutionX() / 1440.0;
    const double sy = target.resolutionY() / 1440.0;
    return QRectF(box.left * sx, box.top * sy, (box.right - box.left) * sx, (box.bottom - box.top) * sy);
}

// What the last page kept holds only for the same device, width and text.
void RichTextFormatter::keepOnlyWhatHolds(PaintTarget &target, double width)
{
    const QPaintDevice *device = target.paintDevice();
    if (device == m_device && width == m_width && m_resume.revision == m_document.revision())
        return;
    m_resume = {};
    m_carried = {};
    m_ahead.clear();
    m_aheadLast = m_aheadNext = -1;
    m_plainFormats.clear();
    m_device = device;
    m_width = width;
    m_dpiX = device->logicalDpiX();
    m_dpiY = device->logicalDpiY();
    m_aheadAllowed = m_layOutAheadOn && target.writesGlyphs();
}

// The paragraph and line the page starts with: the ones the last page
// stopped at, or those that hold the position.
RichTextFormatter::PageStart RichTextFormatter::pageStart(int from, double width)
{
    PageStart start;
    if (from == m_resume.plain && m_carried.layout) {
        start.block = m_resume.block;
        start.line = m_resume.line;
        start.paragraph = std::move(m_carried);
    } else {
        m_carried = {};
        start.block = blockAt(from);
        start.paragraph = layoutBlock(start.block, m_device, width);
        const QTextBlock block = m_document.findBlockByNumber(start.block);
        const int inBlock = std::min(from - (block.position() + start.block), block.length() - 1);
        start.line = std::max(0, start.paragraph.layout->lineForTextPosition(std::max(0, inBlock)).lineNumber());
    }
    m_resume = {};
    return start;
}

// Lines go on the page while they fit; a line taller than the page still
// goes on one, cut off. Where the page stops is kept for the next one.
RichTextFormatter::Page RichTextFormatter::fillPage(PageStart start, int end, const QRectF &content)
{
    Page page;
    page.next = textLength();
    int blockNumber = start.block;
    int lineIndex = start.line;
    const int firstLine = lineIndex;
    Paragraph paragraph = std::move(start.paragraph);
    QTextLayout *layout = paragraph.layout.get();
    double blockY = layout->lineCount() > 0 ? -layout->lineAt(lineIndex).y() : 0;
    bool anything = false;
    QTextBlock block = m_document.findBlockByNumber(blockNumber);
    for (;;) {
        bool stop = false;
        for (; lineIndex < layout->lineCount(); ++lineIndex) {
            const QTextLine line = layout->lineAt(lineIndex);
            const int plain = block.position() + line.textStart() + blockNumber;
            const double lineBottom = blockY + line.y() + line.height();
            if (anything && (plain >= end || lineBottom > content.height() + 0.01)) {
                page.next = plain;
                stop = true;
                break;
            }
            page.bottom = lineBottom;
            anything = true;
        }
        if (stop) {
            // This paragraph goes on on the next page.
            if (lineIndex > (page.done.empty() ? firstLine : 0))
                page.placed.push_back({layout, paragraph.pen, blockY});
            m_resume = {page.next, blockNumber, lineIndex, m_document.revision()};
            break;
        }
        page.placed.push_back({layout, paragraph.pen, blockY});
        blockY += layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1).y()
                + layout->lineAt(layout->lineCount() - 1).height() : 0;
        page.done.push_back(std::move(paragraph));
        block = block.next();
        ++blockNumber;
        if (!block.isValid())
            break;
        lineIndex = 0;
        paragraph = layoutBlock(blockNumber, m_device, content.width());
        layout = paragraph.layout.get();
    }
    page.last = std::move(paragraph);
    return page;
}

void RichTextFormatter::drawPage(QPainter &painter, const QRectF &content, const Page &page)
{
    painter.save();
    painter.setPen(Qt::black);
    const double height = std::min(page.bottom, content.height());
    painter.setClipRect(QRectF(content.left(), content.top(), content.width(), height));
    painter.translate(content.left(), content.top());
    // Only the page's own lines; a half pixel inside so that the lines
    // before and after are left for their own pages.
    const QRectF lines(0, 0.5, content.width(), std::max(0.0, page.bottom - 1.0));
    for (const PlacedBlock &b : page.placed) {
        painter.setPen(b.pen);
        b.layout->draw(&painter, QPointF(0, b.y), {}, lines);
    }
    painter.restore();
}

int RichTextFormatter::formatRange(const FormatRange &range)
{
    auto *target = dynamic_cast<PaintTarget *>(range.device);
    if (!target)
        return -1;
    // Measuring starts no job on the device.
    QPainter *painter = range.draw ? target->painter() : nullptr;
    if (range.draw && !painter)
        return -1;
    const QRectF content = contentRect(*target, range.content);
    if (content.width() <= 0 || content.height() <= 0)
        return -1;

    const int total = textLength();
    const int end = range.to < 0 ? total : std::min(range.to, total);
    if (range.from >= end)
        return total;

    keepOnlyWhatHolds(*target, content.width());
    Page page = fillPage(pageStart(range.from, content.width()), end, content);
    if (painter)
        drawPage(*painter, content, page);
    for (Paragraph &done : page.done)
        m_ahead.discard(std::move(done));
    // A paragraph cut by the page break is carried over, laid out already.
    if (m_resume.plain >= 0)
        m_carried = std::move(page.last);
    else
        m_ahead.discard(std::move(page.last));
    ++m_pages;
    return page.next;
}

} // namespace qm
