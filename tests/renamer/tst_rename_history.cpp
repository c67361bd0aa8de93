// The history of rename batches on real files: an older batch undone after
// a newer one renamed some of its files again, files changed, gone or whose
// old names are taken since, the oldest batch dropped at the 21st, the
// single journal of the program before taken in, journal files it cannot
// read reported and left as they are, and two programs writing the history
// at once. Every file holds contents of its own, so that each check says
// which file is under which name.

#include "fake_rename_host.h"

#include "common/fat_mount.h"
#include "common/test_tree.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
#include "renamer/history_commands.h"
#include "renamer/last_batch_commands.h"
#include "renamer/rename_engine.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/do_nothing_ports.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

// name -> contents of every file of a directory.
using Contents = QMap<QString, QByteArray>;

Contents contentsOf(const QString &dir)
{
    Contents out;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir + "/" + n);
        out.insert(n, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
    }
    return out;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ownContent(const QString &name)
{
    return "the file first called " + name.toUtf8() + "\n";
}

// A batch through the engine and the real journal: names (selected in this
// order) become base1.dat, base2.dat and so on. The engine's questions are
// answered with OK (and a safe order where it needs one).
void renameBatch(PosixRenameJournal &journal, const QString &dir, const QStringList &names, const QString &base)
{
    SelectionList selection;
    for (const QString &n : names)
        QVERIFY(selection.append(dir, n));
    test::FakeRenameHost host(&selection);
    test::FakeMessageBoxes boxes;
    boxes.chosen = {0};
    PosixFileRenamer renamer;
    PosixDirectoryProbe probe;
    RenameQuestionBoxes questions(boxes, test::testExecutableName());
    RenameEngine engine(host, questions, renamer, &probe, &journal);
    RenameSettings s;
    s.NewName = base;
    s.Scheme = IndexScheme::OwnStart;
    s.StartText = QStringLiteral("1");
    const RenameOutcome outcome = engine.RenameSelection(selection, s);
    QCOMPARE(outcome.end, RenameOutcome::End::Completed);
    QCOMPARE(outcome.renamed, int(names.size()));
}

QList<qint64> numbersOf(const HistoryListing &l)
{
    QList<qint64> out;
    for (const HistoryBatch &b : l.batches)
        out.append(b.number);
    return out;
}

const HistoryBatch *batchOf(const HistoryListing &l, qint64 number)
{
    for (const HistoryBatch &b : l.batches) {
        if (b.number == number)
            return &b;
    }
    return nullptr;
}

// The journal line of a step as the program before the history wrote it.
QByteArray oldStepLine(char mark, const QString &dir, const QString &from, const QString &to)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dir + "/" + to).constData(), &st) != 0
        && ::stat(QFile::encodeName(dir + "/" + from).constData(), &st) != 0)
        return {};
    char line[256];
    std::snprintf(line, sizeof line, "%c 0 %llu %llu 1 %s %s\n", mark, static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), qPrintable(from), qPrintable(to));
    return line;
}

} // namespace

class TestRenameHistory : public QObject
{
    Q_OBJECT
private slots:
    void undoOfAnOlderBatchAfterANewerOneRenamedSomeOfItsFiles();
    void onAFileSystemThatIgnoresCase();
    void filesChangedOrGoneSince_data();
    void filesChangedOrGoneSince();
    void oldNamesTakenSince_data();
    void oldNamesTakenSince();
    void theTwentyFirstBatchDropsTheOldest();
    void theOldJournalIsTakenIn_data();
    void theOldJournalIsTakenIn();
    void unreadableJournalsAreReportedAndLeftAsTheyAre_data();
    void unreadableJournalsAreReportedAndLeftAsTheyAre();
    void aBatchInUseIsNeitherUndoneNorDropped();
    void aRunThatRenamedNothingHasNothingToUndo();
    void twoWritersAtOnce();
};

