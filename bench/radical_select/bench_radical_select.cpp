// Radical Select on a tree of 200,000 files in 10,000 directories, measured
// side by side in one run, in paired rounds (the order alternates), medians.
// On the screen, the list window and Radical Select shown:
//  A. Start (its button) to the message "File Transference", and to the list
//     window's view painted, against the C walk below plus a QPlainTextEdit
//     of the document's size shown on the same screen taking the same lines
//     until it has painted (goal: within 1.5x); the transfer alone (from the
//     walk's end, when the progress bar shows, to the message) against that
//     QPlainTextEdit's insert (goal: within 1.5x).
//  B. Cancel during the transfer, by its button and by Esc, in the first
//     window the transfer shows of its own (its progress), else in Radical
//     Select 50 ms into the transfer; how long until that window is gone and whether the document
//     stayed as it was (goal: within 100 ms), and the longest stretch without
//     an event-loop turn during the transfer.
//  C. The walk alone (Start to its end, when the progress bar shows) against
//     the C walk below, on the same shown windows as a desktop with a screen
//     reader has them: the accessibility bridge on and a listener on the
//     accessibility bus, each round in a program of its own under its own
//     session bus (goal: within 1.1x), with how many label texts the bridge
//     announced during the run.
//  D. With --large, the same as A on 1,000,000 files in 10,000 directories, each
//     side in a process of its own for its peak memory (goal: at most 2x the
//     QPlainTextEdit's).
// Then, as a second line, on a list window's document that is never shown:
//  1. The walk (frmsearch's Start up to the time taken, over the real
//     directory lister) against a plain C readdir breadth-first walk that
//     collects the same paths (goal: within 1.15x); find(1) for reference.
//  2. The transfer of the 200,000 paths into the list window's document
//     (collected text, scratch box, block transfer, the undo snapshot)
//     against one insert of the same text into the control (goal: no slower).

#include "common/accessibility_bus.h"
#include "common/list_window_harness.h"
#include "common/shown_list_window.h"
#include "platform/posix_directory_lister.h"
#include "platform/steady_clock.h"
#include "radical_select/frmsearch.h"
#include "radical_select/radical_select_logic.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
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
int kFilesPerDir = 20;              // 10,000 directories, 200,000 files (100: 1,000,000)
constexpr int kRounds = 11;
constexpr int kShownRounds = 5;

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
    bool blockTransfer(const TransferSteps &) override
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

// One Radical Select on the shown windows, from Start to the message and to
// the list window's view painted. With cancelBy, the transfer is cancelled
// as a user would, by the button or by Esc, in the first window of its own
// that the transfer shows (its progress), or, when none has shown 50 ms into
// the transfer, in Radical Select.
struct ShownRun
{
    double walkMs = 0, transferMs = 0, messageMs = 0, paintedMs = 0;
    double longestStillMs = 0;  // without an event-loop turn, during the transfer
    bool pressed = false;       // Esc was pressed during the transfer
    QString pressedIn;          // the class of the window it was pressed in
    double pressedAfterMs = 0;  // into the transfer
    double cancelMs = -1;       // Esc to that window gone; -1: it did not go before the message
    int length = 0;             // of the document afterwards
    bool message = false;
    QString text;
};

enum class CancelBy { Nothing, Button, Escape };

