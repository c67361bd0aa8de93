// The list window on a screen, measured side by side in one run against a
// QPlainTextEdit of the document's size shown on the same screen:
//  1. Add to List through the window's button, with the path, of 10,000,
//     50,000 and 200,000 files (and 1,000,000 with --large), from the click
//     until the view has painted, against the QPlainTextEdit taking the same
//     lines until it has painted (goal: within 1.5x at 200,000; the cost per
//     line the same at every size).
//  2. One character typed into a document of 200,000 lines (1,000,000 with
//     --large), from the key until the view has painted (goal: under 16 ms),
//     beside the same key in the QPlainTextEdit.
// Then, as a second line, the list window's logic on a control that is never
// shown:
//  3. Add to List of 30,000 selected files against one insert of the same
//     text into the hidden control.
//  4. One-character edits in a document of 100,000 lines and in one of 1,000
//     lines, in paired rounds of 1,000, typed at one place and each after a
//     jump to a far place: the time to record one keystroke (goal: within 2x
//     of the small document) and the memory the histories add over the first
//     1,000 edits (goal: below 50 MB).

#include "common/list_window_harness.h"
#include "common/shown_list_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace qm;

namespace {

// Add to List with the path, as the benchmark's figures say.
struct Harness : qm::bench::ListWindowHarness
{
    Harness() { window.withPath = true; }
};

// Resident memory of the process in bytes.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

double median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2] / 1e3;
}

void addToList()
{
    std::printf("-- hidden control: Add to List of 30,000 selected files (include path on), never shown\n");
    QStringList names;
    for (int i = 0; i < 30000; ++i)
        names << QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    double bestAdd = 1e18, bestInsert = 1e18;
    for (int round = 0; round < 3; ++round) {
        Harness h;
        h.files.names = names;
        h.files.selected = QList<bool>(names.size(), true);
        QElapsedTimer t;
        t.start();
        h.logic.addToList();
        bestAdd = std::min(bestAdd, t.nsecsElapsed() / 1e6);
        const QString block = h.doc.text();

        RichTextBox plain;
        t.restart();
        plain.setSelText(block);
        bestInsert = std::min(bestInsert, t.nsecsElapsed() / 1e6);
        if (plain.text() != block)
            std::printf("!! the two documents differ\n");
    }
    std::printf("hidden control: Add to List %.1f ms; one insert of the same text into the hidden control: %.1f ms; "
                "ratio %.2f\n", bestAdd,
                bestInsert, bestAdd / bestInsert);
}

// One document with its window logic, kept over the rounds so that every
// round edits the same text.
struct Typist
{
    explicit Typist(int lines)
    {
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("/home/user/pictures/holiday/IMG_%1.jpg\n").arg(i, 6, 10, QLatin1Char('0'));
        h.doc.setSelText(text);
        historyBefore = h.logic.history().memoryBytes();
        // The recording alone: the control reports the change to the logic
        // through the handler, which is timed around.
        h.doc.setChangeHandler([this] {
            QElapsedTimer t;
            t.start();
            h.logic.documentChanged();
            handlerNs = t.nsecsElapsed();
        });
    }

    struct Run
    {
        double recordUs = 0; // median of the change handling
        double editUs = 0;   // median of the whole edit, control included
    };

    // 1,000 one-character edits: typed at one place, or each at a far place
    // from the one before (the caret put there first, outside the timing).
    Run edits(bool jump)
    {
        QList<qint64> record, edit;
        const int length = h.doc.textLength();
        // Each round types on a line of its own, so no line grows long.
        int position = int((seed * 2654435761u) % quint64(length));
        for (int i = 0; i < 1000; ++i) {
            if (jump)
                position = int((quint64(i + seed) * 2654435761u) % quint64(length));
            h.doc.setSelStart(position);
            QElapsedTimer t;
            t.start();
            h.doc.setSelText(QStringLiteral("x"));
            edit << t.nsecsElapsed();
            record << handlerNs;
            ++position;
        }
        seed += 1000;
        edited += 1000;
        if (h.logic.UndoList().count() != 2 + edited || h.logic.UndoList().newest().Text != h.doc.text())
            std::printf("!! the history does not match the document\n");
        return {median(record), median(edit)};
    }

    qint64 historyGrowth() const { return h.logic.history().memoryBytes() - historyBefore; }

    Harness h;
    qint64 historyBefore = 0;
    qint64 handlerNs = 0;
    quint64 seed = 0;
    int edited = 0;
};

