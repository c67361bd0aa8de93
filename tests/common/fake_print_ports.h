#pragma once
// Fakes of the printing and file-dialog ports: a printer that records every
// line, rule and page, a page formatter that places a fixed number of
// characters a page, a fixed clock, and scripted file dialogs.

#include "listing/document_file_commands.h"
#include "printing/print_ports.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qm::test {

class RecordingPrinter : public PrinterDevice
{
public:
    struct Line
    {
        int page;
        int x;
        int y;
        QString text;
    };
    struct Rule
    {
        int page;
        int x1, y1, x2, y2;
        std::uint32_t rgb;
    };

    // Letter paper at 600 dots per inch, with a quarter inch unprintable.
    int dpi = 600;
    int offsetPixels = 150;
    int paperW = 12240;
    int paperH = 15840;
    int lineHeight = 240;
    int charWidth = 100;     // of every character, the space included
    int refuseLineAt = -1;   // the 0-based line that fails
    bool refuseNewPage = false;
    bool refuseEnd = false;
    // What a refused call reports: by default a printer that gives no reason.
    Failure refusal;

    int page = 0;            // 0 before the job starts
    bool ended = false;
    bool aborted = false;
    int jobs = 0;
    QList<Line> lines;
    QList<Rule> rules;

    Result<void> printLine(const QString &text) override
    {
        if (refuseLineAt == int(lines.size()))
            return refusal;
        start();
        lines.append({page, m_x, m_y, text});
        m_x = 0;
        m_y += lineHeight;
        return {};
    }
    int currentX() const override { return m_x; }
    void setCurrentX(int x) override { m_x = x; }
    int currentY() const override { return m_y; }
    int textWidth(const QString &text) const override { return int(text.size()) * charWidth; }
    int textHeight() const override { return lineHeight; }
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb) override
    {
        start();
        rules.append({page, x1, y1, x2, y2, rgb});
    }
    int physicalOffsetX() const override { return offsetPixels; }
    int physicalOffsetY() const override { return offsetPixels; }
    int pixelsToTwipsX(int pixels) const override { return pixels * 1440 / dpi; }
    int pixelsToTwipsY(int pixels) const override { return pixels * 1440 / dpi; }
    int paperWidth() const override { return paperW; }
    int paperHeight() const override { return paperH; }
    int printableWidth() const override { return paperW - 2 * pixelsToTwipsX(offsetPixels); }
    int printableHeight() const override { return paperH - 2 * pixelsToTwipsY(offsetPixels); }
    Result<void> newPage() override
    {
        if (refuseNewPage)
            return refusal;
        ++page;
        m_x = m_y = 0;
        return {};
    }
    Result<void> endDoc() override
    {
        if (refuseEnd)
            return refusal;
        ended = true;
        page = 0;
        return {};
    }
    void abortDoc() override
    {
        aborted = true;
        page = 0;
    }
    QString lastError() const override { return QStringLiteral("refused by the test"); }

    QList<Line> linesOfPage(int p) const
    {
        QList<Line> out;
        for (const Line &l : lines)
            if (l.page == p)
                out.append(l);
        return out;
    }

private:
    void start()
    {
        if (page == 0) {
            page = 1;
            ++jobs;
            ended = aborted = false;
            m_x = m_y = 0;
        }
    }
    int m_x = 0;
    int m_y = 0;
};

class FixedPageFormatter : public PageFormatter
{
public:
    int length = 0;
    int perPage = 100;
    bool stall = false;      // places nothing
    bool cannotDraw = false; // returns a negative value
    QList<FormatRange> calls;
    int releases = 0;

    int textLength() const override { return length; }
    int formatRange(const FormatRange &range) override
    {
        calls.append(range);
        if (cannotDraw)
            return -1;
        if (stall)
            return range.from;
        return std::min(length, range.from + perPage);
    }
    void release() override { ++releases; }
};

class FixedClock : public PrintClock
{
public:
    QString time = QStringLiteral("12:34:56");
    QString date = QStringLiteral("01.02.2003");
    QString timeText() const override { return time; }
    QString dateText() const override { return date; }
};

class RecordingPrinterSetup : public PrinterSetupPort
{
public:
    QList<PrinterDialogForm> shown;
    void showPrinter(PrinterDialogForm form) override { shown.append(form); }

    // The page setup: the margins it was shown with, and what it answers
    // (nothing: cancelled); onPageSetup, if given, runs first (to change
    // the paper as the dialog would).
    QList<PageMargins> pageSetupsShown;
    std::optional<PageMargins> pageSetupAnswer;
    std::function<void()> onPageSetup;
    bool showPageSetup(PageMargins &margins) override
    {
        pageSetupsShown.append(margins);
        if (onPageSetup)
            onPageSetup();
        if (!pageSetupAnswer)
            return false;
        margins = *pageSetupAnswer;
        return true;
    }
};

class ScriptedFileDialogs : public DocumentFileDialogs
{
public:
    QList<std::optional<QString>> saveAnswers; // nothing: cancelled
    QList<OpenChoice> openAnswers;
    QList<FileDialogRequest> saveRequests;
    QList<FileDialogRequest> openRequests;
    QList<std::optional<ExportChoice>> exportAnswers; // nothing: cancelled
    QList<FileDialogRequest> exportRequests;

    std::optional<QString> showSave(const FileDialogRequest &request) override
    {
        saveRequests.append(request);
        return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
    }
    OpenChoice showOpen(const FileDialogRequest &request) override
    {
        openRequests.append(request);
        return openAnswers.isEmpty() ? OpenChoice{} : openAnswers.takeFirst();
    }
    std::optional<ExportChoice> showExport(const FileDialogRequest &request) override
    {
        exportRequests.append(request);
        return exportAnswers.isEmpty() ? std::nullopt : exportAnswers.takeFirst();
    }
};

} // namespace qm::test
