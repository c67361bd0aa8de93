// The print preview of a long list on a screen, in paired rounds:
//  1. File, Print Preview through its menu action until the preview's page
//     has painted (goal: within 300 ms for 1,000,000 lines), beside its
//     floors: the page formatter drawing the same first page into a picture
//     alone, and an empty dialog of the preview's size shown until painted.
//  2. Next page through the preview's button until its page has painted
//     (goal: within 50 ms), beside the formatter drawing that page alone.
//  3. How long the preview counts the pages in the background, beside the
//     formatter measuring every page in one go.
// The same with 10,000 lines, which must cost the same: a page is laid out
// when it is looked at.

#include "common/shown_list_window.h"
#include "common/xvfb.h"
#include "listing/frmPrintPreview.h"
#include "printing/preview_pages.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace qm;

namespace {

// A list of names as Add to List writes them, in a text file to open.
QString writeList(const QString &dir, int lines)
{
    const QString path = QDir(dir).filePath(QStringLiteral("list-%1.txt").arg(lines));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray chunk;
    for (int i = 1; i <= lines; ++i) {
        chunk
            += QStringLiteral("/home/anna/Pictures/2023/holiday/IMG_%1.JPG\n").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return path;
}

struct Round
{
    double first = 0;   // menu action to the first page painted
    double next = 0;    // Next to the second page painted
    double next100 = 0; // at 100 %: Next to the third page painted
    double counted = 0; // menu action to the count known
    QSize size;         // the preview's
    double dpi = 0;     // the whole page's resolution
};

// Finds the preview as it is shown, before it paints anything.
class PreviewShown : public QObject
{
public:
    PreviewShown() { qApp->installEventFilter(this); }
    ~PreviewShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !preview) {
            if (auto *p = qobject_cast<frmPrintPreview *>(watched)) {
                preview = p;
                if (onShow)
                    onShow(p);
            }
        }
        return false;
    }
    frmPrintPreview *preview = nullptr;
    std::function<void(frmPrintPreview *)> onShow;
};