void loadAverage(const char *when)
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly))
        std::printf("load average %s: %s", when, f.readLine().constData());
}

void keystrokeTable()
{
    std::printf("-- hidden control: 1,000 one-character edits per round, 1,000 against 100,000 lines, paired rounds\n");
    Typist small(1000);
    Typist large(100000);
    const qint64 residentBefore = residentBytes();
    // The histories' growth after the first 1,000 edits, as the goal counts it.
    small.edits(false);
    large.edits(false);
    const double smallBytes = small.historyGrowth(), largeBytes = large.historyGrowth();
    const qint64 residentGrowth = residentBytes() - residentBefore;

    constexpr int kRounds = 9;
    QList<double> ratio[2], recordSmall[2], recordLarge[2], editSmall[2], editLarge[2];
    for (int round = 0; round < kRounds; ++round) {
        for (int jump = 0; jump < 2; ++jump) {
            // Alternate which document goes first, so that a drift of the
            // machine's load falls on both alike.
            Typist::Run a, b;
            if (round % 2 == 0) {
                a = small.edits(jump);
                b = large.edits(jump);
            } else {
                b = large.edits(jump);
                a = small.edits(jump);
            }
            recordSmall[jump] << a.recordUs;
            recordLarge[jump] << b.recordUs;
            editSmall[jump] << a.editUs;
            editLarge[jump] << b.editUs;
            ratio[jump] << b.recordUs / std::max(0.001, a.recordUs);
        }
    }
    auto mid = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int jump = 0; jump < 2; ++jump) {
        std::printf("%s (medians of %d rounds):\n", jump ? "each edit after a jump to a far place" : "typing at one place",
                    kRounds);
        std::printf("  1,000 lines:   record %.3f us, whole edit %.2f us\n", mid(recordSmall[jump]), mid(editSmall[jump]));
        std::printf("  100,000 lines: record %.3f us, whole edit %.2f us\n", mid(recordLarge[jump]), mid(editLarge[jump]));
        std::printf("  record ratio large/small %.2f (goal <= 2); whole edit ratio %.2f\n", mid(ratio[jump]),
                    mid(editLarge[jump]) / std::max(0.001, mid(editSmall[jump])));
    }
    std::printf("histories after the first 1,000 edits: +%.3f MB in 100,000 lines, +%.3f MB in 1,000 lines "
                "(goal < 50 MB); resident +%.1f MB\n",
                largeBytes / 1e6, smallBytes / 1e6, residentGrowth / 1e6);
    std::printf("histories after all %d edits: +%.3f MB in 100,000 lines\n", large.edited, large.historyGrowth() / 1e6);
}

// Add to List of `count` files through the button of the shown window, in
// paired rounds against the shown QPlainTextEdit taking the same lines.
void shownAddToList(qm::PlatformServices &platform, const QString &root, int count, int rounds)
{
    const QString dir = root + QStringLiteral("/files%1").arg(count);
    const QStringList names = qm::bench::makeFiles(dir, count);
    int expected = 0;
    for (const QString &n : names)
        expected += int(dir.size() + 1 + n.size() + 2);
    QSize area;
    QFont font;
    {
        qm::bench::ShownListWindow probe(platform);
        area = qm::bench::documentArea(*probe.window);
        font = probe.view->font();
    }
    QList<double> window, plain;
    QString lines;
    for (int round = 0; round < rounds; ++round) {
        double w = 0, p = 0;
        auto runWindow = [&] {
            qm::bench::ShownListWindow shown(platform);
            shown.setIncludePath(true);
            shown.showDirectory(dir);
            w = shown.addToList(expected);
            if (lines.isEmpty())
                lines = qm::bench::withLineFeeds(shown.document().text());
            if (shown.document().textLength() != expected)
                std::printf("!! the document holds %d characters, not %d\n", shown.document().textLength(), expected);
        };
        auto runPlain = [&] {
            qm::bench::ShownPlainText floor(area, font);
            p = floor.insert(lines);
            if (floor.edit.document()->blockCount() != count + 1)
                std::printf("!! the QPlainTextEdit holds %d lines\n", floor.edit.document()->blockCount() - 1);
        };
        // The window goes first in the first round: its text is the floor's.
        if (round % 2 == 0) {
            runWindow();
            runPlain();
        } else {
            runPlain();
            runWindow();
        }
        window << w;
        plain << p;
    }
    const QByteArray what = QStringLiteral("Add to List of %L1 files, click to painted, shown window").arg(count).toUtf8();
    qm::bench::printRounds(what.constData(), "the shown QPlainTextEdit taking the same lines, to painted", window, plain,
                           count == 200000 ? "(goal <= 1.5)" : "");
    std::printf("  per line: %.2f us in the window, %.2f us in the QPlainTextEdit\n",
                qm::bench::median(window) * 1e3 / count, qm::bench::median(plain) * 1e3 / count);
}