// The must-show: six files renamed, then three of them renamed again by a
// newer batch. The older batch's undo asks for the newer one first; said
// yes to, it renames back the three that are as it left them and leaves the
// others, naming the newer batch; once that one is undone too, every file
// has its first name and its own contents again.
void TestRenameHistory::undoOfAnOlderBatchAfterANewerOneRenamedSomeOfItsFiles()
{
    QTemporaryDir work, state;
    const QStringList first{"p1.dat", "p2.dat", "p3.dat", "p4.dat", "p5.dat", "p6.dat"};
    QVERIFY(test::makeTree(work.path(), first, ownContent));
    const Contents before = contentsOf(work.path());
    PosixRenameJournal journal(state.path());
    renameBatch(journal, work.path(), first, "q");                          // p1..p6 -> q1..q6
    renameBatch(journal, work.path(), {"q2.dat", "q4.dat", "q6.dat"}, "r"); // q2, q4, q6 -> r1, r2, r3
    const Contents afterBoth = contentsOf(work.path());
    QCOMPARE(afterBoth.value("r2.dat"), ownContent("p4.dat"));

    const HistoryListing listing = journal.batches();
    QCOMPARE(numbersOf(listing), (QList<qint64>{2, 1}));
    QCOMPARE(listing.batches.at(0).files, 3);
    QCOMPARE(listing.batches.at(1).files, 6);
    QCOMPARE(listing.batches.at(1).folders, QStringList{work.path()});
    QCOMPARE(listing.batches.at(1).state, BatchState::Complete);
    QVERIFY(listing.faults.isEmpty());

    // The walk of the whole list and the check of one batch say the same.
    const std::unique_ptr<UndoChecks> walk = journal.checks(listing);
    const std::optional<CheckedBatch> newer = walk->next();
    const std::optional<CheckedBatch> older = walk->next();
    QVERIFY(newer && older && !walk->next());
    QCOMPARE(newer->batch, 2);
    QVERIFY(newer->check);
    QCOMPARE(newer->check->renameBack, 3);
    QVERIFY(older->check);
    const Result<UndoCheck> checked = journal.check(1);
    QVERIFY(checked);
    for (const UndoCheck &c : {*older->check, *checked}) {
        QCOMPARE(c.files, 6);
        QCOMPARE(c.renameBack, 3);
        QCOMPARE(c.renamedAgainBy, QList<qint64>{2});
        QCOMPARE(c.staying.size(), 3);
        for (const NotUndone &n : c.staying) {
            QCOMPARE(n.why, UndoFailure::RenamedAgain);
            QCOMPARE(n.laterBatch, 2);
        }
    }
    QCOMPARE(contentsOf(work.path()), afterBoth); // a check changes nothing

    // Asked for the newer batch first, the user says no: nothing moves.
    test::FakeMessageBoxes boxes;
    boxes.answers = {MsgAnswer::No};
    BatchUndone undone = UndoBatchCommand(journal, 1, boxes, doNothingPointer());
    QVERIFY(!undone.touchedDisk);
    QCOMPARE(undone.undoFirst, 2);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.at(0).buttons, MsgButtons::YesNoDefaultNo);
    QCOMPARE(boxes.shown.at(0).text,
             str(sid::RenamedAgainQuestion, {3, 1, 2}) + QChar(13) + str(sid::RenameBackTheOthers, {3}));
    QCOMPARE(contentsOf(work.path()), afterBoth);

    // Yes: the three the newer batch left alone go back, the others stay.
    boxes.shown.clear();
    boxes.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
    undone = UndoBatchCommand(journal, 1, boxes, doNothingPointer());
    QVERIFY(undone.touchedDisk);
    QCOMPARE(boxes.shown.size(), 2);
    const QString report = boxes.shown.at(1).text;
    QVERIFY2(report.startsWith(str(sid::RenamedBack, {3})), qPrintable(report));
    QVERIFY2(report.contains("q2.dat \u2192 p2.dat: " + str(sid::UndoRenamedAgain, {2})), qPrintable(report));
    Contents expected = afterBoth;
    for (const char *n : {"1", "3", "5"})
        expected.insert(QStringLiteral("p%1.dat").arg(n), expected.take(QStringLiteral("q%1.dat").arg(n)));
    QCOMPARE(contentsOf(work.path()), expected);
    QCOMPARE(batchOf(journal.batches(), 1)->state, BatchState::PartlyUndone);
    const Result<UndoCheck> partly = journal.check(1);
    QVERIFY(partly);
    QCOMPARE(partly->files, 3);
    QCOMPARE(partly->renameBack, 0);

    // Nothing of it can go back now: said so, with the batch to undo first.
    boxes.shown.clear();
    undone = UndoBatchCommand(journal, 1, boxes, doNothingPointer());
    QCOMPARE(undone.undoFirst, 2);
    QVERIFY(boxes.shown.at(0).text.startsWith(str(sid::NothingToRenameBack, {1})));
    QVERIFY(boxes.shown.at(0).text.endsWith(str(sid::RenamedAgainFirst, {3, 2})));

    // The newer batch, then the rest of the older one.
    boxes.shown.clear();
    boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    QVERIFY(UndoBatchCommand(journal, 2, boxes, doNothingPointer()).touchedDisk);
    QCOMPARE(boxes.shown.at(0).text, str(sid::BatchUndoQuestion, {3, 2}));
    QCOMPARE(journal.check(1)->renameBack, 3);
    boxes.shown.clear();
    boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    QVERIFY(UndoBatchCommand(journal, 1, boxes, doNothingPointer()).touchedDisk);
    QCOMPARE(boxes.shown.at(1).text, str(sid::RenamedBack, {3}));
    QCOMPARE(contentsOf(work.path()), before);
    const HistoryListing end = journal.batches();
    QCOMPARE(batchOf(end, 1)->state, BatchState::Undone);
    QCOMPARE(batchOf(end, 2)->state, BatchState::Undone);
    QVERIFY(!journal.undo(1));
    QCOMPARE(journal.undo(1).error().stringId, sid::BatchUndoneAlready);
}

