/*
 * Builds and reads the document by offsets: text, paragraphs and runs are added at the end, so
 * both offset lists stay sorted, and a paragraph or run ends where the next begins or the text
 * ends. formatIndex() gives equal formats one index, keeping the hash in step with the table.
 * Neighbouring runs must differ in format and hold text; append(), transformFormats() and
 * fromPlainText() keep this, and operator== relies on it to compare run starts directly.
 */
#include "rtf_document.h"

#include <algorithm>

namespace qm {

size_t qHash(const RtfCharFormat &f, size_t seed)
{
    // Bit 4 records that a colour is set, which tells black from automatic colour, as both are
    // passed on as 0.
    const unsigned flags = unsigned(f.bold) | unsigned(f.italic) << 1 | unsigned(f.underline) << 2
                         | unsigned(f.strikethrough) << 3 | unsigned(f.color.has_value()) << 4;
    return qHashMulti(seed, f.fontName, f.halfPoints, flags, f.color.value_or(0));
}

QString RtfParagraph::plainText() const
{
    QString text;
    for (const RtfRun &run : runs)
        text += run.text;
    return text;
}

// ---- offsets ----

void RtfOffsetList::append(qsizetype offset)
{
    const auto bits = std::uint32_t(std::uint64_t(offset) >> 32);
    // An empty m_highs means high bits of 0. The offset 0x100000005 as third entry stores {2, 1}
    // here and 5 in m_low. size() must be read before the push to m_low, to give this entry's own
    // index.
    if (bits != (m_highs.empty() ? 0 : m_highs.back().bits))
        m_highs.push_back(High{size(), bits});
    m_low.push_back(std::uint32_t(offset));
}

qsizetype RtfOffsetList::at(qsizetype index) const
{
    std::uint64_t high = 0;
    // Entries before the first change have high bits 0. The test also keeps upper_bound from
    // returning begin(), which std::prev could not step back from.
    if (!m_highs.empty() && index >= m_highs.front().index) {
        const auto it = std::upper_bound(m_highs.begin(), m_highs.end(), index,
                                         [](qsizetype i, const High &h) { return i < h.index; });
        high = std::prev(it)->bits;
    }
    return qsizetype(high << 32 | m_low[size_t(index)]);
}

qsizetype RtfOffsetList::lastAtOrBefore(qsizetype offset) const
{
    // For offset 4 in 0, 4, 4, 9, mid is 2 and lo becomes 3, then mid is 3 and hi becomes 3,
    // giving 2: the last of equal entries.
    qsizetype lo = 0;
    qsizetype hi = size(); // the first entry after offset lies in [lo, hi]
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (at(mid) <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

void RtfOffsetList::clear()
{
    m_low.clear();
    m_highs.clear();
}

// ---- document ----

RtfDocument::RtfDocument()
{
    m_paragraphStarts.append(0);
}

qsizetype RtfDocument::paragraphEnd(qsizetype index) const
{
    return index + 1 < paragraphCount() ? m_paragraphStarts.at(index + 1) : m_text.size();
}

qsizetype RtfDocument::runEnd(qsizetype index) const
{
    return index + 1 < runCount() ? m_runStarts.at(index + 1) : m_text.size();
}

RtfParagraph RtfDocument::paragraph(qsizetype index) const
{
    RtfParagraph out;
    if (index < 0 || index >= paragraphCount())
        return out;
    const qsizetype start = paragraphStart(index);
    const qsizetype end = paragraphEnd(index);
    // Starts at the run that holds the paragraph's first character, which may have begun in an
    // earlier paragraph. Without runs the search gives -1, and the loop ends at once.
    for (qsizetype run = std::max<qsizetype>(0, m_runStarts.lastAtOrBefore(start));
         run < runCount() && runStart(run) < end; ++run) {
        const qsizetype from = std::max(start, runStart(run));
        const qsizetype to = std::min(end, runEnd(run));
        if (from < to)
            out.runs.append(RtfRun{m_text.sliced(from, to - from), m_formats.at(runFormat(run))});
    }
    return out;
}

QList<RtfParagraph> RtfDocument::toParagraphs() const
{
    QList<RtfParagraph> out;
    out.reserve(paragraphCount());
    forEachPiece([&](qsizetype) { out.append(RtfParagraph()); },
                 [&](QStringView text, int format) {
                     out.last().runs.append(RtfRun{text.toString(), m_formats.at(format)});
                 });
    return out;
}

QString RtfDocument::plainText() const
{
    QString text;
    text.reserve(m_text.size() + 2 * (paragraphCount() - 1));
    for (qsizetype p = 0; p < paragraphCount(); ++p) {
        if (p > 0)
            text += QLatin1String("\r\n");
        const qsizetype end = paragraphEnd(p);
        qsizetype from = paragraphStart(p);
        for (qsizetype i = from; i < end; ++i) {
            if (m_text.at(i).unicode() == 0x2028) {
                text += QStringView(m_text).sliced(from, i - from);
                text += QLatin1String("\r\n");
                from = i + 1;
            }
        }
        text += QStringView(m_text).sliced(from, end - from);
    }
    return text;
}

std::uint32_t RtfDocument::formatIndex(const RtfCharFormat &format)
{
    const auto it = m_formatIndex.constFind(format);
    if (it != m_formatIndex.constEnd())
        return *it;
    const auto index = std::uint32_t(m_formats.size());
    m_formats.append(format);
    m_formatIndex.insert(format, index);
    return index;
}

void RtfDocument::append(QStringView text, const RtfCharFormat &format)
{
    if (text.isEmpty())
        return;
    // Paragraph breaks play no part here, so a run can go on into the next paragraph. A new run's
    // start is the size before its text is added.
    if (m_runFormats.empty() || m_formats.at(m_runFormats.back()) != format) {
        m_runStarts.append(m_text.size());
        m_runFormats.push_back(formatIndex(format));
    }
    m_text.append(text);
}

void RtfDocument::newParagraph()
{
    m_paragraphStarts.append(m_text.size());
}

void RtfDocument::transformFormats(const std::function<RtfCharFormat(const RtfCharFormat &)> &change)
{
    const QList<RtfCharFormat> old = std::move(m_formats);
    m_formats.clear();
    m_formatIndex.clear();
    std::vector<std::uint32_t> remap(size_t(old.size()), 0);
    std::vector<bool> used(size_t(old.size()), false);
    for (std::uint32_t f : m_runFormats)
        used[f] = true;
    // The table keeps the order of first use, as the runs gave it.
    for (std::uint32_t f : m_runFormats) {
        // Each old format in use is changed once, at its first run; later runs reuse remap.
        // Formats that become equal get one index.
        if (used[f]) {
            remap[f] = formatIndex(change(old.at(f)));
            used[f] = false;
        }
    }
    RtfOffsetList starts;
    std::deque<std::uint32_t> formats;
    for (qsizetype run = 0; run < runCount(); ++run) {
        const std::uint32_t f = remap[m_runFormats[size_t(run)]];
        // Runs starting at 0, 5 and 9 whose new indices are 0, 0 and 1 leave starts 0 and 9.
        if (formats.empty() || formats.back() != f) {
            starts.append(runStart(run));
            formats.push_back(f);
        }
    }
    m_runStarts = std::move(starts);
    m_runFormats = std::move(formats);
}

RtfDocument RtfDocument::fromPlainText(QString text, const RtfCharFormat &format)
{
    RtfDocument doc;
    // The breaks are taken out in place, the text moving down over them.
    const qsizetype n = text.size();
    QChar *data = text.data();
    qsizetype out = 0;
    // out never passes i, so no unread character is overwritten. "a\r\nb" becomes "ab" with
    // paragraph starts 0 and 1; a break at the very end leaves an empty last paragraph.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c == u'\r' || c == u'\n' || c.unicode() == 0x2029) {
            if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
                ++i;
            doc.m_paragraphStarts.append(out);
        } else {
            data[out++] = c;
        }
    }
    text.truncate(out);
    // Gives spare memory back when more than half the text was breaks.
    if (out < n / 2)
        text.squeeze();
    doc.m_text = std::move(text);
    if (!doc.m_text.isEmpty()) {
        doc.m_runStarts.append(0);
        doc.m_runFormats.push_back(doc.formatIndex(format));
    }
    return doc;
}

bool operator==(const RtfDocument &a, const RtfDocument &b)
{
    if (a.m_text != b.m_text || !(a.m_paragraphStarts == b.m_paragraphStarts)
        || !(a.m_runStarts == b.m_runStarts))
        return false;
    // An index has meaning only in its own table, so the formats themselves are compared. Equal
    // starts above mean equal run counts.
    for (qsizetype run = 0; run < a.runCount(); ++run)
        if (a.m_formats.at(a.runFormat(run)) != b.m_formats.at(b.runFormat(run)))
            return false;
    return true;
}

} // namespace qm
