// The rename window's browser on 200,000 files with the accessibility bridge
// on (as on a desktop with a screen reader or another assistive tool: a
// session bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), against the same steps
// with the bridge off, on the same X screen in the same run: Ctrl+A through
// its menu action with the pattern "*.*", and one key typed into the pattern
// field (the slowest of "*.t", "*.tx", "*.txt"), each until the file list
// has painted. Each round runs both, in a program of their own under its own
// session bus (dbus-run-session), the order alternating.
//
//   bench_accessible [files] [rounds]     (default 200000 files, 5 rounds)
//
// Uses $DISPLAY when set, else a private Xvfb. The files go under $TMPDIR
// (else /tmp) and are removed at the end.

#include "common/accessibility_bus.h"
#include "common/xvfb.h"

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/answered_services.h"
#include "common/browser_settled.h"
#include "common/paint_watch.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "shell/message_boxes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SilentBoxes : public qm::MessageBoxes
{
public:
    qm::MsgAnswer show(const QString &, qm::MsgButtons, qm::MsgIcon, const QString &) override
    {
        return qm::MsgAnswer::Ok;
    }
    void beep() override {}
};

using qm::bench::PaintWatch;

// In the program of one measurement: the window on the directory, then
// Ctrl+A and the keys; prints "ctrlA ms", "key ms" and whether the bridge was on.
int child(int argc, char *argv[], const char *directory, int files)
{
    QApplication app(argc, argv);
    SilentBoxes boxes;
    qm::PlatformServices platform;
    qm::frmMain w(qm::bench::answeredBy(boxes, platform.renameWindow()));
    w.resize(1024, 768);
    w.show();
    QAbstractItemView *list = w.File1;
    QLineEdit *pattern = w.Text1;
    QAction *selectAll = w.findChild<QAction *>(QStringLiteral("Allaaah"));
    if (!selectAll)
        return 1;
    PaintWatch painted(list->viewport());
    while (!QTest::qWaitForWindowExposed(&w)) {}
    const QDBusConnection listener = qm::bench::listenAsAScreenReader();
    int before = painted.paints;
    // The paint of the listed rows, not one while the read is under way.
    painted.ready = [&w] { return qm::bench::browserSettled(*w.Dir1, *w.File1); };
    w.Dir1->setPath(QString::fromLocal8Bit(directory));
    painted.waitForPaint(before, 20000);
    if (list->model()->rowCount() != files) {
        std::fprintf(stderr, "the list shows %d of %d files\n", list->model()->rowCount(), files);
        return 1;
    }
    // A first Ctrl+A and key unmeasured, as an assistive tool would have
    // looked at the window before.
    for (int pass = 0; pass < 2; ++pass) {
        list->clearSelection();
        QCoreApplication::processEvents();
        before = painted.paints;
        QElapsedTimer t;
        t.start();
        selectAll->trigger();
        painted.waitForPaint(before, 20000);
        const double ctrlA = t.nsecsElapsed() / 1e6;
        if (list->selectionModel()->selectedRows().size() != files) {
            std::fprintf(stderr, "Ctrl+A highlighted %lld of %d rows\n",
                         qlonglong(list->selectionModel()->selectedRows().size()), files);
            return 1;
        }

        pattern->setFocus();
        pattern->setText(QStringLiteral("*."));
        QCoreApplication::processEvents();
        double slowest = 0;
        const Qt::Key keys[] = {Qt::Key_T, Qt::Key_X, Qt::Key_T};
        const char *steps[] = {"*.t", "*.tx", "*.txt"};
        for (int k = 0; k < 3; ++k) {
            before = painted.paints;
            QElapsedTimer tk;
            tk.start();
            QTest::keyClick(pattern, keys[k]);
            // With the bridge on, the key may first go to the assistive
            // tools and reach the field only when they have answered.
            while (pattern->text() != QLatin1String(steps[k]) && tk.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (list->model()->rowCount() > 0 || k == 0)
                painted.waitForPaint(before, 20000);
            else
                QCoreApplication::processEvents();
            slowest = std::max(slowest, tk.nsecsElapsed() / 1e6);
        }
        if (list->model()->rowCount() != files) {
            std::fprintf(stderr, "\"*.txt\" lists %d of %d rows\n", list->model()->rowCount(), files);
            return 1;
        }
        pattern->setText(QStringLiteral("*.*"));
        QCoreApplication::processEvents();
        if (pass == 1)
            std::printf("bridge %d\nctrlA %.3f\nkey %.3f\n", QAccessible::isActive() ? 1 : 0, ctrlA, slowest);
    }
    return 0;
}

struct Result
{
    bool ok = false;
    bool bridge = false;
    double ctrlA = 0, key = 0;
};

Result runChild(const char *self, const std::string &display, const std::string &directory, int files, bool bridge)
{
    const std::string command = qm::bench::underAccessibilityBus(display,
                                                                 std::string("'") + self + "' --child '" + directory
                                                                     + "' " + std::to_string(files),
                                                                 bridge)
                              + " 2>/dev/null";
    Result r;
    FILE *out = ::popen(command.c_str(), "r");
    if (!out)
        return r;
    char line[256];
    int seen = 0;
    while (std::fgets(line, sizeof line, out)) {
        int flag = 0;
        double v = 0;
        if (std::sscanf(line, "bridge %d", &flag) == 1) {
            r.bridge = flag != 0;
            ++seen;
        } else if (std::sscanf(line, "ctrlA %lf", &v) == 1) {
            r.ctrlA = v;
            ++seen;
        } else if (std::sscanf(line, "key %lf", &v) == 1) {
            r.key = v;
            ++seen;
        }
    }
    r.ok = ::pclose(out) == 0 && seen == 3;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2], std::atoi(argv[3]));

    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    qm::bench::Xvfb own;
    std::string display;
    if (const char *d = std::getenv("DISPLAY"); d && *d) {
        display = d;
    } else if (own.start()) {
        display = own.display;
    } else {
        std::fprintf(stderr, "no DISPLAY and Xvfb could not be started\n");
        return 1;
    }
    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_accessible.XXXXXX";
    if (!::mkdtemp(base.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string directory = base + "/big";
    ::mkdir(directory.c_str(), 0755);
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/file%07d.txt", i);
        const int fd = ::open((directory + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0)
            ::close(fd);
    }

    std::printf("the browser on %d files, accessibility bridge on against off, %d rounds (ms, to the paint)\n",
                files, rounds);
    std::printf("%5s %12s %12s %7s   %12s %12s %7s\n", "round", "Ctrl+A off", "Ctrl+A on", "ratio", "key off", "key on",
                "ratio");
    std::vector<double> aOff, aOn, kOff, kOn;
    int status = 0;
    for (int r = 0; r < rounds && status == 0; ++r) {
        Result off, on;
        if (r % 2 == 0) {
            off = runChild(argv[0], display, directory, files, false);
            on = runChild(argv[0], display, directory, files, true);
        } else {
            on = runChild(argv[0], display, directory, files, true);
            off = runChild(argv[0], display, directory, files, false);
        }
        if (!off.ok || !on.ok || off.bridge || !on.bridge) {
            std::fprintf(stderr, "round %d failed (the bridge %s when asked for)\n", r + 1,
                         on.bridge ? "came on" : "did not come on");
            status = 1;
            break;
        }
        aOff.push_back(off.ctrlA);
        aOn.push_back(on.ctrlA);
        kOff.push_back(off.key);
        kOn.push_back(on.key);
        std::printf("%5d %12.2f %12.2f %6.2fx   %12.2f %12.2f %6.2fx\n", r + 1, off.ctrlA, on.ctrlA, on.ctrlA / off.ctrlA,
                    off.key, on.key, on.key / off.key);
    }
    if (!aOn.empty())
        std::printf("%5s %12.2f %12.2f %6.2fx   %12.2f %12.2f %6.2fx\n", "median", median(aOff), median(aOn),
                    median(aOn) / median(aOff), median(kOff), median(kOn), median(kOn) / median(kOff));
    std::printf("goal: with the bridge on, Ctrl+A and a key each under 50 ms\n");
    ::nftw(base.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return status;
}