// The same on FAT through FUSE (names that ignore case, no hard links, no
// no-replace rename), with a newer batch that changes only the case of a
// name: its undo and the older one's give every file its name back.
void TestRenameHistory::onAFileSystemThatIgnoresCase()
{
    test::FatMount fat;
    if (!fat.mounted())
        QSKIP(qPrintable(fat.why()));
    QTemporaryDir state;
    const QString work = fat.path();
    const QStringList first{"a1.dat", "a2.dat", "a3.dat", "a4.dat"};
    QVERIFY(test::makeTree(work, first, ownContent));
    const Contents before = contentsOf(work);
    PosixRenameJournal journal(state.path());
    renameBatch(journal, work, first, "q");      // a1..a4 -> q1..q4
    renameBatch(journal, work, {"q1.dat"}, "Q"); // q1 -> Q1, its case only
    renameBatch(journal, work, {"q3.dat"}, "z"); // q3 -> z1
    QCOMPARE(contentsOf(work).value("Q1.dat"), ownContent("a1.dat"));

    const Result<UndoCheck> older = journal.check(1);
    QVERIFY(older);
    QCOMPARE(older->renameBack, 2);
    QCOMPARE(older->renamedAgainBy, (QList<qint64>{2, 3}));
    // Its old name is its own in other letters: not taken.
    const Result<UndoCheck> caseOnly = journal.check(2);
    QVERIFY(caseOnly);
    QCOMPARE(caseOnly->renameBack, 1);

    const Result<UndoReport> part = journal.undo(1);
    QVERIFY(part);
    QCOMPARE(part->renamedBack, 2);
    QCOMPARE(journal.undo(3)->renamedBack, 1);
    QCOMPARE(journal.undo(2)->renamedBack, 1);
    QCOMPARE(contentsOf(work).value("q1.dat"), ownContent("a1.dat"));
    QCOMPARE(journal.check(1)->renameBack, 2);
    QCOMPARE(journal.undo(1)->renamedBack, 2);
    QCOMPARE(contentsOf(work), before);
}

