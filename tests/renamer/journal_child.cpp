// Helper of tst_rename_journal, not a test: runs RENAME on every file of a
// directory, with the real engine, renamer, probe and journal, and kills
// itself with SIGKILL at a chosen point of the run.
// Usage: journal_child STATE_DIR WORK_DIR START_NUMBER MODE N
// MODE: "before" dies as the (N+1)th rename begins; "after" right after the
// Nth rename, before the engine marks it done (and, where the file system
// lacks the no-replace flag, between the link and the unlink of the
// (N+1)th, as "link" does); "link" forces the hard-link
// fallback and dies between the link and the unlink of the (N+1)th rename;
// "placeholder" forces the placeholder fallback and dies between the
// reservation and the rename of the (N+1)th; "fusefat" does the same on a
// file system that itself has neither the flag nor hard links.

#include "fake_rename_host.h"

#include "platform/posix_directory_probe.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
#include "renamer/rename_engine.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

using namespace qm;

namespace {

class KillingCalls : public DirectoryCalls
{
public:
    QByteArray mode;
    int n = 0;
    int renames = 0;

    int renameNoReplace(int dirFd, const char *from, const char *to) override
    {
        if (mode == "link" || mode == "placeholder") {
            errno = EINVAL;
            return -1;
        }
        if (mode == "before" && renames == n)
            ::raise(SIGKILL);
        const int r = DirectoryCalls::renameNoReplace(dirFd, from, to);
        if (r == 0 && ++renames == n && mode == "after")
            ::raise(SIGKILL);
        return r;
    }
    int link(int dirFd, const char *from, const char *to) override
    {
        if (mode == "placeholder") {
            errno = EPERM;
            return -1;
        }
        const int r = DirectoryCalls::link(dirFd, from, to);
        if (r == 0 && renames++ == n)
            ::raise(SIGKILL);
        return r;
    }
    int createExclusive(int dirFd, const char *name, bool directory) override
    {
        const int r = DirectoryCalls::createExclusive(dirFd, name, directory);
        if (r == 0 && renames++ == n)
            ::raise(SIGKILL);
        return r;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: journal_child STATE_DIR WORK_DIR START_NUMBER MODE N\n");
        return 2;
    }
    const QString workDir = QString::fromLocal8Bit(argv[2]);
    KillingCalls calls;
    calls.mode = argv[4];
    calls.n = std::atoi(argv[5]);

    PosixFileRenamer renamer(calls);
    PosixDirectoryProbe probe;
    PosixRenameJournal journal(QString::fromLocal8Bit(argv[1]));
    SelectionList selection;
    test::FakeRenameHost host(&selection);
    test::FakeMessageBoxes boxes;
    boxes.chosen = {0};  // a safe order, should the batch need one
    RenameQuestionBoxes questions(boxes, test::testExecutableName());
    RenameEngine engine(host, questions, renamer, &probe, &journal);

    // The order of selection, one name a line, beside WORK_DIR.
    QFile order(workDir + QStringLiteral("/../order.txt"));
    if (!order.open(QIODevice::ReadOnly))
        return 3;
    for (const QByteArray &line : order.readAll().split('\n')) {
        if (!line.isEmpty())
            selection.append(workDir, QString::fromUtf8(line));
    }
    RenameSettings settings;
    settings.NewName = QStringLiteral("f");
    settings.Scheme = IndexScheme::OwnStart;
    settings.StartText = QString::fromLocal8Bit(argv[3]);
    engine.RenameSelection(selection, settings);
    for (const test::ShownBox &b : boxes.shown)
        std::printf("%s\n", qPrintable(b.title));
    return 0;
}
