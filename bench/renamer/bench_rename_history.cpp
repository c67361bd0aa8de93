// "Rename History..." over a full history: 20 batches of 30,000 files each
// (one directory whose files every batch renamed on), through the rename
// window's menu entry on a screen, round by round:
// - the menu entry until the list of 20 batches has painted, beside a bare
//   list of the same 20 rows in a dialog of the same size shown until it has
//   painted (the floor). Goal: no wait, under 100 ms and within 2x the floor;
// - until every batch's "can be undone" has come, beside reading the 20
//   journals and the directory (what the checks must read), with the
//   longest stretch the window's event loop went without a turn meanwhile
//   (the checks run on a thread of their own: the window answers at once).
// Runs on the screen of DISPLAY, else on an Xvfb of its own.

#include "common/answered_services.h"
#include "common/paint_watch.h"
#include "common/xvfb.h"
#include "platform/platform_services.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
#include "rename_bench_fixture.h"
#include "renamer/frmMain.h"
#include "renamer/frmRenameHistory.h"
#include "renamer/history_commands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using qm::bench::nowMs;

constexpr int kFiles = 30000;
constexpr int kRounds = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 20 batches through the engine and the journal: photo -> b1_ -> b2_ ...
bool fillHistory(const QString &dir, qm::PosixRenameJournal &journal)
{
    qm::PosixFileRenamer renamer;
    for (int k = 1; k <= qm::kHistoryBatches; ++k) {
        qm::SelectionList selection;
        char name[64];
        for (int i = 0; i < kFiles; ++i) {
            if (k == 1)
                std::snprintf(name, sizeof name, "photo%05d.jpg", i);
            else
                std::snprintf(name, sizeof name, "b%d_%04d.jpg", k - 1, i + 1);
            selection.append(dir, QString::fromLatin1(name));
        }
        qm::bench::SilentHost host;
        host.selection = &selection;
        qm::bench::AnsweringBoxes boxes;
        qm::RenameQuestionBoxes questions(boxes, QStringLiteral("bench_rename_history"));
        qm::RenameEngine engine(host, questions, renamer, nullptr, &journal);
        qm::RenameSettings s;
        s.NewName = QStringLiteral("b%1_").arg(k);
        if (engine.RenameSelection(selection, s).renamed != kFiles)
            return false;
    }
    return true;
}

// The floor of the checks: the bytes of every journal and the directory,
// read as plain system calls.
double readWhatTheChecksRead(const QString &historyDir, const QByteArray &dir)
{
    QElapsedTimer t;
    t.start();
    std::vector<char> buffer(1 << 20);
    long long bytes = 0, names = 0;
    DIR *history = ::opendir(QFile::encodeName(historyDir).constData());
    while (history && ::readdir(history)) {
    }
    for (int k = 1; k <= qm::kHistoryBatches; ++k) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/batch-%08d", QFile::encodeName(historyDir).constData(), k);
        const int fd = ::open(path, O_RDONLY);
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            bytes += n;
        if (fd >= 0)
            ::close(fd);
    }
    DIR *d = ::opendir(dir.constData());
    while (d && ::readdir(d))
        ++names;
    if (d)
        ::closedir(d);
    if (history)
        ::closedir(history);
    const double ms = t.nsecsElapsed() / 1e6;
    return bytes > 0 && names > kFiles ? ms : -1;
}

// The floor of the opening: the same 20 rows in a bare list, in a dialog
// of the history window's size, shown until the list has painted.
double bareListShown(const qm::HistoryListing &listing, QSize size)
{
    const double start = nowMs();
    QDialog dialog;
    dialog.resize(size);
    auto *list = new QTreeWidget(&dialog);
    list->setGeometry(8, 8, size.width() - 16, size.height() * 2 / 3);
    list->setHeaderLabels({"No.", "When", "Folder", "Files", "Can Be Undone"});
    for (const qm::HistoryBatch &b : listing.batches)
        list->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(b.number), qm::whenText(b.time), b.folders.value(0), QString::number(b.files), "Yes"}));
    qm::bench::PaintWatch painted(list->viewport());
    dialog.show();
    if (!painted.waitForPaint(0, 10000))
        return -1;
    return painted.lastMs - start;
}

// When a widget first painted once ready() held.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *w, std::function<bool()> ready) : m_ready(std::move(ready)) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && atMs < 0 && m_ready())
            atMs = nowMs();
        return false;
    }
    double atMs = -1;

private:
    std::function<bool()> m_ready;
};

struct Opening
{
    double painted = -1;   // menu entry to the list of 20 painted
    double checked = -1;   // menu entry to every batch checked
    double longestGap = 0; // the event loop's longest stretch without a turn meanwhile
};