void TestRenameHistory::filesChangedOrGoneSince_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("goesBack"); // b2 gets its old name again
    QTest::addColumn<int>("why");       // else why it stays (UndoFailure)
    QTest::newRow("edited in place") << "edit" << true << 0;
    QTest::newRow("replaced by a new file") << "replace" << false << int(UndoFailure::OtherFileThere);
    QTest::newRow("deleted") << "delete" << false << int(UndoFailure::FileGone);
    QTest::newRow("renamed by hand") << "move" << false << int(UndoFailure::FileGone);
}

// The file of the second name changed since the batch: an edit keeps it
// the same file, which goes back with its new contents; a file written
// over it (an editor's save as a new file) is another file and stays, as
// does a file that is gone from the name. The check says beforehand what
// the undo then does.
void TestRenameHistory::filesChangedOrGoneSince()
{
    QFETCH(QString, change);
    QFETCH(bool, goesBack);
    QFETCH(int, why);
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"a1.dat", "a2.dat", "a3.dat"}, ownContent));
    PosixRenameJournal journal(state.path());
    renameBatch(journal, work.path(), {"a1.dat", "a2.dat", "a3.dat"}, "b");
    const QString b2 = work.filePath("b2.dat");
    if (change == "edit") {
        QFile f(b2);
        QVERIFY(f.open(QIODevice::Append));
        f.write("edited\n");
    } else if (change == "replace") {
        QVERIFY(test::writeFile(work.filePath("b2.dat.tmp"), "saved anew\n"));
        QVERIFY(::rename(QFile::encodeName(work.filePath("b2.dat.tmp")).constData(), QFile::encodeName(b2).constData())
                == 0);
    } else if (change == "delete") {
        QVERIFY(QFile::remove(b2));
    } else {
        QVERIFY(QFile::rename(b2, work.filePath("elsewhere.dat")));
    }
    const Contents changed = contentsOf(work.path());

    const Result<UndoCheck> checked = journal.check(1);
    QVERIFY(checked);
    QCOMPARE(checked->renameBack, goesBack ? 3 : 2);
    const Result<UndoReport> undone = journal.undo(1);
    QVERIFY(undone);
    QCOMPARE(undone->renamedBack, checked->renameBack);
    QCOMPARE(undone->notUndone.size(), checked->staying.size());
    Contents expected = changed;
    expected.insert("a1.dat", expected.take("b1.dat"));
    expected.insert("a3.dat", expected.take("b3.dat"));
    if (goesBack) {
        expected.insert("a2.dat", expected.take("b2.dat"));
        QCOMPARE(expected.value("a2.dat"), ownContent("a2.dat") + "edited\n");
        QVERIFY(undone->notUndone.isEmpty());
    } else {
        QCOMPARE(undone->notUndone.size(), 1);
        QCOMPARE(int(undone->notUndone.first().why), why);
        QCOMPARE(undone->notUndone.first().name, QStringLiteral("b2.dat"));
        QCOMPARE(int(checked->staying.first().why), why);
    }
    QCOMPARE(contentsOf(work.path()), expected);
    QCOMPARE(batchOf(journal.batches(), 1)->state, goesBack ? BatchState::Undone : BatchState::PartlyUndone);
}

void TestRenameHistory::oldNamesTakenSince_data()
{
    QTest::addColumn<bool>("byALaterBatch");
    QTest::newRow("by a new file") << false;
    QTest::newRow("by a later batch's file") << true;
}

