// The preview of the new names on a selection of 30,000 files: one key typed
// into ENTER NEW FILENAME until the preview's table has painted again,
// beside the engine computing the 30,000 new names alone (the floor), round
// by round. Goal: within 2x the floor and under 50 ms. Runs on the screen of
// DISPLAY (Xvfb) when there is one, else offscreen.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "renamer/frmNewNames.h"
#include "renamer/rename_plan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 30000;
constexpr int kRounds = 9;

// Counts the paints of one widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray base = QFile::encodeName(dir.path());
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray name = base + "/photo_" + QByteArray::number(i) + (i % 2 ? ".JPG" : ".txt");
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
    }

    qm::PlatformServices platform;
    qm::frmMain w(platform.renameWindow());
    w.resize(1024, 768);
    w.show();
    w.Dir1->setPath(dir.path());
    w.File1->highlightAll();
    w.SelectFiles();
    if (w.selection().size() != kFiles)
        return 1;
    w.showPreview();
    qm::frmNewNames *preview = w.preview();
    if (!QTest::qWaitForWindowExposed(preview))
        return 1;
    QTest::qWait(200);
    PaintCounter counter;
    preview->tblNames->viewport()->installEventFilter(&counter);
    w.Text3->setFocus();

    std::vector<double> keystroke, floor, ratio;
    for (int round = 0; round < kRounds; ++round) {
        // The floor: the engine's routine on the same selection and settings.
        const qm::RenameSettings settings = w.currentSettings();
        QElapsedTimer t;
        t.start();
        const qm::Result<qm::NamePlan> plan = qm::planNewNames(
            w.selection(), settings, qm::numberingOrder(w.selection(), settings.Order, {}));
        const double floorMs = t.nsecsElapsed() / 1e6;
        if (!plan || plan->newNames.size() != kFiles)
            return 1;

        const int paintsBefore = counter.paints;
        t.restart();
        QTest::keyClick(w.Text3, char('a' + round % 26));
        while (counter.paints == paintsBefore && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double keyMs = t.nsecsElapsed() / 1e6;
        if (counter.paints == paintsBefore) {
            std::fprintf(stderr, "the table did not paint again\n");
            return 1;
        }
        const QString shown = preview->model()->newNameAt(0);
        if (!shown.startsWith(w.Text3->text()))
            return 1;
        keystroke.push_back(keyMs);
        floor.push_back(floorMs);
        ratio.push_back(keyMs / floorMs);
        std::printf("round %d: keystroke to painted table %7.2f ms, engine names %7.2f ms, ratio %5.2f\n", round + 1,
                    keyMs, floorMs, keyMs / floorMs);
        QTest::qWait(50);
    }
    const double k = median(keystroke), f = median(floor), r = median(ratio);
    std::printf("preview of %d entries on %s (median of %d rounds)\n", kFiles,
                qPrintable(QGuiApplication::platformName()), kRounds);
    std::printf("keystroke to painted table: %.2f ms (goal under 50 ms: %s)\n", k, k < 50 ? "met" : "NOT MET");
    std::printf("engine computing the names: %.2f ms\n", f);
    std::printf("ratio: %.2f (goal at most 2.0: %s)\n", r, r <= 2.0 ? "met" : "NOT MET");
    return 0;
}
