// Helper of tst_rename_history, not a test: one of two programs that write
// the same history at once. Renames the one file of WORK_DIR COUNT times,
// each time a batch of its own, with the real engine, renamer and journal.
// Usage: history_writer STATE_DIR WORK_DIR COUNT
// Prints the new name of every batch, one a line.

#include "fake_rename_host.h"

#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
#include "renamer/rename_engine.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace qm;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: history_writer STATE_DIR WORK_DIR COUNT\n");
        return 2;
    }
    const QString workDir = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    PosixFileRenamer renamer;
    PosixRenameJournal journal(QString::fromLocal8Bit(argv[1]));
    for (int i = 0; i < count; ++i) {
        const QStringList names = QDir(workDir).entryList(QDir::Files);
        if (names.size() != 1)
            return 3;
        SelectionList selection;
        selection.append(workDir, names.first());
        test::FakeRenameHost host(&selection);
        test::FakeMessageBoxes boxes;
        RenameQuestionBoxes questions(boxes, test::testExecutableName());
        RenameEngine engine(host, questions, renamer, nullptr, &journal);
        RenameSettings settings;
        settings.NewName = QStringLiteral("v%1_").arg(i);
        const RenameOutcome outcome = engine.RenameSelection(selection, settings);
        if (outcome.end != RenameOutcome::End::Completed || outcome.renamed != 1)
            return 4;
        std::printf("%s\n", qPrintable(QDir(workDir).entryList(QDir::Files).value(0)));
    }
    return 0;
}