// One opening of the preview through the menu: the times of its first page,
// its next page and its count, then closed by its own Close.
Round previewRound(aber &w)
{
    Round r;
    double t0 = 0;
    double clicked = 0;
    // 0: the first page to come, 1: the next, 2: 100 % to come, 3: the next
    // at 100 %, 4: the count to come.
    int step = 0;
    bool done = false;
    PreviewShown shown;
    const auto clickNext = [&](frmPrintPreview *p) {
        QTimer::singleShot(0, p, [&, p] {
            clicked = bench::nowMs();
            QTest::mouseClick(p->cmdNextPage, Qt::LeftButton);
        });
    };
    shown.onShow = [&](frmPrintPreview *p) {
        QObject::connect(p->PageCanvas1, &PageCanvas::painted, p, [&, p] {
            const double now = bench::nowMs();
            const int page = p->currentPage();
            if (step == 0 && page == 1 && !p->PageCanvas1->picture().isNull()) {
                r.first = now - t0;
                r.size = p->size();
                r.dpi = p->PageCanvas1->logicalDpiX() * p->zoomFactor();
                step = 1;
                clickNext(p);
            } else if (step == 1 && page == 2) {
                r.next = now - clicked;
                step = 2;
                QTimer::singleShot(0, p, [p] {
                    const int index = p->ZoomBox->findData(100);
                    p->ZoomBox->setCurrentIndex(index);
                    emit p->ZoomBox->activated(index);
                });
            } else if (step == 2 && page == 2 && p->zoomFactor() == 1.0) {
                step = 3;
                clickNext(p);
            } else if (step == 3 && page == 3) {
                r.next100 = now - clicked;
                step = 4;
            }
        });
        // Then until the count is known, and closed.
        auto *watch = new QTimer(p);
        watch->setInterval(1);
        QObject::connect(watch, &QTimer::timeout, p, [&, p, watch] {
            if (step == 4 && p->pages().pageCount()) {
                r.counted = bench::nowMs() - t0;
                watch->stop();
                p->cmdClose->click();
            }
        });
        watch->start();
    };
    // The preview is modal: all of it happens inside its event loop.
    QTimer::singleShot(0, &w, [&] {
        t0 = bench::nowMs();
        w.mnuPrintPreview->trigger();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (step != 4 || r.counted == 0) {
        std::printf("!! the preview did not paint its pages\n");
        std::exit(1);
    }
    return r;
}

// The floor of the window: an empty dialog of the preview's size shown
// until it has painted.
double emptyDialogRound(QWidget *parent, QSize size)
{
    QDialog dialog(parent);
    dialog.setFixedSize(size);
    bench::PaintWatch watch(&dialog);
    const double t0 = bench::nowMs();
    dialog.open();
    if (!watch.waitForPaint(0)) {
        std::printf("!! the empty dialog did not paint\n");
        std::exit(1);
    }
    const double painted = watch.lastMs - t0;
    dialog.reject();
    QCoreApplication::processEvents();
    return painted;
}

// The floor of the pages: the formatter drawing a page into a picture of the
// size the preview shows it at, with nothing around it.
struct PageFloor
{
    double first = 0;
    double next = 0;
    double next100 = 0;
    double countAll = 0;
};

PageFloor pageFloor(aber &w, PrinterDevice &printer, PaintTarget &target, PrintClock &clock, double dpi)
{
    PageFloor f;
    QElapsedTimer t;
    t.start();
    PreviewPages pages(w.document().textDocument(), printer, target, clock, PageMargins{});
    const QImage first = pages.page(1, dpi, dpi);
    f.first = t.nsecsElapsed() / 1e6;
    t.restart();
    const QImage second = pages.page(2, dpi, dpi);
    f.next = t.nsecsElapsed() / 1e6;
    t.restart();
    const double screen = qApp->primaryScreen()->logicalDotsPerInchX();
    const QImage third = pages.page(3, screen, screen);
    f.next100 = t.nsecsElapsed() / 1e6;
    if (first.isNull() || second.isNull() || third.isNull())
        std::exit(1);
    t.restart();
    while (!pages.countOn(1000)) {
    }
    f.countAll = t.nsecsElapsed() / 1e6;
    return f;
}

void run(PlatformServices &platform, const QString &path, int lines, int rounds)
{
    bench::ShownListWindow shown(platform);
    const double opened = shown.open(path, -1);
    std::printf("-- %d lines (File, Open took %.0f ms)\n", lines, opened);
    auto *target = dynamic_cast<PaintTarget *>(&shown.services.printer);
    if (!target) {
        std::printf("!! the printer draws no pages\n");
        std::exit(1);
    }
    // The first opening of the run also makes the printer (the print
    // system's default printer looked up).
    const Round cold = previewRound(*shown.window);
    std::printf("first opening of the run: first page %.1f ms, next page %.1f ms, next page at 100 %% %.1f ms\n",
                cold.first, cold.next, cold.next100);
    QList<double> first, next, next100, counted, floorFirst, floorNext, floorNext100, floorCount, dialog;
    for (int i = 0; i < rounds; ++i) {
        // The order alternates, so that neither side always comes first.
        PageFloor f;
        double empty = 0;
        Round r;
        const auto floors = [&] {
            f = pageFloor(*shown.window, shown.services.printer, *target, shown.services.printClock, cold.dpi);
            empty = emptyDialogRound(shown.window.get(), cold.size);
        };
        if (i % 2 == 0) {
            r = previewRound(*shown.window);
            floors();
        } else {
            floors();
            r = previewRound(*shown.window);
        }
        std::printf("round %d: first page %.1f ms (floor: page alone %.1f + empty dialog %.1f = %.1f, %.2fx); "
                    "next page %.1f ms (floor %.1f, %.2fx), at 100 %% %.1f ms (floor %.1f, %.2fx); counted in %.0f ms "
                    "(floor %.0f)\n",
                    i + 1, r.first, f.first, empty, f.first + empty, r.first / (f.first + empty), r.next, f.next,
                    r.next / f.next, r.next100, f.next100, r.next100 / f.next100, r.counted, f.countAll);
        first << r.first;
        next << r.next;
        next100 << r.next100;
        counted << r.counted;
        floorFirst << f.first + empty;
        floorNext << f.next;
        floorNext100 << f.next100;
        floorCount << f.countAll;
        dialog << empty;
    }
    std::printf("median: first page %.1f ms (goal 300 ms; floor %.1f ms, of it the empty dialog %.1f ms: %.2fx)\n",
                bench::median(first), bench::median(floorFirst), bench::median(dialog),
                bench::median(first) / bench::median(floorFirst));
    std::printf(
        "median: next page %.1f ms (goal 50 ms; floor %.1f ms: %.2fx); at 100 %% %.1f ms (floor %.1f ms: %.2fx)\n",
        bench::median(next), bench::median(floorNext), bench::median(next) / bench::median(floorNext),
        bench::median(next100), bench::median(floorNext100), bench::median(next100) / bench::median(floorNext100));
    std::printf("median: pages counted %.0f ms after the menu (the formatter alone measures them in %.0f ms: %.2fx)\n",
                bench::median(counted), bench::median(floorCount), bench::median(counted) / bench::median(floorCount));
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::screenForWindows())
        return 1;
    QApplication app(argc, argv);
    bench::sayWhereItDraws();
    PlatformServices platform;
    QTemporaryDir dir;
    for (const int lines : {10000, 1000000})
        run(platform, writeList(dir.path(), lines), lines, 5);
    return 0;
}
