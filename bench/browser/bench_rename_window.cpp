// The rename window on a directory of 30,000 empty files, driven through its
// commands: Ctrl+A (its menu action) and a click on SELECT, SELECT again with
// everything present, a click on UNSELECT with every entry highlighted, and
// "Select TXT -files". Each figure stands beside a floor measured in the same
// round (the two alternate in order), then the ratio; medians at the end.
// Drawn on the screen; offscreen when there is none and no platform is set.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/answered_services.h"
#include "common/browser_settled.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "shell/message_boxes.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fnmatch.h>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

class SilentBoxes : public qm::MessageBoxes
{
public:
    int shown = 0;
    qm::MsgAnswer show(const QString &, qm::MsgButtons, qm::MsgIcon, const QString &) override
    {
        ++shown;
        return qm::MsgAnswer::Ok;
    }
    void beep() override {}
};

template <typename F>
double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();  // the views' layout and paint count too
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row
{
    const char *what;
    const char *floor;
    std::vector<double> figure = {}, base = {};
    void add(double f, double b)
    {
        figure.push_back(f);
        base.push_back(b);
    }
    void print() const
    {
        std::printf("\n%s  (floor: %s)\n", what, floor);
        std::vector<double> ratios;
        for (size_t i = 0; i < figure.size(); ++i) {
            ratios.push_back(base[i] > 0 ? figure[i] / base[i] : 0);
            std::printf("  round %zu: %9.2f ms  floor %9.2f ms  ratio %7.2f\n", i + 1, figure[i], base[i],
                        ratios.back());
        }
        std::printf("  median : %9.2f ms  floor %9.2f ms  ratio %7.2f\n", median(figure), median(base),
                    median(ratios));
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kFiles = 30000;
    constexpr int kRounds = 7;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray base = QFile::encodeName(dir.path());
    for (int i = 0; i < kFiles; ++i) {
        // Mixed case and digits, so the sort has work to do.
        const QByteArray name = base + '/' + (i % 3 ? "Photo_" : "photo_") + QByteArray::number((i * 7919) % kFiles)
                                + (i % 2 ? ".JPG" : ".txt");
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
    }

    // The real adapters, but boxes that count instead of waiting for a click.
    SilentBoxes boxes;
    qm::PlatformServices platform;
    qm::frmMain w(qm::bench::answeredBy(boxes, platform.renameWindow()));
    w.resize(1024, 768);
    w.show();
    w.Dir1->setPath(dir.path());
    qm::bench::waitForBrowser(*w.Dir1, *w.File1);
    QCoreApplication::processEvents();
    QAction *selectAll = w.findChild<QAction *>("Allaaah");
    QAction *txt = w.findChild<QAction *>("TXT");
    if (!selectAll || !txt || w.File1->count() != kFiles)
        return 1;
    const QStringList names = w.File1->names();
    std::vector<std::string> inMemory;
    for (const QString &n : names)
        inMemory.push_back(n.toStdString());

    // Floors: the same count of names put into and taken out of a list
    // control of the same kind, and the C library's matcher over the names.
    QListWidget spare;
    spare.setUniformItemSizes(w.List2->uniformItemSizes());
    spare.setLayoutMode(w.List2->layoutMode());
    spare.setBatchSize(w.List2->batchSize());
    spare.setSelectionMode(w.List2->selectionMode());
    spare.resize(300, 400);
    spare.show();
    auto fillSpare = [&] { spare.addItems(names); };
    auto emptySpare = [&] { spare.clear(); };

    Row select{"Ctrl+A and a click on SELECT, 30,000 files", "30,000 names added to a list control"};
    Row again{"SELECT again, every file already selected", "30,000 lookups in a set of the names"};
    const QSet<QString> selectedSet(names.begin(), names.end());
    Row unselect{"UNSELECT with every entry highlighted", "a list control of 30,000 names emptied"};
    Row filter{"\"Select TXT -files\" (menu action)", "fnmatch(FNM_CASEFOLD) over the names in memory"};
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
        const bool floorFirst = round % 2 == 0;
        auto pair = [&](Row &row, const std::function<double()> &figure, const std::function<double()> &floor) {
            double f = 0, b = 0;
            if (floorFirst) { b = floor(); f = figure(); } else { f = figure(); b = floor(); }
            row.add(f, b);
        };
        w.Text1->setText(QStringLiteral("*.*"));
        QCoreApplication::processEvents();
        pair(select, [&] { return timeMs([&] { selectAll->trigger(); w.Command1->click(); }); },
             [&] { return timeMs(fillSpare); });
        ok = ok && w.selection().size() == kFiles;
        pair(again, [&] { return timeMs([&] { w.Command1->click(); }); }, [&] {
            // Finding each highlighted name among those selected.
            return timeMs([&] {
                qsizetype found = 0;
                for (const QString &n : names)
                    found += selectedSet.contains(n);
                ok = ok && found == names.size();
            });
        });
        w.List2->selectAll();
        pair(unselect, [&] { return timeMs([&] { w.Command2->click(); }); }, [&] { return timeMs(emptySpare); });
        ok = ok && w.selection().isEmpty();
        pair(filter, [&] { return timeMs([&] { txt->trigger(); }); }, [&] {
            size_t n = 0;
            const double ms = timeMs([&] {
                for (const std::string &name : inMemory)
                    n += ::fnmatch("*.TXT", name.c_str(), FNM_CASEFOLD) == 0;
            });
            ok = ok && int(n) == kFiles / 2;
            return ms;
        });
        ok = ok && w.File1->count() == kFiles / 2 && w.File1->highlightedRows().size() == kFiles / 2;
    }

    std::printf("files in directory: %d; %d rounds\n", kFiles, kRounds);
    for (const Row *r : {&select, &again, &unselect, &filter})
        r->print();
    if (!ok)
        std::fprintf(stderr, "a command did not do what it should\n");
    return ok ? 0 : 1;
}
