// Renames 30,000 files of one directory through the rename engine and the
// real adapter, and as many fresh files with a plain loop of renameat2, and
// prints both times and their ratio.

#include "platform/file_name_codec.h"
#include "platform/posix_file_renamer.h"
#include "renamer/rename_engine.h"
#include "rename_bench_fixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 30000;
constexpr int kRounds = 3;

using qm::bench::AnsweringBoxes;

bool createFiles(const QByteArray &dir)
{
    return qm::bench::createPhotoFiles(dir, kFiles);
}

// Seconds for the engine to rename every file of dir; negative on failure.
double engineRun(const QString &dir)
{
    qm::SelectionList selection;
    for (int i = 0; i < kFiles; ++i)
        selection.append(dir, QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    qm::bench::SilentHost host;
    host.selection = &selection;
    AnsweringBoxes boxes;
    qm::RenameQuestionBoxes questions(boxes, QStringLiteral("bench_rename"));
    qm::PosixFileRenamer renamer;
    qm::RenameEngine engine(host, questions, renamer);
    qm::RenameSettings settings;
    settings.NewName = QStringLiteral("Holiday");
    settings.Scheme = qm::IndexScheme::Index0001;
    settings.KeepExtension = true;

    QElapsedTimer timer;
    timer.start();
    engine.RenameSelection(selection, settings);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Confirmation and completion only: any error box means a failed run.
    return boxes.shown == 2 && selection.isEmpty() ? seconds : -1.0;
}

// Seconds for a plain loop of renameat2 over the files of dir.
double plainRun(const QByteArray &dir)
{
    QElapsedTimer timer;
    timer.start();
    const int dfd = ::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return -1.0;
    char oldName[32];
    char newName[32];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(oldName, sizeof oldName, "photo%05d.jpg", i);
        std::snprintf(newName, sizeof newName, "Holiday%04d.jpg", i + 1);
        if (::renameat2(dfd, oldName, dfd, newName, RENAME_NOREPLACE) != 0) {
            ::close(dfd);
            return -1.0;
        }
    }
    ::close(dfd);
    return timer.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    std::vector<double> engineTimes;
    std::vector<double> plainTimes;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir engineDir;
        QTemporaryDir plainDir;
        const QByteArray engineBytes = qm::encodeFileName(engineDir.path());
        const QByteArray plainBytes = qm::encodeFileName(plainDir.path());
        if (!engineDir.isValid() || !plainDir.isValid() || !createFiles(engineBytes)
            || !createFiles(plainBytes)) {
            std::fprintf(stderr, "cannot create the files to rename\n");
            return 1;
        }
        // Alternate the order so neither side always runs on a warmer cache.
        double engine, plain;
        if (round % 2 == 0) {
            engine = engineRun(engineDir.path());
            plain = plainRun(plainBytes);
        } else {
            plain = plainRun(plainBytes);
            engine = engineRun(engineDir.path());
        }
        if (engine < 0 || plain < 0) {
            std::fprintf(stderr, "a rename failed in round %d\n", round + 1);
            return 1;
        }
        std::printf("round %d: engine %.3f s, plain %.3f s\n", round + 1, engine, plain);
        engineTimes.push_back(engine);
        plainTimes.push_back(plain);
    }
    const double engine = median(engineTimes);
    const double plain = median(plainTimes);
    std::printf("files: %d (median of %d rounds)\n", kFiles, kRounds);
    std::printf("engine: %.3f s\n", engine);
    std::printf("plain renameat2 loop: %.3f s\n", plain);
    std::printf("engine/plain ratio: %.2f\n", engine / plain);
    return 0;
}