// One character typed in the middle of a document of `lines` lines, from the
// key until the view has painted it.
void shownTyping(qm::PlatformServices &platform, int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("/home/user/pictures/holiday/IMG_%1.jpg\r\n").arg(i, 7, 10, QLatin1Char('0'));
    constexpr int kKeys = 40;
    QList<double> window, plain;
    QSize area;
    QFont font;
    {
        qm::bench::ShownListWindow shown(platform);
        area = qm::bench::documentArea(*shown.window);
        font = shown.view->font();
        const double t0 = qm::bench::nowMs();
        shown.document().setSelText(text);
        QCoreApplication::processEvents();
        std::printf("(the document of %d lines took %.0f ms to fill, not counted)\n", lines, qm::bench::nowMs() - t0);
        shown.document().setSelStart(shown.document().textLength() / 2);
        shown.view->setFocus();
        QCoreApplication::processEvents();
        for (int k = 0; k < kKeys; ++k) {
            const int length = shown.document().textLength();
            window << shown.untilPainted([&] { QTest::keyClick(shown.view, Qt::Key_X); }, length + 1);
        }
    }
    {
        qm::bench::ShownPlainText floor(area, font);
        floor.edit.setPlainText(qm::bench::withLineFeeds(text));
        QTextCursor c = floor.edit.textCursor();
        c.setPosition(floor.edit.document()->characterCount() / 2);
        floor.edit.setTextCursor(c);
        floor.edit.setFocus();
        QCoreApplication::processEvents();
        for (int k = 0; k < kKeys; ++k)
            plain << floor.untilPainted([&] { QTest::keyClick(&floor.edit, Qt::Key_X); });
    }
    auto worst = [](const QList<double> &v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("one character typed in %d lines, key to painted, shown window: median %.2f ms, worst %.2f ms "
                "(goal < 16 ms); the shown QPlainTextEdit: median %.2f ms, worst %.2f ms (%d keys each)\n",
                lines, qm::bench::median(window), worst(window), qm::bench::median(plain), worst(plain), kKeys);
    std::fflush(stdout);
}

} // namespace

// The 1,000,000-line rounds each run in a process of their own with a time
// limit: a view that takes an hour is reported, not waited for.
void alone(const QStringList &arguments, const char *what)
{
    constexpr int kLimitMs = 900000;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForFinished(kLimitMs)) {
        p.kill();
        p.waitForFinished(10000);
        std::printf("%s: did not paint within %d s\n", what, kLimitMs / 1000);
    }
}

int main(int argc, char **argv)
{
    // Its windows are measured on a screen: its own Xvfb when there is none.
    if (!qm::bench::screenForWindows())
        return 1;
    QApplication app(argc, argv);
    if (argc == 3 && (std::strcmp(argv[1], "--add") == 0 || std::strcmp(argv[1], "--type") == 0)) {
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        qm::PlatformServices platform;
        QTemporaryDir tmp;
        if (std::strcmp(argv[1], "--add") == 0)
            shownAddToList(platform, tmp.path(), std::atoi(argv[2]), 1);
        else
            shownTyping(platform, std::atoi(argv[2]));
        return 0;
    }
    const bool large = qm::bench::largeRounds(argc, argv);
    qm::bench::sayWhereItDraws();
    loadAverage("at start");
    {
        qm::PlatformServices platform;
        QTemporaryDir tmp;
        std::printf("-- shown window: Add to List, the path included, files in %s\n", qPrintable(tmp.path()));
        shownAddToList(platform, tmp.path(), 10000, 5);
        shownAddToList(platform, tmp.path(), 50000, 5);
        shownAddToList(platform, tmp.path(), 200000, 3);
        if (large)
            alone({QStringLiteral("--add"), QStringLiteral("1000000")}, "Add to List of 1,000,000 files");
        else
            std::printf("(1,000,000 files: run with --large)\n");
        std::printf("-- shown window: typing\n");
        if (large)
            alone({QStringLiteral("--type"), QStringLiteral("1000000")}, "typing in 1,000,000 lines");
        else
            shownTyping(platform, 200000);
    }
    addToList();
    keystrokeTable();
    loadAverage("at end");
    return 0;
}
