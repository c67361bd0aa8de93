// The costs of the rename safety net on 30,000 files of one directory, each
// beside the plain rename run (the engine and the real adapter, with no check
// and no journal) measured in the same round:
// - the batch check (the directory read and every entry checked): goal at
//   most 10 % of the rename;
// - the journal (written and flushed before the first rename, every step
//   marked): goal at most 15 % on the rename;
// - the undo of the journaled batch: goal at most 1.2x the rename.

#include "platform/file_name_codec.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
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
constexpr int kRounds = 7;

using qm::bench::AnsweringBoxes;

bool createFiles(const QByteArray &dir)
{
    return qm::bench::createPhotoFiles(dir, kFiles);
}

qm::SelectionList selectionOf(const QString &dir)
{
    return qm::bench::photoSelection(dir, kFiles);
}

qm::RenameSettings settings()
{
    qm::RenameSettings s;
    s.NewName = QStringLiteral("Holiday");
    return s;
}

// Seconds for the engine to rename every file of dir; negative on failure.
double engineRun(const QString &dir, qm::DirectoryProbe *probe, qm::RenameJournal *journal)
{
    return qm::bench::engineSeconds(selectionOf(dir), settings(), probe, journal);
}

// Seconds for the check alone: the directory read and the batch checked.
double checkRun(const QString &dir, qm::DirectoryProbe &probe)
{
    const qm::SelectionList selection = selectionOf(dir);
    const qm::RenameSettings s = settings();
    QElapsedTimer timer;
    timer.start();
    const qm::Result<qm::NamePlan> plan = qm::planNewNames(selection, s, qm::numberingOrder(selection, s.Order, {}));
    if (!plan)
        return -1.0;
    const qm::BatchCheck check = qm::checkBatch(selection, *plan, qm::readDirectoryNames(probe, selection));
    const double seconds = timer.nsecsElapsed() / 1e9;
    return check.conflicts.isEmpty() ? seconds : -1.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    qm::PosixDirectoryProbe probe;
    QTemporaryDir state;
    qm::PosixRenameJournal journal(state.path());
    std::vector<double> plain, checked, check, journaled, undo;
    std::vector<double> checkRatio, journalRatio, undoRatio, undoPlainRatio, journalOwn;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir a, b, c;
        if (!createFiles(qm::encodeFileName(a.path())) || !createFiles(qm::encodeFileName(b.path()))
            || !createFiles(qm::encodeFileName(c.path()))) {
            std::fprintf(stderr, "cannot create the files to rename\n");
            return 1;
        }
        const double checkOnly = checkRun(c.path(), probe);
        double p, k, j;
        // Alternate the order so that no run always has the warmer cache.
        if (round % 2 == 0) {
            p = engineRun(a.path(), nullptr, nullptr);
            k = engineRun(b.path(), &probe, nullptr);
            j = engineRun(c.path(), &probe, &journal);
        } else {
            j = engineRun(c.path(), &probe, &journal);
            k = engineRun(b.path(), &probe, nullptr);
            p = engineRun(a.path(), nullptr, nullptr);
        }
        // The journal's own work alone, on the files the plain run renamed:
        // the plan written and flushed, every step marked, the end marked.
        QList<qm::JournalStep> planned;
        planned.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i)
            planned.append({a.path(), QStringLiteral("Holiday%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')),
                            QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0'))});
        qm::PosixRenameJournal spare(state.path() + QStringLiteral("/spare"));
        QElapsedTimer own;
        own.start();
        if (!spare.begin(planned))
            return 1;
        for (int i = 0; i < kFiles; ++i) {
            spare.started(i);
            spare.done(i);
        }
        spare.finish();
        const double ownSeconds = own.nsecsElapsed() / 1e9;
        journalOwn.push_back(ownSeconds / p);

        QElapsedTimer timer;
        timer.start();
        const qm::UndoReport undone = journal.undo();
        const double u = timer.nsecsElapsed() / 1e9;
        if (p < 0 || k < 0 || j < 0 || checkOnly < 0 || undone.renamedBack != kFiles || !undone.notUndone.isEmpty()) {
            std::fprintf(stderr, "a run failed in round %d\n", round + 1);
            return 1;
        }
        std::printf("round %d: rename %.3f s, with check %.3f s (check alone %.3f s), with check and journal %.3f s, "
                    "undo %.3f s\n",
                    round + 1, p, k, checkOnly, j, u);
        checkRatio.push_back(checkOnly / p);
        journalRatio.push_back((j - k) / k);
        undoRatio.push_back(u / j);
        undoPlainRatio.push_back(u / p);
        plain.push_back(p);
        checked.push_back(k);
        check.push_back(checkOnly);
        journaled.push_back(j);
        undo.push_back(u);
    }
    const double p = median(plain), k = median(checked), c = median(check), j = median(journaled), u = median(undo);
    const double cr = median(checkRatio), jr = median(journalRatio), ur = median(undoRatio);
    // Ratios are taken round by round (each figure beside the floor of its
    // own round, on a machine whose speed drifts), then their median.
    std::printf("files: %d (median of %d rounds)\n", kFiles, kRounds);
    std::printf("rename (floor): %.3f s\n", p);
    std::printf("batch check: %.3f s = %.1f %% of the rename (goal at most 10 %%: %s)\n", c, 100 * cr,
                cr <= 0.10 ? "met" : "NOT MET");
    std::printf("journal: %.3f s with it against %.3f s without = %+.1f %% (goal at most 15 %%: %s)\n", j, k,
                100 * jr, jr <= 0.15 ? "met" : "NOT MET");
    std::printf("journal's own work alone (written, flushed, every step marked): %.1f %% of the rename\n",
                100 * median(journalOwn));
    std::printf("undo: %.3f s = %.2fx the journaled rename it undoes, %.2fx the plain rename (goal at most 1.2x: %s)\n",
                u, ur, median(undoPlainRatio), std::max(ur, median(undoPlainRatio)) <= 1.2 ? "met" : "NOT MET");
    return 0;
}