// The menu entry, and the dialog watched from its own event loop.
Opening openThroughTheMenu(qm::frmMain &w)
{
    Opening o;
    const double start = nowMs();
    double lastTurn = 0;
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const double now = nowMs();
        if (lastTurn > 0)
            o.longestGap = std::max(o.longestGap, now - lastTurn);
        lastTurn = now;
    });
    std::unique_ptr<FirstPaint> painted;
    QTimer find;
    find.setInterval(0);
    QObject::connect(&find, &QTimer::timeout, [&] {
        auto *h = qobject_cast<qm::frmRenameHistory *>(QApplication::activeModalWidget());
        if (!h || painted)
            return;
        painted = std::make_unique<FirstPaint>(
            h->tblBatches->viewport(), [h] { return h->tblBatches->topLevelItemCount() == qm::kHistoryBatches; });
        QObject::connect(h, &qm::frmRenameHistory::checksFinished, h, [&, h] {
            o.checked = nowMs() - start;
            turns.stop();
            QTimer::singleShot(0, h, &QDialog::reject);
        });
        find.stop();
        turns.start();
    });
    find.start();
    w.mnuHistory->trigger(); // returns when the dialog has closed
    if (painted && painted->atMs > 0)
        o.painted = painted->atMs - start;
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qm::bench::screenForWindows())
        return 1;
    QApplication app(argc, argv);
    QTemporaryDir dir, state;
    if (!qm::bench::createPhotoFiles(QFile::encodeName(dir.path()), kFiles))
        return 1;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QElapsedTimer setUp;
    setUp.start();
    {
        qm::PosixRenameJournal journal;
        if (!fillHistory(dir.path(), journal)) {
            std::fprintf(stderr, "the batches could not be renamed\n");
            return 1;
        }
    }
    std::printf("history of %d batches of %d files made in %.1f s\n", qm::kHistoryBatches, kFiles,
                setUp.elapsed() / 1000.0);

    qm::PlatformServices platform;
    qm::bench::AnsweringBoxes boxes;
    qm::frmMain w(qm::bench::answeredBy(boxes, platform.renameWindow()));
    w.showMaximized();
    QTest::qWaitForWindowExposed(&w);
    const qm::HistoryListing listing = qm::PosixRenameJournal().batches();
    if (listing.batches.size() != qm::kHistoryBatches)
        return 1;
    QSize size;
    {
        qm::PosixRenameJournal journal;
        qm::frmRenameHistory history(journal, boxes, platform.renameWindow().pointer);
        size = history.size();
    }

    std::vector<double> opened, openFloor, openRatio, checked, checkFloor, checkRatio, gaps;
    for (int round = 0; round < kRounds; ++round) {
        Opening o;
        double bare;
        if (round % 2 == 0) {
            o = openThroughTheMenu(w);
            bare = bareListShown(listing, size);
        } else {
            bare = bareListShown(listing, size);
            o = openThroughTheMenu(w);
        }
        const double read = readWhatTheChecksRead(qm::PosixRenameJournal().historyDirectory(),
                                                  QFile::encodeName(dir.path()));
        if (o.painted < 0 || o.checked < 0 || bare < 0 || read < 0) {
            std::fprintf(stderr, "round %d did not finish\n", round + 1);
            return 1;
        }
        std::printf("round %d: menu to list painted %.1f ms (bare list %.1f ms, %.2fx); to every batch checked %.0f ms "
                    "(reading what the checks read %.0f ms, %.2fx); longest wait of the window meanwhile %.1f ms\n",
                    round + 1, o.painted, bare, o.painted / bare, o.checked, read, o.checked / read, o.longestGap);
        opened.push_back(o.painted);
        openFloor.push_back(bare);
        openRatio.push_back(o.painted / bare);
        checked.push_back(o.checked);
        checkFloor.push_back(read);
        checkRatio.push_back(o.checked / read);
        gaps.push_back(o.longestGap);
    }
    const double p = median(opened), r = median(openRatio);
    std::printf("rename history of %d batches of %d files on %s (median of %d rounds)\n", qm::kHistoryBatches, kFiles,
                qPrintable(QGuiApplication::platformName()), kRounds);
    std::printf("menu entry to the list painted: %.1f ms against %.1f ms for a bare list = %.2fx "
                "(goal under 100 ms and at most 2x: %s)\n",
                p, median(openFloor), r, p < 100 && r <= 2 ? "met" : "NOT MET");
    std::printf("to every batch's check: %.0f ms against %.0f ms reading the journals and the directory = %.2fx; "
                "the window's longest wait meanwhile %.1f ms\n",
                median(checked), median(checkFloor), median(checkRatio), median(gaps));
    return 0;
}