ShownRun shownRadicalSelect(qm::PlatformServices &platform, const QString &root,
                            CancelBy cancelBy = CancelBy::Nothing, bool keepText = false)
{
    ShownRun run;
    const bool cancel = cancelBy != CancelBy::Nothing;
    qm::bench::ShownListWindow list(platform);
    list.window->Dir1->setPath(root);
    qm::bench::waitForBrowser(*list.window->Dir1, *list.window->File1);
    QCoreApplication::processEvents();
    double t0 = 0, walkEnd = 0, lastTurn = 0, pressAt = 0, done = 0, actedAt = 0;
    QPointer<qm::frmsearch> search;
    QPointer<QWidget> target;
    auto press = [&](QWidget *in, double at) {
        run.pressed = true;
        run.pressedIn = QString::fromLatin1(in->metaObject()->className());
        run.pressedAfterMs = at - walkEnd;
        pressAt = at;
        target = in;
        QPushButton *button = nullptr;
        if (cancelBy == CancelBy::Button) {
            // The window's own Cancel: Radical Select's, or the one button of a progress window.
            if (in == search)
                button = search->Command1;
            else
                for (QPushButton *b : in->findChildren<QPushButton *>())
                    if (b->isVisible())
                        button = b;
        }
        if (button) {
            run.pressedIn += QStringLiteral(" (its button \"%1\")").arg(button->text());
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            run.pressedIn += QStringLiteral(" (Esc)");
            QTest::keyClick(in, Qt::Key_Escape);
        }
    };
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = qm::bench::nowMs();
        run.longestStillMs = std::max(run.longestStillMs, now - lastTurn);
        lastTurn = now;
        if (!cancel)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!run.pressed && modal && modal != search)
            press(modal, now);
        else if (run.pressed && actedAt == 0 && (!target || !target->isVisible() || done > 0)) {
            actedAt = now;
            // Radical Select itself may stay open after its transfer was cancelled.
            if (search && search->isVisible())
                QTimer::singleShot(0, search.data(), &QDialog::reject);
        }
    });
    struct ShowWatch : QObject
    {
        std::function<void()> shown;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show && shown)
                shown();
            return false;
        }
    } progressShown;
    progressShown.shown = [&] {
        walkEnd = lastTurn = qm::bench::nowMs();
        ticker.start();
        if (cancel) {
            QTimer::singleShot(50, [&] {
                if (!run.pressed && search && QApplication::activeModalWidget() == search)
                    press(search, walkEnd + 50);
            });
        }
    };
    list.boxes.onShow = [&] {
        run.messageMs = qm::bench::nowMs();
        ticker.stop();
        run.longestStillMs = std::max(run.longestStillMs, run.messageMs - lastTurn);
        run.message = true;
        if (run.pressed && actedAt == 0 && list.document().textLength() == 0)
            actedAt = run.messageMs;  // taken back before the message came
        if (list.document().textLength() == 0)
            return;
        // The real box runs its own event loop: the view paints behind it.
        const int before = list.paints->paints;
        list.paints->ready = [&] { return list.document().textLength() > 0; };
        list.paints->waitForPaint(before, 60000);
        list.paints->ready = nullptr;
        run.paintedMs = list.paints->lastMs;
    };
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<qm::frmsearch *>(QApplication::activeModalWidget());
        while (!dialog) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            dialog = qobject_cast<qm::frmsearch *>(QApplication::activeModalWidget());
        }
        while (!QTest::qWaitForWindowExposed(dialog)) {}
        if (dialog->Label2->text() != root) {
            std::fprintf(stderr, "Radical Select starts at %s, not %s\n", qPrintable(dialog->Label2->text()),
                         qPrintable(root));
            std::exit(1);
        }
        search = dialog;
        dialog->PB1->installEventFilter(&progressShown);
        QObject::connect(dialog, &QDialog::finished, [&] {
            done = qm::bench::nowMs();
            if (run.pressed && actedAt == 0)
                actedAt = done;
        });
        t0 = qm::bench::nowMs();
        QTest::mouseClick(dialog->cmdgo, Qt::LeftButton);
    });
    list.window->radi->trigger();
    ticker.stop();
    run.walkMs = walkEnd - t0;
    run.transferMs = run.messageMs - walkEnd;
    run.messageMs -= t0;
    run.paintedMs -= t0;
    run.length = list.document().textLength();
    if (run.pressed && actedAt > 0 && (!run.message || actedAt <= run.messageMs + t0))
        run.cancelMs = actedAt - pressAt;
    if (keepText)
        run.text = qm::bench::withLineFeeds(list.document().text());
    return run;
}

// The floor of a Start: the C walk, then the shown QPlainTextEdit taking its
// lines until it has painted.
struct FloorRun
{
    double walkMs = 0, insertMs = 0;
    std::string text;
};

FloorRun floorRun(const std::string &root, QSize area, const QFont &font)
{
    FloorRun f;
    qm::bench::ShownPlainText plain(area, font);
    const double t0 = qm::bench::nowMs();
    cWalk(root, f.text);
    f.walkMs = qm::bench::nowMs() - t0;
    const QString lines = QString::fromUtf8(f.text.data(), qsizetype(f.text.size()));
    f.insertMs = plain.insert(lines);
    return f;
}