// An old name taken since is never replaced: that file stays under its
// batch's name, the file that took the name keeps it and its contents.
void TestRenameHistory::oldNamesTakenSince()
{
    QFETCH(bool, byALaterBatch);
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"a1.dat", "a2.dat", "a3.dat", "x1.dat"}, ownContent));
    PosixRenameJournal journal(state.path());
    renameBatch(journal, work.path(), {"a1.dat", "a2.dat", "a3.dat"}, "b");
    if (byALaterBatch)
        renameBatch(journal, work.path(), {"x1.dat"}, "a"); // x1 -> a1
    else
        QVERIFY(test::writeFile(work.filePath("a1.dat"), "a newcomer\n"));
    const Contents taken = contentsOf(work.path());

    test::FakeMessageBoxes boxes;
    boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    QVERIFY(UndoBatchCommand(journal, 1, boxes, doNothingPointer()).touchedDisk);
    // Asked with the file that would stay named, then told.
    QVERIFY(boxes.shown.at(0).text.startsWith(str(sid::BatchUndoQuestion, {2, 1})));
    QVERIFY(boxes.shown.at(0).text.contains("b1.dat \u2192 a1.dat: " + str(sid::UndoOldNameTaken)));
    QVERIFY(boxes.shown.at(1).text.contains("b1.dat \u2192 a1.dat: " + str(sid::UndoOldNameTaken)));
    Contents expected = taken;
    expected.insert("a2.dat", expected.take("b2.dat"));
    expected.insert("a3.dat", expected.take("b3.dat"));
    QCOMPARE(contentsOf(work.path()), expected);
}

// Twenty completed batches are kept; the twenty-first drops the oldest. A
// journal that cannot be read is neither counted nor dropped, and its
// number is never given to a new batch; one a killed program left before
// it was placed goes.
void TestRenameHistory::theTwentyFirstBatchDropsTheOldest()
{
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"x.dat"}, ownContent));
    PosixRenameJournal journal(state.path());
    QVERIFY(QDir().mkpath(journal.historyDirectory()));
    const QByteArray damaged = "quillmark rename journal 2\nstate complete\nbroken\n";
    QVERIFY(test::writeFile(journal.batchPath(1), damaged));
    // What a program killed while it wrote its journal left, before it was placed.
    const QString leftOver = journal.historyDirectory() + "/.incoming-1";
    QVERIFY(test::writeFile(leftOver, "quillmark rename journal 2\nstate running \n"));
    QString name = "x.dat";
    for (int k = 1; k <= kHistoryBatches; ++k) {
        renameBatch(journal, work.path(), {name}, QStringLiteral("n%1_").arg(k));
        name = QStringLiteral("n%1_1.dat").arg(k);
    }
    QList<qint64> twenty;
    for (qint64 n = kHistoryBatches + 1; n >= 2; --n)
        twenty.append(n);
    QCOMPARE(numbersOf(journal.batches()), twenty);
    QVERIFY(QFile::exists(journal.batchPath(2)));
    QVERIFY(!QFile::exists(leftOver));

    renameBatch(journal, work.path(), {name}, "last");
    const HistoryListing after = journal.batches();
    twenty.prepend(kHistoryBatches + 2);
    twenty.removeLast();
    QCOMPARE(numbersOf(after), twenty);
    QVERIFY(!QFile::exists(journal.batchPath(2)));
    QCOMPARE(bytesOf(journal.batchPath(1)), damaged);
    QCOMPARE(after.faults.size(), 1);
    QCOMPARE(after.faults.first().file, journal.batchPath(1));
    // The newest still undoes, and the file has its contents.
    QVERIFY(journal.undo(kHistoryBatches + 2));
    QCOMPARE(contentsOf(work.path()), (Contents{{name, ownContent("x.dat")}}));
}

void TestRenameHistory::theOldJournalIsTakenIn_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("a completed run") << false;
    QTest::newRow("a run killed half way") << true;
}

