// Printing 10,000 lines into a PDF file on A4 through the program's printing
// code, in paired rounds (the order alternates) against its floor, Qt's own
// PDF engine drawing the same lines in the same font one under the other
// inside the same margins (no layout, no header), and against CUPS's own
// text filter, texttopdf, turning the same text into PDF as the print server
// runs it (its arguments, environment and the PPD of a PDF queue); goal:
// within 1.5x. LibreOffice converting the same text stands beside it (goal:
// at most half its time).

#include "document/document_buffer.h"
#include "document/rich_text_document.h"
#include "listing/list_printing.h"
#include "listing/list_window_port.h"
#include "platform/qt_printer.h"
#include "platform/system_print_clock.h"
#include "printing/rich_text_formatter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

using namespace qm;

namespace {

class NoBoxes : public MessageBoxes
{
public:
    int shown = 0;
    MsgAnswer show(const QString &, MsgButtons, MsgIcon, const QString &) override
    {
        ++shown;
        return MsgAnswer::Ok;
    }
    void beep() override {}
};

class Window : public ListWindowPort
{
public:
    ListControlStates enabledStates() const override
    {
        ListControlStates all;
        for (int i = 0; i < kListControlCount; ++i)
            all.set(ListControl(i), true);
        return all;
    }
    void applyEnabled(const ListControlStates &) override {}
    bool pictureView() const override { return false; }
    bool includePath() const override { return false; }
    void setIncludePath(bool) override {}
    bool statusBarShown() const override { return true; }
    void setStatusBarShown(bool) override {}
    void focusDocument() override {}
    void focusDummy() override {}
    void showEditMenu(QPoint) override {}
};

class NoSetup : public PrinterSetupPort
{
public:
    void showPrinter(PrinterDialogForm) override {}
    bool showPageSetup(PageMargins &) override { return false; }
};

} // namespace

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kLines = 10000;
    constexpr int kRounds = 9;
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << QStringLiteral("/home/anna/pictures/holiday/%1/IMG_%2.JPG").arg(i / 100).arg(i, 5, 10, QLatin1Char('0'));
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("lines.txt"));
    {
        QFile f(txt);
        if (!f.open(QIODevice::WriteOnly) || f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0)
            return 1;
    }

    RichTextDocument box;
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    box.setDefaultFont(font);
    box.setSelText(text);

    int pages = 0;
    auto ours = [&]() -> double {
        QtPrinterDevice printer;
        printer.printer().setPageSize(QPageSize(QPageSize::A4));
        printer.setPdfOutput(dir.filePath(QStringLiteral("ours.pdf")));
        RichTextFormatter formatter(box.textDocument());
        Window window;
        NoBoxes boxes;
        SystemPrintClock clock;
        NoSetup setup;
        ListPrinting printing({box, window, boxes, printer, formatter, clock, setup});
        QElapsedTimer t;
        t.start();
        printing.PrintMessage();
        const double ms = t.nsecsElapsed() / 1e6;
        if (boxes.shown) {
            std::fprintf(stderr, "printing failed: %s\n", qPrintable(printer.lastError()));
            std::exit(1);
        }
        pages = printing.lastPageNumber();
        return ms;
    };

    // The floor: the PDF engine alone, each line drawn where the last one
    // ended, a new page where the next would pass the bottom margin.
    int floorPages = 0;
    auto qtEngine = [&]() -> double {
        QElapsedTimer t;
        t.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("floor.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter;
        if (!painter.begin(&printer)) {
            std::fprintf(stderr, "Qt's PDF engine did not start\n");
            std::exit(1);
        }
        painter.setFont(font);
        const QFontMetricsF metrics(font, &printer);
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        const double inch = printer.resolution();
        const double left = inch - (page.left() - paper.left());
        const double top = inch - (page.top() - paper.top());
        const double bottom = paper.height() - inch - (page.top() - paper.top());
        double y = top;
        floorPages = 1;
        for (const QString &line : std::as_const(lines)) {
            if (y + metrics.height() > bottom) {
                printer.newPage();
                ++floorPages;
                y = top;
            }
            painter.drawText(QPointF(left, y + metrics.ascent()), line);
            y += metrics.lineSpacing();
        }
        painter.end();
        return t.nsecsElapsed() / 1e6;
    };

    // texttopdf as the print server starts a filter: job id, user, title,
    // copies, options and the file; the printer's name, the PPD, the types
    // and the server's directories in the environment; PDF on standard output.
    const QString filter = QStringLiteral("/usr/lib/cups/filter/texttopdf");
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    const bool haveFilter = QFileInfo(filter).isExecutable() && QFileInfo::exists(ppd);
    const QString filterPdf = dir.filePath(QStringLiteral("texttopdf.pdf"));
    auto texttopdf = [&]() -> double {
        QProcess p;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/lib/cups/filter:/usr/bin:/usr/sbin:/bin:/usr/bin"));
        env.insert(QStringLiteral("PPD"), ppd);
        env.insert(QStringLiteral("PRINTER"), QStringLiteral("PDF"));
        env.insert(QStringLiteral("CONTENT_TYPE"), QStringLiteral("text/plain"));
        env.insert(QStringLiteral("FINAL_CONTENT_TYPE"), QStringLiteral("application/pdf"));
        env.insert(QStringLiteral("CHARSET"), QStringLiteral("utf-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("CUPS_DATADIR"), QStringLiteral("/usr/share/cups"));
        env.insert(QStringLiteral("CUPS_SERVERROOT"), QStringLiteral("/etc/cups"));
        env.insert(QStringLiteral("CUPS_SERVERBIN"), QStringLiteral("/usr/lib/cups"));
        env.insert(QStringLiteral("CUPS_FONTPATH"), QStringLiteral("/usr/share/cups/fonts"));
        env.insert(QStringLiteral("CUPS_FILETYPE"), QStringLiteral("document"));
        env.insert(QStringLiteral("SOFTWARE"), QStringLiteral("CUPS/2.4"));
        env.insert(QStringLiteral("TMPDIR"), dir.path());
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(filterPdf);
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(filter, {QStringLiteral("1"), QStringLiteral("anna"), QStringLiteral("lines.txt"), QStringLiteral("1"),
                         QStringLiteral("media=A4"), txt});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "texttopdf failed\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    ours(); // fonts and the PDF engine's first use
    qtEngine();
    if (haveFilter)
        texttopdf();
    QList<double> oursMs, floorMs, floorRatios, filterMs, ratios;
    for (int round = 0; round < kRounds; ++round) {
        double a = 0, b = 0, c = 0;
        if (round % 2 == 0) {
            a = ours();
            c = qtEngine();
            b = haveFilter ? texttopdf() : 0;
        } else {
            b = haveFilter ? texttopdf() : 0;
            c = qtEngine();
            a = ours();
        }
        oursMs << a;
        floorMs << c;
        floorRatios << a / c;
        if (haveFilter) {
            filterMs << b;
            ratios << a / b;
            std::printf("round %d: print %.1f ms, Qt's PDF engine %.1f ms (%.2fx), texttopdf %.1f ms (%.2fx)\n",
                        round + 1, a, c, a / c, b, a / b);
        } else {
            std::printf("round %d: print %.1f ms, Qt's PDF engine %.1f ms (%.2fx)\n", round + 1, a, c, a / c);
        }
    }
    std::printf("print 10,000 lines to PDF on A4: median %.1f ms, %d pages, %lld bytes\n", median(oursMs), pages,
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("ours.pdf"))).size()));
    std::printf("floor, Qt's PDF engine drawing the same lines: median %.1f ms, %d pages, %lld bytes; "
                "ratio print/floor, median of %d paired rounds: %.2f\n",
                median(floorMs), floorPages,
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("floor.pdf"))).size()), kRounds,
                median(floorRatios));
    if (haveFilter) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {filterPdf});
        info.waitForFinished(30000);
        const QString pagesLine = QString::fromUtf8(info.readAll()).section(QStringLiteral("Pages:"), 1, 1).section(QLatin1Char('\n'), 0, 0).trimmed();
        std::printf("texttopdf (cups-filters) on the same text: median %.1f ms, %s pages, %lld bytes\n",
                    median(filterMs), pagesLine.isEmpty() ? "?" : qPrintable(pagesLine),
                    static_cast<long long>(QFileInfo(filterPdf).size()));
        std::printf("ratio print/texttopdf, median of %d paired rounds: %.2f (goal <= 1.5): %s\n", kRounds,
                    median(ratios), median(ratios) <= 1.5 ? "met" : "NOT met");
    } else {
        std::printf("texttopdf or the cups-pdf PPD not installed (cups-filters, printer-driver-cups-pdf): no comparison\n");
    }

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("soffice not installed: no comparison\n");
        return 0;
    }
    QTemporaryDir profile;
    const QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                              QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                              dir.filePath(QStringLiteral("lo")), txt};
    // The first start makes the profile; it is not counted.
    qint64 theirs = -1;
    for (int run = 0; run < 3; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(soffice, args);
        if (!p.waitForFinished(300000)) {
            p.kill();
            std::printf("soffice did not finish\n");
            return 1;
        }
        const qint64 ms = t.elapsed();
        if (run > 0 && (theirs < 0 || ms < theirs))
            theirs = ms;
    }
    std::printf("soffice --convert-to pdf of the same text: %lld ms (warm profile, best of 2)\n",
                static_cast<long long>(theirs));
    const double ratio = median(oursMs) / double(std::max<qint64>(1, theirs));
    std::printf("ratio print/soffice: %.3f (goal <= 0.5): %s\n", ratio, ratio <= 0.5 ? "met" : "NOT met");
    return 0;
}
