// The rename window's browser on 200,000 files, driven as a user drives it:
// a real mouse click on the directory tree, Ctrl+A through the Options menu
// action, keys typed into the pattern field. Each figure stands beside a
// floor measured in the same run, round by round (the two alternate within
// a round), and the ratio of each round; the medians close the table.
// The directories are made in a temporary directory and removed at the end;
// after the first round every read comes from the kernel's caches, for the
// floors as for the window. Drawn on the screen; offscreen when there is
// none and no platform is set.
//
//   bench_browser [files] [rounds]     (default 200000 files, 7 rounds)
//
// The files go under $TMPDIR (else /tmp); TMPDIR=/dev/shm measures on tmpfs.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "browser/directory_lister.h"
#include "browser/file_pattern.h"
#include "common/answered_services.h"
#include "common/browser_settled.h"
#include "common/paint_watch.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "shell/message_boxes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <functional>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The real lister, counting the directories it reads.
class CountingLister : public qm::DirectoryLister
{
public:
    explicit CountingLister(qm::DirectoryLister *real) : m_real(real) {}
    std::optional<qm::DirectoryEntries> list(const QString &directory) override
    {
        ++reads;
        return m_real->list(directory);
    }
    // The real lister's reads, as the program makes them, counted.
    EntriesReader entriesReader() override
    {
        return [this, read = m_real->entriesReader()](const QString &directory) {
            ++reads;
            return read(directory);
        };
    }
    void readFacts(QList<qm::ListedFile> &rows, qm::FileFactSet facts) override { m_real->readFacts(rows, facts); }
    QStringList drives() override { return m_real->drives(); }
    QString driveOf(const QString &path) override { return m_real->driveOf(path); }
    std::atomic<int> reads{0}; // on the reads' threads

private:
    qm::DirectoryLister *m_real;
};

using qm::bench::PaintWatch;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long rssKiB()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kib = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(f);
    return kib;
}

bool makeFiles(const QByteArray &dir, int count, int nameBytes)
{
    if (::mkdir(dir.constData(), 0755) != 0)
        return false;
    std::string name;
    for (int i = 0; i < count; ++i) {
        // Mixed case and numbers in no order, so the sort has work to do.
        char head[64];
        std::snprintf(head, sizeof head, "%s%06d", i % 3 ? "Photo_" : "photo_", int((i * 7919LL) % count));
        name = head;
        const char *ext = i % 2 ? ".JPG" : ".txt";
        while (int(name.size() + 4) < nameBytes)
            name.push_back(char('a' + (name.size() + i) % 26));
        name += ext;
        const std::string path = dir.toStdString() + '/' + name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// The floor of a click: what C does for the same listing, read every name of
// the directory and sort them without regard to case.
double cReaddirAndSort(const QByteArray &dir, size_t *count)
{
    QElapsedTimer t;
    t.start();
    DIR *d = ::opendir(dir.constData());
    std::vector<char *> names;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
            continue;
        names.push_back(::strdup(e->d_name));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), [](const char *a, const char *b) { return ::strcasecmp(a, b) < 0; });
    const double ms = t.nsecsElapsed() / 1e6;
    *count = names.size();
    for (char *n : names)
        std::free(n);
    return ms;
}

// The floor of a key: the C library's own matcher over names held in memory.
double cFilter(const std::vector<std::string> &names, const char *pattern, size_t *matched)
{
    QElapsedTimer t;
    t.start();
    size_t n = 0;
    for (const std::string &name : names)
        n += ::fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0;
    *matched = n;
    return t.nsecsElapsed() / 1e6;
}

struct Row
{
    const char *what;
    const char *floor;
    const char *unit;
    std::vector<double> figure = {}, base = {};
};