// The journal the program wrote before it kept a history (one file,
// last-rename, format 1) becomes a batch of the history, byte for byte, at
// the first look: a completed run is undone as the last batch, a run that
// was killed is offered for undo as at every start.
void TestRenameHistory::theOldJournalIsTakenIn()
{
    QFETCH(bool, killed);
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"a1.dat", "a2.dat"}, ownContent));
    const Contents before = contentsOf(work.path());
    QVERIFY(QFile::rename(work.filePath("a1.dat"), work.filePath("b1.dat")));
    if (!killed)
        QVERIFY(QFile::rename(work.filePath("a2.dat"), work.filePath("b2.dat")));
    QByteArray old = "quillmark rename journal 1\nstate " + QByteArray(killed ? "running " : "complete") + "\ntime "
                   + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + "\nd " + QFile::encodeName(work.path())
                   + "\n";
    old += oldStepLine('+', work.path(), "a1.dat", "b1.dat");
    old += oldStepLine(killed ? '~' : '+', work.path(), "a2.dat", "b2.dat");
    PosixRenameJournal journal(state.path());
    QVERIFY(test::writeFile(journal.oldJournalPath(), old));

    test::FakeMessageBoxes boxes;
    if (killed) {
        boxes.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
        QCOMPARE(OfferRecoveryOfUnfinishedRuns(journal, boxes), 1);
        QCOMPARE(boxes.shown.at(0).text, str(sid::UnfinishedRun, {1, 2}) + QChar(13) + str(sid::UnfinishedRunQuestion));
    } else {
        const HistoryListing listing = journal.batches();
        QCOMPARE(numbersOf(listing), QList<qint64>{1});
        QCOMPARE(listing.batches.first().files, 2);
        QCOMPARE(listing.batches.first().folders, QStringList{work.path()});
        QVERIFY(!QFile::exists(journal.oldJournalPath()));
        QCOMPARE(bytesOf(journal.batchPath(1)), old);
        boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
        QVERIFY(UndoLastRename(journal, boxes, doNothingPointer()));
        QCOMPARE(boxes.shown.at(0).text, str(sid::UndoQuestion, {2}));
    }
    QCOMPARE(contentsOf(work.path()), before);
    QVERIFY(!QFile::exists(journal.oldJournalPath()));
    QCOMPARE(batchOf(journal.batches(), 1)->state, BatchState::Undone);
    // The next batch comes after it.
    renameBatch(journal, work.path(), {"a1.dat"}, "c");
    QCOMPARE(numbersOf(journal.batches()), (QList<qint64>{2, 1}));
}

void TestRenameHistory::unreadableJournalsAreReportedAndLeftAsTheyAre_data()
{
    QTest::addColumn<QString>("file"); // "batch" or "old" (last-rename)
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("kind"); // HistoryFaultKind; -1: listed, and its check fails
    const QByteArray heading = "quillmark rename journal 2\nstate complete\ntime 1700000000\nfiles 1\n"
                               "renamed 0000000001\nd /tmp\n";
    QTest::newRow("not a journal") << "batch" << QByteArray("hello\n") << int(HistoryFaultKind::Damaged);
    QTest::newRow("empty") << "batch" << QByteArray() << int(HistoryFaultKind::Damaged);
    QTest::newRow("no state") << "batch" << QByteArray("quillmark rename journal 2\ntime 5\n")
                              << int(HistoryFaultKind::Damaged);
    QTest::newRow("unknown state") << "batch" << QByteArray("quillmark rename journal 2\nstate gone\n")
                                   << int(HistoryFaultKind::Damaged);
    QTest::newRow("newer format") << "batch" << QByteArray("quillmark rename journal 3\nwhatever comes\n")
                                  << int(HistoryFaultKind::Newer);
    QTest::newRow("a step cut short") << "batch" << heading + "+ 0 12 34 1 a.dat\n" << -1;
    QTest::newRow("a step in no directory") << "batch" << heading + "+ 1 12 34 1 a.dat b.dat\n" << -1;
    QTest::newRow("old journal damaged") << "old" << QByteArray("quillmark rename journal\n")
                                         << int(HistoryFaultKind::Damaged);
    QTest::newRow("old journal newer") << "old" << QByteArray("quillmark rename journal 9\n")
                                       << int(HistoryFaultKind::Newer);
}