void shownTable(qm::PlatformServices &platform, const QString &root, int files)
{
    QSize area;
    QFont font;
    {
        qm::bench::ShownListWindow probe(platform);
        area = qm::bench::documentArea(*probe.window);
        font = probe.view->font();
    }
    QList<double> walk, cWalkMs, start, startFloor, painted, transfer, insert;
    for (int round = 0; round < kShownRounds; ++round) {
        ShownRun r;
        FloorRun f;
        if (round % 2 == 0) {
            r = shownRadicalSelect(platform, root, CancelBy::Nothing, round == 0);
            f = floorRun(root.toStdString(), area, font);
        } else {
            f = floorRun(root.toStdString(), area, font);
            r = shownRadicalSelect(platform, root);
        }
        if (!r.message)
            std::printf("!! no message after Start\n");
        if (round == 0 && r.text != QString::fromUtf8(f.text.data(), qsizetype(f.text.size())))
            std::printf("!! the document's paths differ from the C walk's\n");
        std::printf("round %d: walk %.0f ms, transfer %.0f ms, message at %.0f ms, view painted at %.0f ms; "
                    "C walk %.0f ms + QPlainTextEdit %.0f ms\n",
                    round + 1, r.walkMs, r.transferMs, r.messageMs, r.paintedMs, f.walkMs, f.insertMs);
        walk << r.walkMs;
        cWalkMs << f.walkMs;
        start << r.messageMs;
        painted << r.paintedMs;
        startFloor << f.walkMs + f.insertMs;
        transfer << r.transferMs;
        insert << f.insertMs;
    }
    const QByteArray what = QStringLiteral("Radical Select of %L1 files, Start to the message, shown windows").arg(files).toUtf8();
    qm::bench::printRounds(what.constData(), "C walk + the shown QPlainTextEdit taking the lines, to painted", start,
                           startFloor, "(goal <= 1.5)");
    qm::bench::printRounds("  the same, Start to the list window's view painted", "the same floor", painted, startFloor,
                           "");
    qm::bench::printRounds("  the walk alone, Start to its end", "the C walk", walk, cWalkMs, "(goal <= 1.1)");
    qm::bench::printRounds("  the transfer alone, the walk's end to the message", "the shown QPlainTextEdit's insert, to painted",
                           transfer, insert, "(goal <= 1.5)");
    std::printf("  per line: transfer %.2f us, QPlainTextEdit %.2f us\n", qm::bench::median(transfer) * 1e3 / files,
                qm::bench::median(insert) * 1e3 / files);

    double still = 0;
    for (CancelBy by : {CancelBy::Button, CancelBy::Escape}) {
        const ShownRun c = shownRadicalSelect(platform, root, by);
        still = std::max(still, c.longestStillMs);
        if (!c.pressed)
            std::printf("Cancel during the transfer: the transfer ended before it could be pressed\n");
        else if (c.cancelMs >= 0)
            std::printf("Cancel in %s %.0f ms into the transfer: it acted %.1f ms later (its window gone, or the text taken back; goal <= 100 ms); "
                        "the document holds %d characters afterwards (%s)%s\n",
                        qPrintable(c.pressedIn), c.pressedAfterMs, c.cancelMs, c.length,
                        c.length == 0 ? "as before" : "NOT as before",
                        c.message ? "; the message \"File Transference\" came all the same" : "");
        else
            std::printf("Cancel in %s %.0f ms into the transfer: NOT handled during the transfer (%s; the document "
                        "holds %d characters): Cancel during the transfer is not supported yet\n",
                        qPrintable(c.pressedIn), c.pressedAfterMs,
                        c.message ? "the transfer ran on to its message" : "no message", c.length);
    }
    std::printf("longest stretch without an event-loop turn during the transfer: %.0f ms\n", still);
    std::fflush(stdout);
}

// Counts the names the accessibility bridge announces (a label's new text
// among them), as a screen reader's listener receives them.
class AnnouncedNames : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public slots:
    void propertyChange(const QDBusMessage &message)
    {
        if (!message.arguments().isEmpty()
            && message.arguments().first().toString() == QLatin1String("accessible-name"))
            ++count;
    }
};