void printRows(const std::vector<Row> &rows)
{
    for (const Row &r : rows) {
        std::printf("\n%s  (floor: %s)\n", r.what, r.floor);
        std::vector<double> ratios;
        for (size_t i = 0; i < r.figure.size(); ++i) {
            ratios.push_back(r.base[i] > 0 ? r.figure[i] / r.base[i] : 0);
            std::printf("  round %zu: %9.2f %s  floor %9.2f %s  ratio %6.2f\n", i + 1, r.figure[i], r.unit,
                        r.base[i], r.unit, ratios.back());
        }
        std::printf("  median : %9.2f %s  floor %9.2f %s  ratio %6.2f\n", median(r.figure), r.unit,
                    median(r.base), r.unit, median(ratios));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int kFiles = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int kRounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 7);
    constexpr int kNamesForLength = 30000;

    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    const QByteArray root = QFile::encodeName(tmp.path());
    const QByteArray big = root + "/big", empty = root + "/empty", longNames = root + "/long",
                     shortNames = root + "/short";
    std::printf("making %d files (and 2 x %d for the name lengths) in %s ...\n", kFiles, kNamesForLength,
                root.constData());
    std::fflush(stdout);
    if (!makeFiles(big, kFiles, 14) || !makeFiles(empty, 0, 14) || !makeFiles(longNames, kNamesForLength, 255)
        || !makeFiles(shortNames, kNamesForLength, 14)) {
        std::fprintf(stderr, "cannot create the test files\n");
        return 1;
    }

    SilentBoxes boxes;
    qm::PlatformServices platform;
    const qm::RenameWindowServices real = platform.renameWindow();
    CountingLister lister(&real.directoryLister);
    qm::frmMain w(qm::bench::answeredBy(boxes, real, &lister));
    w.resize(1024, 768);
    w.show();
    QTreeWidget *tree = w.Dir1;
    QAbstractItemView *files = w.File1;
    QLineEdit *pattern = w.Text1;
    QAction *selectAll = w.findChild<QAction *>(QStringLiteral("Allaaah"));
    if (!selectAll)
        return 1;
    PaintWatch painted(files->viewport());
    // A click ends with the paint of the rows read, not with one while the
    // read is under way.
    painted.ready = [&w] { return qm::bench::browserSettled(*w.Dir1, *w.File1); };
    w.Dir1->setPath(QString::fromLocal8Bit(empty));
    while (!QTest::qWaitForWindowExposed(&w)) {}
    QCoreApplication::processEvents();

    auto rowOf = [&](const char *name) -> QTreeWidgetItem * {
        const auto found = tree->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    // A real click on a row of the tree, then the event loop until the file
    // list has painted.
    auto click = [&](const char *name) -> double {
        QTreeWidgetItem *item = rowOf(name);
        if (!item) {
            std::fprintf(stderr, "no row %s in the tree\n", name);
            std::exit(1);
        }
        tree->scrollToItem(item);  // fully in view, so the click itself does not scroll
        QCoreApplication::processEvents();
        const QPoint at = tree->visualItemRect(item).center();
        const int before = painted.paints;
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        painted.waitForPaint(before, 20000);
        return t.nsecsElapsed() / 1e6;
    };
    auto listedRows = [&] { return files->model()->rowCount(); };

    // Memory: the window on an empty directory, then on the big one.
    const long emptyKiB = rssKiB();
    click("big");
    const long openKiB = rssKiB();
    if (listedRows() != kFiles) {
        std::fprintf(stderr, "the file list shows %d of %d files\n", listedRows(), kFiles);
        return 1;
    }
    double namesKiB = 0;  // the names themselves, as UTF-16 text
    {
        for (int r = 0; r < listedRows(); ++r)
            namesKiB += files->model()->index(r, 0).data().toString().size() * 2 / 1024.0;
    }
    click("empty");

    std::vector<std::string> inMemory;  // the big directory's names, for the filter floor
    {
        DIR *d = ::opendir(big.constData());
        while (const dirent *e = ::readdir(d))
            if (e->d_name[0] != '.')
                inMemory.emplace_back(e->d_name);
        ::closedir(d);
    }

    Row clickRow{"click on the tree to the file list painted, big directory", "C readdir + strcasecmp sort", "ms"};
    Row ctrlA{"Ctrl+A (Select All (Files)) with the pattern already \"*.*\"", "highlighting every row alone", "ms"};
    Row key{"one key typed into the pattern field (slowest of \"*.t\", \"*.tx\", \"*.txt\")",
            "fnmatch(FNM_CASEFOLD) over the names in memory", "ms"};
    Row lengths{"30,000 names of 255 bytes, click to painted", "30,000 names of 14 bytes, same click", "ms"};
    Row kernelLengths{"the kernel's share: C readdir + sort of the 255-byte names", "the same of the 14-byte names",
                      "ms"};
    int readsPerClick = -1, readsPerKey = -1, readsPerCtrlA = -1;
    size_t floorCount = 0;

    for (int round = 0; round < kRounds; ++round) {
        const bool floorFirst = round % 2 == 0;

        // Click.
        double floorMs = 0, ms = 0;
        auto theFloor = [&] { floorMs = cReaddirAndSort(big, &floorCount); };
        auto theClick = [&] {
            click("empty");
            const int reads = lister.reads;
            ms = click("big");
            readsPerClick = lister.reads - reads;
        };
        if (floorFirst) { theFloor(); theClick(); } else { theClick(); theFloor(); }
        clickRow.figure.push_back(ms);
        clickRow.base.push_back(floorMs);

        // Ctrl+A through the menu action, the pattern already "*.*".
        auto highlightOnly = [&] {
            files->clearSelection();
            QCoreApplication::processEvents();
            const int before = painted.paints;
            QElapsedTimer t;
            t.start();
            files->selectionModel()->select(
                QItemSelection(files->model()->index(0, 0), files->model()->index(listedRows() - 1, 0)),
                QItemSelectionModel::Select);
            painted.waitForPaint(before, 20000);
            floorMs = t.nsecsElapsed() / 1e6;
        };
        auto theCommand = [&] {
            files->clearSelection();
            QCoreApplication::processEvents();
            const int before = painted.paints;
            const int reads = lister.reads;
            QElapsedTimer t;
            t.start();
            selectAll->trigger();
            painted.waitForPaint(before, 20000);
            ms = t.nsecsElapsed() / 1e6;
            readsPerCtrlA = lister.reads - reads;
        };
        if (floorFirst) { highlightOnly(); theCommand(); } else { theCommand(); highlightOnly(); }
        if (files->selectionModel()->selectedRows().size() != kFiles) {
            std::fprintf(stderr, "Ctrl+A highlighted %lld of %d rows\n",
                         qlonglong(files->selectionModel()->selectedRows().size()), kFiles);
            return 1;
        }
        ctrlA.figure.push_back(ms);
        ctrlA.base.push_back(floorMs);

        // Keys typed into the pattern field: "*." then t, x, t.
        pattern->setFocus();
        pattern->setText(QStringLiteral("*."));
        QCoreApplication::processEvents();
        double slowest = 0, slowestFloor = 0;
        const char *steps[] = {"*.t", "*.tx", "*.txt"};
        const Qt::Key keys[] = {Qt::Key_T, Qt::Key_X, Qt::Key_T};
        int reads = lister.reads;
        for (int k = 0; k < 3; ++k) {
            size_t matched = 0;
            const double f = cFilter(inMemory, steps[k], &matched);
            const int before = painted.paints;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(pattern, keys[k]);
            // "*.t" and "*.tx" match nothing: the list only paints when it had rows.
            if (listedRows() > 0 || k == 0)
                painted.waitForPaint(before, 20000);
            else
                QCoreApplication::processEvents();
            slowest = std::max(slowest, t.nsecsElapsed() / 1e6);
            slowestFloor = std::max(slowestFloor, f);
            if (k == 2 && size_t(listedRows()) != matched) {
                std::fprintf(stderr, "the pattern %s lists %d, fnmatch finds %zu\n", steps[k], listedRows(),
                             matched);
                return 1;
            }
        }
        readsPerKey = lister.reads - reads;
        key.figure.push_back(slowest);
        key.base.push_back(slowestFloor);
        pattern->setText(QStringLiteral("*.*"));
        QCoreApplication::processEvents();

        // Name lengths: the same click on 30,000 short and 30,000 long names.
        double longMs = 0, shortMs = 0;
        auto shortClick = [&] { click("empty"); shortMs = click("short"); };
        auto longClick = [&] { click("empty"); longMs = click("long"); };
        if (floorFirst) { shortClick(); longClick(); } else { longClick(); shortClick(); }
        lengths.figure.push_back(longMs);
        lengths.base.push_back(shortMs);
        size_t unused = 0;
        double cLong = 0, cShort = 0;
        if (floorFirst) {
            cShort = cReaddirAndSort(shortNames, &unused);
            cLong = cReaddirAndSort(longNames, &unused);
        } else {
            cLong = cReaddirAndSort(longNames, &unused);
            cShort = cReaddirAndSort(shortNames, &unused);
        }
        kernelLengths.figure.push_back(cLong);
        kernelLengths.base.push_back(cShort);
        click("empty");
    }

    std::printf("\nfiles in the big directory: %d (C floor counted %zu); %d rounds\n", kFiles, floorCount, kRounds);
    std::printf("memory: %.1f MiB with the window on an empty directory, %.1f MiB after the first opening\n"
                "        of the big directory: %.1f MiB above the empty window (floor: the names as UTF-16,\n"
                "        %.1f MiB; ratio %.2f); %.1f MiB at the end\n",
                emptyKiB / 1024.0, openKiB / 1024.0, (openKiB - emptyKiB) / 1024.0, namesKiB / 1024.0,
                (openKiB - emptyKiB) / namesKiB, rssKiB() / 1024.0);
    std::printf("directory reads: %d per click on the tree, %d for Ctrl+A, %d for three keys typed\n",
                readsPerClick, readsPerCtrlA, readsPerKey);
    printRows({clickRow, ctrlA, key, lengths, kernelLengths});
    std::printf("\ngoals: click within 3x of its floor; Ctrl+A under 10 ms; a key under 50 ms and no read;\n"
                "       long names within 1.5x of short ones; under 60 MiB above the empty window\n");
    return 0;
}