// A journal file the program cannot read is reported, with its path, and
// nothing ever writes, moves or removes it: not the listing, not a new
// batch, not an undo.
void TestRenameHistory::unreadableJournalsAreReportedAndLeftAsTheyAre()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(int, kind);
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"a.dat"}, ownContent));
    PosixRenameJournal journal(state.path());
    QVERIFY(QDir().mkpath(journal.historyDirectory()));
    const QString path = file == "old" ? journal.oldJournalPath() : journal.batchPath(1);
    QVERIFY(test::writeFile(path, contents));

    HistoryListing listing = journal.batches();
    if (kind >= 0) {
        QVERIFY(listing.batches.isEmpty());
        QCOMPARE(listing.faults.size(), 1);
        QCOMPARE(listing.faults.first().file, path);
        QCOMPARE(int(listing.faults.first().kind), kind);
        QVERIFY(!faultText(listing.faults.first()).isEmpty());
    } else {
        // Its heading reads: it is listed, and its check says why it cannot be undone.
        QCOMPARE(numbersOf(listing), QList<qint64>{1});
        const std::optional<CheckedBatch> checked = journal.checks(listing)->next();
        QVERIFY(checked && !checked->check);
        QCOMPARE(checked->check.error().stringId, sid::BatchUnreadable);
    }
    if (file == "batch") {
        const Result<UndoReport> undone = journal.undo(1);
        QVERIFY(!undone);
        QCOMPARE(undone.error().stringId, sid::BatchUnreadable);
    }
    // A new batch takes a number of its own and leaves the file be.
    renameBatch(journal, work.path(), {"a.dat"}, "b");
    listing = journal.batches();
    QCOMPARE(listing.batches.first().number, file == "old" ? 1 : 2);
    QCOMPARE(bytesOf(path), contents);
    QVERIFY(QFile::exists(path));
    QVERIFY(journal.undo(listing.batches.first().number));
    QCOMPARE(contentsOf(work.path()), (Contents{{"a.dat", ownContent("a.dat")}}));
    QCOMPARE(bytesOf(path), contents);
}

// A batch another program is renaming (or undoing) right now is in use:
// listed so, not offered as a killed run, not undone, not dropped.
void TestRenameHistory::aBatchInUseIsNeitherUndoneNorDropped()
{
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"a.dat"}, ownContent));
    PosixRenameJournal running(state.path());
    QVERIFY(running.begin({JournalStep{work.path(), "a.dat", "b.dat"}}));
    running.started(0);

    PosixRenameJournal other(state.path());
    const std::optional<LastBatchState> last = other.state();
    QVERIFY(last);
    QVERIFY(last->inUse);
    QVERIFY(!last->unfinished);
    test::FakeMessageBoxes boxes;
    QCOMPARE(OfferRecoveryOfUnfinishedRuns(other, boxes), 0);
    QVERIFY(!UndoLastRename(other, boxes, doNothingPointer()));
    QCOMPARE(boxes.shown.last().text, str(sid::BatchInUse));
    QCOMPARE(other.batches().batches.first().state, BatchState::InUse);
    QCOMPARE(other.undo(1).error().stringId, sid::BatchInUse);
    QCOMPARE(other.check(1).error().stringId, sid::BatchInUse);

    QVERIFY(::rename(QFile::encodeName(work.filePath("a.dat")).constData(),
                     QFile::encodeName(work.filePath("b.dat")).constData())
            == 0);
    running.done(0);
    running.finish();
    QCOMPARE(other.batches().batches.first().state, BatchState::Complete);
    QCOMPARE(other.batches().batches.first().files, 1);
    QVERIFY(other.undo(1));
    QCOMPARE(contentsOf(work.path()), (Contents{{"a.dat", ownContent("a.dat")}}));
}

