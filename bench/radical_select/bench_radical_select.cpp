// Radical Select on a tree of 200,000 files in 10,000 directories, measured
// side by side in one run, in paired rounds (the order alternates), medians:
//  1. The walk (frmsearch's Start up to the time taken, over the real
//     directory lister) against a plain C readdir breadth-first walk that
//     collects the same paths (goal: within 1.15x); find(1) for reference.
//  2. The transfer of the 200,000 paths into the list window's document
//     (collected text, scratch box, block transfer, the undo snapshot)
//     against one insert of the same text into the control (goal: no slower).

#include "common/list_window_harness.h"
#include "platform/posix_directory_lister.h"
#include "platform/steady_clock.h"
#include "radical_select/radical_select_logic.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

constexpr int kTop = 100;           // directories below the root
constexpr int kSub = 99;            // directories below each of them
constexpr int kFilesPerDir = 20;    // 10,000 directories, 200,000 files
constexpr int kRounds = 11;

bool makeTree(const std::string &root)
{
    std::string dir;
    char name[64];
    auto files = [&](const std::string &d) {
        for (int f = 0; f < kFilesPerDir; ++f) {
            std::snprintf(name, sizeof name, "/file_%02d.dat", f);
            const int fd = ::open((d + name).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
        return true;
    };
    for (int t = 0; t < kTop; ++t) {
        std::snprintf(name, sizeof name, "/dir_%03d", t);
        const std::string top = root + name;
        if (::mkdir(top.c_str(), 0755) != 0 || !files(top))
            return false;
        for (int s = 0; s < kSub; ++s) {
            std::snprintf(name, sizeof name, "/sub_%03d", s);
            const std::string sub = top + name;
            if (::mkdir(sub.c_str(), 0755) != 0 || !files(sub))
                return false;
        }
    }
    return true;
}

// The plain C walk: a FIFO queue of directories, readdir, the type from the
// entry (lstat-style fstatat where it is not given), every file's path and a
// line feed appended to one buffer. Like a Start it begins from nothing: the
// buffer is new at every run, not last run's, already grown and paged in.
std::size_t cWalk(const std::string &root, std::string &result)
{
    std::string out;
    std::size_t files = 0;
    std::deque<std::string> queue{root};
    while (!queue.empty()) {
        const std::string dir = std::move(queue.front());
        queue.pop_front();
        DIR *d = ::opendir(dir.c_str());
        if (!d)
            continue;
        while (const dirent *e = ::readdir(d)) {
            bool isDir = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                isDir = S_ISDIR(st.st_mode);
            }
            if (isDir) {
                if (e->d_name[0] != '.')
                    queue.push_back(dir + '/' + e->d_name);
            } else {
                out += dir;
                out += '/';
                out += e->d_name;
                out += '\n';
                ++files;
            }
        }
        ::closedir(d);
    }
    result.swap(out);  // the old text is freed after the clock stops
    return files;
}

struct Window : SearchWindowPort
{
    const SteadyClock &clock;
    QString start;
    double walkEndMs = 0, closedMs = 0, eventsMs = 0;
    int eventRuns = 0;
    explicit Window(const SteadyClock &c) : clock(c) {}
    QString startDirectory() const override { return start; }
    void setStatusText(const QString &) override {}
    void showProgress() override { walkEndMs = clock.milliseconds(); }
    void setProgressMaximum(std::int64_t) override {}
    void setProgressValue(std::int64_t) override {}
    void processEvents() override
    {
        const double t0 = clock.milliseconds();
        QCoreApplication::processEvents();
        eventsMs += clock.milliseconds() - t0;
        ++eventRuns;
    }
    void close() override { closedMs = clock.milliseconds(); }
};

struct Boxes : MessageBoxes
{
    MsgAnswer show(const QString &, MsgButtons, MsgIcon, const QString &) override { return MsgAnswer::Ok; }
    void beep() override {}
};

using Pointer = qm::bench::StillPointer;

// The list window's document, scratch box and logic, as Radical Select sees them.
struct ListWindow : ListWindowLink
{
    qm::bench::ListWindowHarness list;
    RichTextDocument &doc = list.doc;
    QString directory() const override { return {}; }
    void setDirectory(const QString &) override {}
    void setScratchText(const QString &text) override
    {
        list.scratch.setSelStart(0);
        list.scratch.setSelLength(list.scratch.textLength());
        list.scratch.setSelText(text);
    }
    bool blockTransfer() override
    {
        list.logic.blockTransfer();
        return true;
    }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    std::printf("-- a tree of %d files in %d directories under %s\n", (kTop + kTop * kSub) * kFilesPerDir,
                kTop + kTop * kSub, root.c_str());
    QElapsedTimer made;
    made.start();
    if (!makeTree(root)) {
        std::printf("!! cannot make the tree\n");
        return 1;
    }
    std::printf("made in %.1f s\n", made.elapsed() / 1e3);

    PosixDirectoryLister lister;
    SteadyClock clock;
    Boxes boxes;
    Pointer pointer;
    std::string cOut;
    cWalk(root, cOut);  // warms the caches for both

    QList<double> ours, plain, ratios, transfer, insert, transferRatios, intoDocument, documentRatios;
    for (int round = 0; round < kRounds; ++round) {
        double cMs = 0;
        auto runC = [&] {
            std::string fresh;
            const double t0 = clock.milliseconds();
            const std::size_t n = cWalk(root, fresh);
            cMs = clock.milliseconds() - t0;
            cOut.swap(fresh);
            if (n != std::size_t(kFilesPerDir) * (kTop + kTop * kSub))
                std::printf("!! the C walk found %zu files\n", n);
        };
        if (round % 2 == 0)
            runC();
        ListWindow list;
        Window window(clock);
        window.start = tmp.path();
        RadicalSelectLogic logic(RadicalSelectPorts{window, list, lister, boxes, pointer, clock});
        const double t0 = clock.milliseconds();
        if (logic.start() != RadicalSelectLogic::Outcome::Transferred)
            std::printf("!! the run did not transfer\n");
        const double walkMs = window.walkEndMs - t0;
        const double transferMs = window.closedMs - window.walkEndMs;
        if (round % 2 == 1)
            runC();

        // One insert of the same text into the control.
        const QString text = list.doc.text();
        RichTextBox control;
        const double i0 = clock.milliseconds();
        control.setSelText(text);
        const double insertMs = clock.milliseconds() - i0;
        // The same insert into a list window's document, which records it
        // for Undo as every change of the document is recorded.
        ListWindow other;
        const double d0 = clock.milliseconds();
        other.doc.setSelText(text);
        const double documentMs = clock.milliseconds() - d0;
        // Both walks wrote the same paths in the same order.
        if (control.text() != text || QString::fromUtf8(cOut.data(), qsizetype(cOut.size())).replace(
                                          QLatin1Char('\n'), QLatin1String("\r\n")) != text)
            std::printf("!! the documents differ\n");

        ours << walkMs;
        plain << cMs;
        ratios << walkMs / cMs;
        transfer << transferMs;
        insert << insertMs;
        transferRatios << transferMs / insertMs;
        intoDocument << documentMs;
        documentRatios << transferMs / documentMs;
        std::printf("round %d: walk %.1f ms (events %d times, %.2f ms), C walk %.1f ms (%.2fx); transfer %.1f ms, "
                    "one insert %.1f ms (%.2fx), into a list document %.1f ms (%.2fx)\n",
                    round + 1, walkMs, window.eventRuns, window.eventsMs, cMs, walkMs / cMs, transferMs, insertMs,
                    transferMs / insertMs, documentMs, transferMs / documentMs);
    }

    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    const double f0 = clock.milliseconds();
    find.start(QStringLiteral("find"), {tmp.path(), QStringLiteral("-type"), QStringLiteral("f")});
    const bool found = find.waitForFinished(60000);
    const double findMs = clock.milliseconds() - f0;

    std::printf("-- medians of %d paired rounds\n", kRounds);
    std::printf("walk: %.1f ms; plain C readdir walk: %.1f ms; ratio %.2f (goal <= 1.15)%s\n", median(ours),
                median(plain), median(ratios), found ? qPrintable(QStringLiteral("; find -type f: %1 ms").arg(findMs, 0, 'f', 1)) : "");
    std::printf("transfer of 200,000 paths: %.1f ms; one insert of the same text: %.1f ms; ratio %.2f (goal <= 1.0)\n",
                median(transfer), median(insert), median(transferRatios));
    std::printf("the same insert into a list window's document (recorded for Undo): %.1f ms; ratio %.2f\n",
                median(intoDocument), median(documentRatios));
    return 0;
}
