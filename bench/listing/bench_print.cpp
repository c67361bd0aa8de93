// Printing 10,000 lines into a PDF file through the program's printing code,
// beside LibreOffice converting the same text to PDF in the same run. The
// goal: at most half LibreOffice's time. Prints both times and the ratio.

#include "listing/document_buffer.h"
#include "listing/list_printing.h"
#include "listing/list_window_port.h"
#include "listing/rich_text_document.h"
#include "listing/rich_text_formatter.h"
#include "listing/rtf_print.h"
#include "platform/qt_printer.h"
#include "platform/system_print_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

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
    void showPrinter(int) override {}
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kLines = 10000;
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << QStringLiteral("/home/anna/pictures/holiday/%1/IMG_%2.JPG").arg(i / 100).arg(i, 5, 10, QLatin1Char('0'));
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QTemporaryDir dir;

    RichTextDocument box;
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    box.setDefaultFont(font);
    box.setSelText(text);

    // Ours, three times; the best run counts.
    qint64 ours = -1;
    int pages = 0;
    for (int run = 0; run < 3; ++run) {
        QtPrinterDevice printer;
        printer.setPdfOutput(dir.filePath(QStringLiteral("ours.pdf")));
        RichTextFormatter formatter(box);
        Window window;
        NoBoxes boxes;
        SystemPrintClock clock;
        NoSetup setup;
        ListPrinting printing({box, window, boxes, printer, formatter, clock, setup});
        QElapsedTimer t;
        t.start();
        printing.PrintMessage();
        const qint64 ms = t.elapsed();
        if (boxes.shown) {
            std::fprintf(stderr, "printing failed: %s\n", qPrintable(printing.lastFailure()));
            return 1;
        }
        pages = RTFPRINT::PageNumber;
        if (ours < 0 || ms < ours)
            ours = ms;
    }
    std::printf("print 10,000 lines to PDF: %lld ms, %d pages, %lld bytes\n", static_cast<long long>(ours), pages,
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("ours.pdf"))).size()));

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("soffice not installed: no comparison\n");
        return 0;
    }
    const QString txt = dir.filePath(QStringLiteral("lines.txt"));
    QFile f(txt);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    f.close();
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
    std::printf("soffice --convert-to pdf of the same text: %lld ms (warm profile)\n", static_cast<long long>(theirs));
    const double ratio = double(ours) / double(std::max<qint64>(1, theirs));
    std::printf("ratio ours/soffice: %.3f (goal <= 0.5): %s\n", ratio, ratio <= 0.5 ? "met" : "NOT met");
    return 0;
}