// --accessible ROOT c-first|c-last: one round of part C in this program,
// run under a session bus with the accessibility bus; prints the walk, the
// C walk, the names announced during the run and whether the bridge was on.
int accessibleChild(const QString &root, bool cFirst)
{
    qm::PlatformServices platform;
    QDBusConnection listener(QStringLiteral("listener"));
    {
        // The bridge and the listener are there before the run, as on a
        // desktop where the screen reader was already running.
        qm::bench::ShownListWindow probe(platform);
        listener = qm::bench::listenAsAScreenReader();
    }
    AnnouncedNames names;
    if (listener.isConnected())
        listener.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QStringLiteral("PropertyChange"), &names, SLOT(propertyChange(QDBusMessage)));
    double cMs = 0;
    auto runC = [&] {
        std::string out;
        const double t0 = qm::bench::nowMs();
        cWalk(root.toStdString(), out);
        cMs = qm::bench::nowMs() - t0;
    };
    if (cFirst)
        runC();
    names.count = 0;
    const ShownRun r = shownRadicalSelect(platform, root);
    // What the bridge sent during the run reaches the listener here at the latest.
    for (QElapsedTimer settle; settle.isValid() ? settle.elapsed() < 300 : (settle.start(), true);)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int announced = names.count;
    if (!cFirst)
        runC();
    std::printf("RESULT %.1f %.1f %d %d %d\n", r.walkMs, cMs, announced, QAccessible::isActive() ? 1 : 0,
                r.message ? 1 : 0);
    return 0;
}

// Part C: each round in a program of its own under its own session bus.
void accessibleTable(const QString &root, int directories)
{
    std::printf("-- shown windows with a screen reader's bus: the walk alone against the C walk, %d rounds\n",
                kShownRounds);
    const QByteArray display = qgetenv("DISPLAY");
    QList<double> walk, floor, announced;
    for (int round = 0; round < kShownRounds; ++round) {
        const std::string self = QCoreApplication::applicationFilePath().toStdString();
        const std::string command = qm::bench::underAccessibilityBus(display.toStdString(),
                                                                     "'" + self + "' --accessible '"
                                                                         + root.toStdString() + "' "
                                                                         + (round % 2 == 0 ? "c-first" : "c-last"),
                                                                     true)
                                  + " 2>/dev/null"; // the buses' own chatter
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromStdString(command)});
        if (!p.waitForFinished(600000)) {
            p.kill();
            p.waitForFinished(10000);
            std::printf("!! round %d did not finish within 10 minutes\n", round + 1);
            return;
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const qsizetype at = out.lastIndexOf(QLatin1String("RESULT "));
        const QStringList v = at < 0 ? QStringList()
                                     : out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
        if (v.size() != 5 || v[3] != QLatin1String("1") || v[4] != QLatin1String("1")) {
            std::printf("!! round %d failed (%s)\n", round + 1,
                        v.size() == 5 && v[3] != QLatin1String("1") ? "the bridge did not come on" : "no result");
            return;
        }
        walk << v[0].toDouble();
        floor << v[1].toDouble();
        announced << v[2].toDouble();
        std::printf("round %d: %d names announced during the run\n", round + 1, v[2].toInt());
    }
    const QByteArray what = QStringLiteral("the walk of %L1 directories, Start to its end, bridge on and listened to")
                                .arg(directories)
                                .toUtf8();
    qm::bench::printRounds(what.constData(), "the C walk", walk, floor, "(goal <= 1.1)");
    std::printf("  names announced during a run (the label's texts among them): median %.0f\n",
                qm::bench::median(announced));
}

