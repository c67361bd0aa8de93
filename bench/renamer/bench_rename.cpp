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

bool createFiles(const QByteArray &dir)
{
    return qm::bench::createPhotoFiles(dir, kFiles);
}

// Seconds for the engine to rename every file of dir; negative on failure.
double engineRun(const QString &dir)
{
    qm::RenameSettings settings;
    settings.NewName = QStringLiteral("Holiday");
    settings.Scheme = qm::IndexScheme::Index0001;
    settings.KeepExtension = true;
    return qm::bench::engineSeconds(qm::bench::photoSelection(dir, kFiles), settings);
}

// Seconds for a plain loop of renameat2 over the files of dir.
double plainRun(const QByteArray &dir)
{
    return qm::bench::plainRenameSeconds(
        dir, kFiles, [](char *to, size_t size, int i) { std::snprintf(to, size, "Holiday%04d.jpg", i + 1); });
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
