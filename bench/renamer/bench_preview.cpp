// The preview of the new names on a selection of 30,000 files: one key typed
// into ENTER NEW FILENAME until the preview's table has painted again,
// beside the engine computing the 30,000 new names alone (the floor), round
// by round. Goal: within 2x the floor and under 50 ms. Then the same with
// a name template holding the date taken, on 30,000 JPEGs with EXIF dates:
// one key typed into the template window's field, with the preview open
// beside it, until the table has painted, against the engine computing the
// template's names as RENAME calls it (the dates read once before, as the
// preview has them), and against the names alone without the split.
// Runs on the screen of DISPLAY (Xvfb) when there is one, else offscreen.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/exif_pictures.h"
#include "platform/platform_services.h"
#include "rename_bench_fixture.h"
#include "renamer/directory_probe.h"
#include "renamer/frmMain.h"
#include "renamer/frmNameTemplate.h"
#include "renamer/frmNewNames.h"
#include "renamer/name_recipe.h"
#include "renamer/rename_plan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// 30,000 JPEGs in dir, each with a date taken of its own.
bool writePictures(const QString &dir)
{
    const QByteArray model = qm::test::jpegTakenAt("2021:02:28 08:30:00");
    const qsizetype at = model.indexOf("2021:02:28 08:30:00");
    for (int i = 0; i < kFiles; ++i) {
        QByteArray bytes = model;
        const QByteArray date = qm::bench::takenDateOf(i);
        bytes.replace(at, date.size(), date);
        QFile f(dir + QStringLiteral("/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// The window shown on dir with every file selected and the preview open
// beside it; null when that failed.
qm::frmNewNames *previewOfAll(qm::frmMain &w, const QString &dir)
{
    w.resize(1024, 768);
    w.show();
    w.Dir1->setPath(dir);
    w.File1->highlightAll();
    w.SelectFiles();
    if (w.selection().size() != kFiles)
        return nullptr;
    w.showPreview();
    qm::frmNewNames *preview = w.preview();
    return QTest::qWaitForWindowExposed(preview) ? preview : nullptr;
}

// The keystrokes into the template window's field with the preview open.
int templateRounds(qm::PlatformServices &platform, const QString &dir)
{
    qm::frmMain w(platform.renameWindow());
    qm::frmNewNames *preview = previewOfAll(w, dir);
    if (!preview)
        return 1;

    // The first use of the date taken reads every file once.
    qm::NameRecipe recipe;
    recipe.nameTemplate = QStringLiteral("{taken:yyyy-MM-dd HH.mm.ss}_{counter:width=5}{ext}");
    QElapsedTimer t;
    t.start();
    w.setNameTemplate(recipe, std::make_shared<const qm::CompiledRecipe>(*qm::CompiledRecipe::compile(recipe).recipe));
    const double firstMs = t.nsecsElapsed() / 1e6;
    if (!preview->model()->newNameAt(0).startsWith(QLatin1String("20")))
        return 1;
    QTest::qWait(200);
    PaintCounter counter;
    preview->tblNames->viewport()->installEventFilter(&counter);

    // The floor's facts, read as the preview read them.
    qm::PosixDirectoryProbe probe;
    qm::Exiv2PictureDates adapter;
    qm::DateTakenCache cache(adapter);
    qm::EntryFacts facts;
    qm::readEntryFacts(facts, probe, &cache, w.selection(), qm::FactsNeeded{true, true, true});

    const qm::NameParts parts = qm::splitNames(w.selection());
    std::vector<double> keystroke, floor, ratio, namesOnly, namesRatio;
    int failed = 0;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<qm::frmNameTemplate *>(QApplication::activeModalWidget());
        if (!d) {
            failed = 1;
            return;
        }
        d->txtTemplate->setFocus();
        d->txtTemplate->end(false);
        QTest::qWait(200);
        for (int round = 0; round < kRounds; ++round) {
            const int paintsBefore = counter.paints;
            QElapsedTimer k;
            k.start();
            QTest::keyClick(d->txtTemplate, char('a' + round % 26));
            while (counter.paints == paintsBefore && k.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double keyMs = k.nsecsElapsed() / 1e6;
            if (counter.paints == paintsBefore
                || !preview->model()->newNameAt(0).endsWith(d->txtTemplate->text().right(1))) {
                failed = 1;
                break;
            }
            // The floor: the engine's routine naming the same entries by the
            // same recipe, as RENAME calls it (the split included, as the
            // floor above has it).
            qm::RenameSettings settings = w.currentSettings();
            settings.Recipe = d->compiled();
            k.restart();
            const qm::Result<qm::NamePlan> plan =
                qm::planNewNames(w.selection(), qm::splitNames(w.selection()), settings,
                                 qm::numberingOrderOf(w.selection(), settings.Order, facts), facts);
            const double floorMs = k.nsecsElapsed() / 1e6;
            // The names alone, the split made before, as the preview keeps it.
            k.restart();
            const qm::Result<qm::NamePlan> names = qm::planNewNames(
                w.selection(), parts, settings, qm::numberingOrderOf(w.selection(), settings.Order, facts), facts);
            const double namesMs = k.nsecsElapsed() / 1e6;
            if (!plan || !names || plan->newNames.first() != preview->model()->newNameAt(0)) {
                failed = 1;
                break;
            }
            keystroke.push_back(keyMs);
            floor.push_back(floorMs);
            ratio.push_back(keyMs / floorMs);
            namesOnly.push_back(namesMs);
            namesRatio.push_back(keyMs / namesMs);
            std::printf("template round %d: keystroke to painted table %7.2f ms, engine names %7.2f ms, ratio %5.2f; "
                        "names alone %7.2f ms, ratio %5.2f\n",
                        round + 1, keyMs, floorMs, keyMs / floorMs, namesMs, keyMs / namesMs);
            QTest::qWait(50);
        }
        d->reject();
    });
    w.showNameTemplate();
    if (failed || keystroke.empty()) {
        std::fprintf(stderr, "the template rounds did not run through\n");
        return 1;
    }
    const double k = median(keystroke), f = median(floor), r = median(ratio);
    std::printf("preview of %d JPEGs with {taken} in the template (median of %d rounds)\n", kFiles, kRounds);
    std::printf("first use of the date taken (every file's metadata read once): %.0f ms\n", firstMs);
    std::printf("keystroke to painted table: %.2f ms (goal under 50 ms: %s)\n", k, k < 50 ? "met" : "NOT MET");
    std::printf("engine computing the names: %.2f ms\n", f);
    std::printf("ratio: %.2f (goal at most 2.0: %s)\n", r, r <= 2.0 ? "met" : "NOT MET");
    std::printf("the names alone, without the split: %.2f ms, ratio %.2f\n", median(namesOnly), median(namesRatio));
    return 0;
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
    qm::frmNewNames *preview = previewOfAll(w, dir.path());
    if (!preview)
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

    QTemporaryDir pictures;
    if (!pictures.isValid() || !writePictures(pictures.path())) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    return templateRounds(platform, pictures.path());
}
