#pragma once
// The pages of a print, for the print preview: the document laid out as
// Print lays it out now (the printer's paper, resolution and fonts, the
// margins, the header block with the time and date the preview opened at),
// with the printer's own page loop and formatter, one page at a time as it
// is looked at. Where each page starts is kept as it becomes known; the
// pages not looked at yet are counted by measuring them a few at a time,
// so that a preview of a long list opens at once and its count follows.

#include "printing/page_picture_device.h"
#include "printing/print_ports.h"
#include "printing/rich_text_formatter.h"
#include "printing/rtf_print.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

class QTextDocument;

namespace qm {

class PreviewPages
{
public:
    // `printer` and `target` are the printer Print uses, as its two
    // interfaces; the clock is read once, now.
    PreviewPages(const QTextDocument &document, PrinterDevice &printer, PaintTarget &target, const PrintClock &clock,
                 const PageMargins &margins);
    PreviewPages(const PreviewPages &) = delete;
    PreviewPages &operator=(const PreviewPages &) = delete;

    // False when the margins leave no room on the paper: there are no pages.
    bool usable() const { return m_usable; }
    // The paper, in twips.
    QSize paperTwips() const;

    // The pages known to exist: those whose start is known (1 at least).
    int knownPages() const { return int(m_starts.size()); }
    // The number of pages, once the last one is known.
    std::optional<int> pageCount() const { return m_count; }
    // Where a known page starts in the document's plain text (CR LF
    // breaks); -1 for a page not known.
    int pageStart(int page) const { return page >= 1 && page <= knownPages() ? m_starts[std::size_t(page - 1)] : -1; }

    // Page `page` (from 1) at the given dots per inch, the whole paper; pages
    // before it that are not known yet are measured first. A null image
    // past the last page, or when the page could not be laid out.
    QImage page(int page, double dotsPerInchX, double dotsPerInchY);
    // Measures the pages after the last known one, at least one, until
    // `budgetMs` milliseconds have passed; true once the count is known.
    bool countOn(int budgetMs);
    // Measures pages until page `page` is known or the last page is;
    // whether page `page` exists.
    bool learnUpTo(int page);

private:
    // What a page drawn or measured said of the next one.
    void learn(int page, int next);
    bool measureNext();

    // The time and date as the clock gave them when the preview opened.
    class OpenedAt : public PrintClock
    {
    public:
        explicit OpenedAt(const PrintClock &clock) : m_time(clock.timeText()), m_date(clock.dateText()) {}
        QString timeText() const override { return m_time; }
        QString dateText() const override { return m_date; }

    private:
        QString m_time;
        QString m_date;
    };

    PrinterDevice &m_printer;
    PaintTarget &m_target;
    OpenedAt m_clock;
    // The pages drawn and the pages counted each have a formatter of their
    // own, so that counting never throws away what drawing keeps.
    RichTextFormatter m_drawFormatter;
    PagePictureDevice m_drawDevice;
    RTFPRINT::PrintJob m_drawJob;
    RichTextFormatter m_countFormatter;
    PagePictureDevice m_countDevice;
    RTFPRINT::PrintJob m_countJob;
    bool m_usable = false;
    // Where each known page starts: page n at m_starts[n - 1].
    std::vector<int> m_starts{0};
    std::optional<int> m_count;
};

} // namespace qm