// --memory window|plain ROOT: one side of the 1,000,000-file run in this
// process, printing its times and peak memory for the parent.
int memoryChild(const QString &side, const QString &root)
{
    qm::PlatformServices platform;
    QSize area;
    QFont font;
    {
        qm::bench::ShownListWindow probe(platform);
        area = qm::bench::documentArea(*probe.window);
        font = probe.view->font();
    }
    const qint64 before = qm::bench::residentBytes();
    if (side == QLatin1String("window")) {
        const ShownRun r = shownRadicalSelect(platform, root);
        std::printf("RESULT %.1f %.1f %.1f %lld %lld %d\n", r.messageMs, r.transferMs, r.paintedMs,
                    static_cast<long long>(before), static_cast<long long>(qm::bench::peakBytes()), r.message ? 1 : 0);
    } else {
        const FloorRun f = floorRun(root.toStdString(), area, font);
        std::printf("RESULT %.1f %.1f %.1f %lld %lld 1\n", f.walkMs + f.insertMs, f.insertMs, f.walkMs,
                    static_cast<long long>(before), static_cast<long long>(qm::bench::peakBytes()));
    }
    return 0;
}

void largeTable(const QString &root)
{
    std::printf("-- shown windows: Radical Select of 1,000,000 files, each side in a process of its own\n");
    // A run on main that never ended is why each side has 30 minutes.
    bool late = false;
    auto child = [&](const char *side) -> QList<double> {
        const QList<double> v = qm::bench::runChild({QStringLiteral("--memory"), QLatin1String(side), root}, 1800000, &late);
        return v.size() == 6 ? v : QList<double>{};
    };
    const QList<double> plain = child("plain");
    if (plain.isEmpty()) {
        std::printf("!! the C walk and QPlainTextEdit did not finish\n");
        return;
    }
    const QList<double> window = child("window");
    if (window.isEmpty()) {
        std::printf("Start to the message: %s; C walk + shown QPlainTextEdit: %.0f ms (insert %.0f ms), peak %.0f MiB "
                    "(%.0f MiB above its window)\n",
                    late ? "no message within 30 minutes" : "ended without a result", plain[0], plain[1],
                    plain[4] / 1048576, (plain[4] - plain[3]) / 1048576);
        return;
    }
    std::printf("Start to the message: %.0f ms (transfer %.0f ms, view painted at %.0f ms)%s; C walk + shown "
                "QPlainTextEdit: %.0f ms (insert %.0f ms); ratio %.2f (goal <= 1.5)\n",
                window[0], window[1], window[2], window[5] ? "" : " NO MESSAGE", plain[0], plain[1],
                window[0] / plain[0]);
    std::printf("peak memory: the windows %.0f MiB (%.0f MiB above the shown windows), the QPlainTextEdit %.0f MiB "
                "(%.0f MiB above its window); ratio above the windows %.2f (goal <= 2)\n",
                window[4] / 1048576, (window[4] - window[3]) / 1048576, plain[4] / 1048576,
                (plain[4] - plain[3]) / 1048576, (window[4] - window[3]) / std::max(1.0, plain[4] - plain[3]));
}

} // namespace


int main(int argc, char *argv[])
{
    // Its windows are measured on a screen: its own Xvfb when there is none.
    if (!qm::bench::screenForWindows())
        return 1;
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--accessible") == 0)
        return accessibleChild(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "c-first") == 0);
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) {
        kFilesPerDir = 100;
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    const bool large = qm::bench::largeRounds(argc, argv);
    qm::bench::sayWhereItDraws();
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
    {
        std::printf("-- shown windows\n");
        qm::PlatformServices platform;
        shownTable(platform, tmp.path(), (kTop + kTop * kSub) * kFilesPerDir);
    }
    accessibleTable(tmp.path(), 1 + kTop + kTop * kSub);
    if (large) {
        QTemporaryDir big;
        kFilesPerDir = 100;
        made.restart();
        if (!makeTree(big.path().toStdString())) {
            std::printf("!! cannot make the tree of 1,000,000 files\n");
            return 1;
        }
        std::printf("1,000,000 files made in %.1f s\n", made.elapsed() / 1e3);
        largeTable(big.path());
        kFilesPerDir = 20;
    } else {
        std::printf("(1,000,000 files: run with --large)\n");
    }
    std::printf("-- hidden control: the list window's logic on a document never shown\n");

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
    std::printf("hidden control: transfer of 200,000 paths: %.1f ms; one insert of the same text: %.1f ms; ratio %.2f\n",
                median(transfer), median(insert), median(transferRatios));
    std::printf("hidden control: the same insert into a list window's document (recorded for Undo): %.1f ms; ratio %.2f\n",
                median(intoDocument), median(documentRatios));
    return 0;
}

#include "bench_radical_select.moc"