// A run stopped at its first rename (its new name was taken) is in the
// history with no file renamed: there is nothing to undo, and the file
// that held the name is never touched.
void TestRenameHistory::aRunThatRenamedNothingHasNothingToUndo()
{
    QTemporaryDir work, state;
    QVERIFY(test::makeTree(work.path(), {"a.dat", "n1.dat"}, ownContent));
    const Contents before = contentsOf(work.path());
    PosixRenameJournal journal(state.path());
    SelectionList selection;
    QVERIFY(selection.append(work.path(), "a.dat"));
    test::FakeRenameHost host(&selection);
    test::FakeMessageBoxes boxes;
    PosixFileRenamer renamer;
    RenameQuestionBoxes questions(boxes, test::testExecutableName());
    RenameEngine engine(host, questions, renamer, nullptr, &journal); // unchecked: it fails with 58
    RenameSettings s;
    s.NewName = "n";
    s.Scheme = IndexScheme::OwnStart;
    s.StartText = "1";
    QCOMPARE(engine.RenameSelection(selection, s).end, RenameOutcome::End::Failed);
    QCOMPARE(contentsOf(work.path()), before);

    const HistoryListing listing = journal.batches();
    QCOMPARE(numbersOf(listing), QList<qint64>{1});
    QCOMPARE(listing.batches.first().files, 0);
    QCOMPARE(journal.check(1)->renameBack, 0);
    boxes.shown.clear();
    QVERIFY(!UndoLastRename(journal, boxes, doNothingPointer()));
    QCOMPARE(boxes.shown.first().text, str(sid::NothingToUndo));
    QCOMPARE(contentsOf(work.path()), before);
}

// Two programs (the window and a command line, say) write the history at
// the same time: every batch of both is there, once, readable and whole,
// under numbers of its own; beyond twenty the oldest go.
void TestRenameHistory::twoWritersAtOnce()
{
    QTemporaryDir state, one, two;
    QVERIFY(test::makeTree(one.path(), {"w.dat"}, ownContent));
    QVERIFY(test::makeTree(two.path(), {"w.dat"}, ownContent));
    const auto runBoth = [&](int each) {
        QProcess a, b;
        a.start(QStringLiteral(HISTORY_WRITER), {state.path(), one.path(), QString::number(each)});
        b.start(QStringLiteral(HISTORY_WRITER), {state.path(), two.path(), QString::number(each)});
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
    };
    runBoth(10);
    PosixRenameJournal journal(state.path());
    HistoryListing listing = journal.batches();
    QList<qint64> all;
    for (qint64 n = 20; n >= 1; --n)
        all.append(n);
    QCOMPARE(numbersOf(listing), all);
    QVERIFY(listing.faults.isEmpty());
    int inOne = 0, inTwo = 0;
    for (const HistoryBatch &b : listing.batches) {
        QCOMPARE(b.state, BatchState::Complete);
        QCOMPARE(b.files, 1);
        inOne += b.folders == QStringList{one.path()} ? 1 : 0;
        inTwo += b.folders == QStringList{two.path()} ? 1 : 0;
    }
    QCOMPARE(inOne, 10);
    QCOMPARE(inTwo, 10);
    // Each journal is whole: every check reads it, and in each directory
    // only the newest batch has its file under its new name.
    const std::unique_ptr<UndoChecks> walk = journal.checks(listing);
    int undoable = 0;
    while (const std::optional<CheckedBatch> c = walk->next()) {
        QVERIFY2(c->check, qPrintable(QString::number(c->batch)));
        undoable += c->check->renameBack;
    }
    QCOMPARE(undoable, 2);
    QVERIFY(QDir(journal.historyDirectory()).entryList(QDir::Files | QDir::Hidden).size() == 20);

    runBoth(5);
    listing = journal.batches();
    all.clear();
    for (qint64 n = 30; n >= 11; --n)
        all.append(n);
    QCOMPARE(numbersOf(listing), all);
    QCOMPARE(QDir(journal.historyDirectory()).entryList(QDir::Files | QDir::Hidden).size(), 20);
    // The newest of each directory undoes, with the file's contents.
    QVERIFY(journal.undo(30));
    QVERIFY(journal.undo(29));
    for (const QString &dir : {one.path(), two.path()})
        QCOMPARE(contentsOf(dir).values(), QList<QByteArray>{ownContent("w.dat")});
}

QTEST_GUILESS_MAIN(TestRenameHistory)
#include "tst_rename_history.moc"
