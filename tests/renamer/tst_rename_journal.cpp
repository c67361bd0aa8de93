// The journal of rename runs on real files: written before the first
// rename, the last batch undone without replacing anything, and runs killed
// with SIGKILL at every point recovered with no file lost or replaced, on
// this file system, on forced fallbacks and, where the machine allows, on a
// bindfs mount (a FUSE file system without the no-replace flag).

#include "fake_rename_host.h"

#include "common/test_tree.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
#include "renamer/last_batch_commands.h"
#include "renamer/rename_engine.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/do_nothing_ports.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

#include <unistd.h>

using namespace qm;

namespace {

// name -> hash of the content, of every entry (hidden ones too).
using Hashes = QMap<QString, QByteArray>;

Hashes hashes(const QString &dir)
{
    Hashes out;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(dir + "/" + n);
        if (f.open(QIODevice::ReadOnly))
            out.insert(n, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
        else
            out.insert(n, QByteArray("unreadable"));
    }
    return out;
}

QList<QByteArray> contents(const Hashes &h)
{
    QList<QByteArray> out = h.values();
    std::sort(out.begin(), out.end());
    return out;
}

// Six files selected f6 first: with start number 1 every file takes the
// next one's name and f6 the first's: one cycle, through a temporary name.
const QStringList kSelected{"f6.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "f5.dat"};

using test::makeTree;

// What each test file holds: its own name, and a length of its own.
QByteArray ownContent(const QString &name)
{
    return name.toUtf8() + QByteArray(100 + int(name.size()) * 7, 'x');
}

struct Engine
{
    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::LoggingMessageBoxes boxes{host.log};
    PosixFileRenamer renamer;
    PosixDirectoryProbe probe;
    PosixRenameJournal journal;
    RenameQuestionBoxes questions{boxes, test::testExecutableName()};
    RenameEngine engine{host, questions, renamer, &probe, &journal};

    explicit Engine(const QString &stateDir) : journal(stateDir) {}
    void run(const QString &dir, const QStringList &names, const QString &start)
    {
        for (const QString &n : names)
            QVERIFY(selection.append(dir, n));
        boxes.chosen = {0};
        RenameSettings s;
        s.NewName = "f";
        s.Scheme = IndexScheme::OwnStart;
        s.StartText = start;
        engine.RenameSelection(selection, s);
    }
};

// Sees, at the first rename, whether the whole plan is on disk already.
class CheckingCalls : public DirectoryCalls
{
public:
    explicit CheckingCalls(const QString &stateDir) : m_stateDir(stateDir) {}
    int journaledSteps = -1;
    int renameNoReplace(int dirFd, const char *from, const char *to) override
    {
        if (journaledSteps < 0) {
            PosixRenameJournal reader(m_stateDir);
            const auto state = reader.state();
            journaledSteps = state ? state->steps : 0;
        }
        return DirectoryCalls::renameNoReplace(dirFd, from, to);
    }

private:
    QString m_stateDir;
};

QString toolPath(const QString &tool)
{
    const QString found = QStandardPaths::findExecutable(tool);
    return found.isEmpty() ? QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin"}) : found;
}

// Runs a tool with its talk thrown away; its exit code.
int runQuietly(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(toolPath(tool), arguments);
    if (!p.waitForFinished(30000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool canMountFuse(const QString &fileSystem)
{
    QStringList tools{fileSystem, "fusermount"};
    if (fileSystem == QLatin1String("fusefat"))
        tools << "mkfs.fat";
    for (const QString &tool : tools) {
        if (toolPath(tool).isEmpty())
            return false;
    }
    return ::geteuid() == 0 && QFile::exists("/dev/fuse");
}

} // namespace

class TestRenameJournal : public QObject
{
    Q_OBJECT
private slots:
    void journalIsOnDiskBeforeTheFirstRename();
    void journalThatCannotBeWrittenAsks_data();
    void journalThatCannotBeWrittenAsks();
    void undoRestoresEveryName();
    void undoNeverReplaces();
    void killedRunsAreRecovered_data();
    void killedRunsAreRecovered();
    void killedRunOnFuse_data();
    void killedRunOnFuse();
    void stateDirectoryFollowsXdg_data();
    void stateDirectoryFollowsXdg();

private:
    // secondName: the kill comes between the link and the unlink of a rename.
    void killAndRecover(const QString &work, const QString &mode, int n, bool undo, bool secondName);
};

void TestRenameJournal::journalIsOnDiskBeforeTheFirstRename()
{
    QTemporaryDir tmp, state;
    QVERIFY(makeTree(tmp.path(), kSelected, ownContent));
    CheckingCalls calls(state.path());
    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::FakeMessageBoxes boxes;
    PosixFileRenamer renamer(calls);
    PosixDirectoryProbe probe;
    PosixRenameJournal journal(state.path());
    RenameQuestionBoxes questions{boxes, test::testExecutableName()};
    RenameEngine engine{host, questions, renamer, &probe, &journal};
    for (const QString &n : kSelected)
        QVERIFY(selection.append(tmp.path(), n));
    boxes.chosen = {0};
    RenameSettings s;
    s.NewName = "f";
    s.Scheme = IndexScheme::OwnStart;
    s.StartText = "1";
    engine.RenameSelection(selection, s);
    QCOMPARE(calls.journaledSteps, 7);  // six files and the step back from the temporary name
    const auto after = journal.state();
    QVERIFY(after);
    QVERIFY(!after->unfinished);
    QCOMPARE(after->done, 7);
}

void TestRenameJournal::journalThatCannotBeWrittenAsks_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("ok renames unjournaled") << MsgAnswer::Ok << true;
    QTest::newRow("cancel renames nothing") << MsgAnswer::Cancel << false;
}

// A state directory that cannot be made: the user is asked before any rename.
void TestRenameJournal::journalThatCannotBeWrittenAsks()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, renamed);
    QTemporaryDir tmp, state;
    QVERIFY(makeTree(tmp.path(), {"a1.dat", "a2.dat"}, ownContent));
    QVERIFY(makeTree(state.path(), {"blocked"}, ownContent));  // a file where the directory would be
    Engine e(state.filePath("blocked/quillmark"));
    e.boxes.answers = {MsgAnswer::Ok, answer};
    const Hashes before = hashes(tmp.path());
    e.run(tmp.path(), {"a1.dat", "a2.dat"}, "1");
    QCOMPARE(e.boxes.shown.at(1).buttons, MsgButtons::OkCancel);
    QVERIFY(e.boxes.shown.at(1).text.startsWith(str(sid::JournalNotWritten).arg(QString()).left(20)));
    QVERIFY(e.boxes.shown.at(1).text.endsWith(str(sid::RenameAnyway)));
    // Whole: the directory that could not be made, and the system's reason.
    QCOMPARE(e.boxes.shown.at(1).text,
             str(sid::JournalNotWritten).arg(state.filePath("blocked/quillmark") + QStringLiteral(": ")
                                             + QString::fromLocal8Bit(std::strerror(ENOTDIR)))
                 + QChar(13) + str(sid::RenameAnyway));
    if (renamed)
        QCOMPARE(hashes(tmp.path()).keys(), (QStringList{"f1.dat", "f2.dat"}));
    else
        QCOMPARE(hashes(tmp.path()), before);
    QVERIFY(e.selection.isEmpty());
    QVERIFY(!e.journal.state());
}

void TestRenameJournal::undoRestoresEveryName()
{
    QTemporaryDir tmp, state;
    const QStringList names{"f6.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "f5.dat", "other name.txt"};
    QVERIFY(makeTree(tmp.path(), names, ownContent));
    const Hashes before = hashes(tmp.path());
    Engine e(state.path());
    e.run(tmp.path(), kSelected, "1");
    QVERIFY(e.host.log.contains("box:Stop"));
    const Hashes renamed = hashes(tmp.path());
    QCOMPARE(contents(renamed), contents(before));
    QVERIFY(renamed != before);
    // A run that renames nothing keeps the last batch undoable.
    e.run(tmp.path(), {}, "1");
    QVERIFY(e.journal.state());
    QCOMPARE(e.journal.state()->steps, 7);

    test::FakeMessageBoxes boxes;
    QVERIFY(UndoLastRename(e.journal, boxes, doNothingPointer()));
    QCOMPARE(hashes(tmp.path()), before);
    QCOMPARE(boxes.shown.first().text, str(sid::UndoQuestion, {7}));
    QCOMPARE(boxes.shown.last().text, str(sid::RenamedBack, {7}));
    // Undone once: nothing is left to undo.
    boxes.shown.clear();
    QVERIFY(!UndoLastRename(e.journal, boxes, doNothingPointer()));
    QCOMPARE(boxes.shown.first().text, str(sid::NothingToUndo));
    QCOMPARE(hashes(tmp.path()), before);
}

void TestRenameJournal::undoNeverReplaces()
{
    QTemporaryDir tmp, state;
    QVERIFY(makeTree(tmp.path(), {"a1.dat", "a2.dat", "a3.dat"}, ownContent));
    Engine e(state.path());
    e.run(tmp.path(), {"a1.dat", "a2.dat", "a3.dat"}, "7");  // f7, f8, f9
    QCOMPARE(hashes(tmp.path()).keys(), (QStringList{"f7.dat", "f8.dat", "f9.dat"}));
    // Someone takes an old name, and puts another file under a new name.
    // (The other file is made before the old one goes, so that it cannot
    // get the old one's inode number.)
    QVERIFY(makeTree(tmp.path(), {"a1.dat", "other"}, ownContent));
    QVERIFY(::rename(QFile::encodeName(tmp.filePath("other")).constData(),
                     QFile::encodeName(tmp.filePath("f8.dat")).constData()) == 0);
    const Hashes before = hashes(tmp.path());

    test::FakeMessageBoxes boxes;
    QVERIFY(UndoLastRename(e.journal, boxes, doNothingPointer()));
    Hashes expected = before;
    expected.insert("a3.dat", expected.take("f9.dat"));
    QCOMPARE(hashes(tmp.path()), expected);
    const QString text = boxes.shown.last().text;
    QVERIFY2(text.startsWith(QLatin1String("1 file has its old name again.")), qPrintable(text));
    QVERIFY(text.contains("f8.dat \u2192 a2.dat: " + str(sid::UndoOtherFileThere)));
    QVERIFY(text.contains("f7.dat \u2192 a1.dat: " + str(sid::UndoOldNameTaken)));
}

void TestRenameJournal::killedRunsAreRecovered_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("undo");
    // Seven steps: every point of the run, answered both ways.
    for (const char *mode : {"before", "after", "link", "placeholder"}) {
        for (int n = (qstrcmp(mode, "after") == 0 ? 1 : 0); n < 7; ++n) {
            QTest::addRow("%s %d undo", mode, n) << QString(mode) << n << true;
            QTest::addRow("%s %d keep", mode, n) << QString(mode) << n << false;
        }
    }
}

void TestRenameJournal::killAndRecover(const QString &work, const QString &mode, int n, bool undo, bool secondName)
{
    QTemporaryDir state;
    QVERIFY(makeTree(work, kSelected, ownContent));
    {
        QFile order(work + "/../order.txt");
        QVERIFY(order.open(QIODevice::WriteOnly));
        order.write(kSelected.join('\n').toUtf8());
    }
    const Hashes before = hashes(work);

    QProcess child;
    child.start(QStringLiteral(JOURNAL_CHILD), {state.path(), work, "1", mode, QString::number(n)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The state each fallback leaves when killed half way, which recovery
    // must mend: one file under two names, or an empty placeholder.
    const Hashes killed = hashes(work);
    if (secondName)
        QCOMPARE(killed.size(), before.size() + 1);
    if (mode == QLatin1String("placeholder") || mode == QLatin1String("fusefat"))
        QVERIFY(killed.values().contains(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256)));

    PosixRenameJournal journal(state.path());
    const auto found = journal.state();
    QVERIFY(found);
    QVERIFY(found->unfinished);
    QCOMPARE(found->steps, 7);
    // The renames the disk shows done, also the one killed before its
    // mark ("after"); a rename stopped half way is not done.
    QCOMPARE(found->done, n);

    test::FakeMessageBoxes boxes;
    boxes.answers = {undo ? MsgAnswer::Yes : MsgAnswer::No};
    QVERIFY(OfferRecoveryOfUnfinishedRun(journal, boxes));
    QCOMPARE(boxes.shown.first().buttons, MsgButtons::YesNo);
    QVERIFY(boxes.shown.first().text.startsWith(str(sid::UnfinishedRun, {found->done, 7})));

    const Hashes after = hashes(work);
    if (undo) {
        QCOMPARE(after, before);
    } else {
        // Every file once, each under one of the batch's own names.
        QCOMPARE(contents(after), contents(before));
        for (const QString &name : after.keys())
            QVERIFY2(kSelected.contains(name), qPrintable(name));
    }
    // Asked once: the run is put right and not offered again.
    test::FakeMessageBoxes again;
    QVERIFY(!OfferRecoveryOfUnfinishedRun(journal, again));
    QVERIFY(again.shown.isEmpty());
}

void TestRenameJournal::killedRunsAreRecovered()
{
    QFETCH(QString, mode);
    QFETCH(int, n);
    QFETCH(bool, undo);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("work"));
    killAndRecover(tmp.filePath("work"), mode, n, undo, mode == QLatin1String("link"));
}

void TestRenameJournal::killedRunOnFuse_data()
{
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("undo");
    for (const char *fs : {"bindfs", "fusefat"}) {
        for (int n = 0; n < 7; ++n) {
            QTest::addRow("%s %d undo", fs, n) << QString(fs) << n << true;
            QTest::addRow("%s %d keep", fs, n) << QString(fs) << n << false;
        }
    }
}

// FUSE file systems without the no-replace flag, so that the renamer's own
// fallbacks run: bindfs takes the hard link, fusefat (no links) the
// placeholder. The child is killed inside the fallback of the (n+1)th rename.
void TestRenameJournal::killedRunOnFuse()
{
    QFETCH(QString, fileSystem);
    QFETCH(int, n);
    QFETCH(bool, undo);
    if (!canMountFuse(fileSystem))
        QSKIP("no FUSE here (needs root, /dev/fuse and the file system's tools); the forced fallbacks cover it");
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("mnt"));
    int mounted = -1;
    if (fileSystem == QLatin1String("bindfs")) {
        QVERIFY(QDir(tmp.path()).mkdir("src"));
        mounted = runQuietly("bindfs", {tmp.filePath("src"), tmp.filePath("mnt")});
    } else {
        QFile image(tmp.filePath("fat.img"));
        QVERIFY(image.open(QIODevice::WriteOnly));
        QVERIFY(image.resize(4 * 1024 * 1024));
        image.close();
        QCOMPARE(runQuietly("mkfs.fat", {"-n", "QMTEST", image.fileName()}), 0);
        // hard_remove: a name unlinked while the killed child's handle is
        // still being released goes at once, not to a .fuse_hidden file.
        mounted = runQuietly("fusefat", {"-o", "rw+,hard_remove", image.fileName(), tmp.filePath("mnt")});
    }
    if (mounted != 0)
        QSKIP("the FUSE file system could not be mounted here");
    struct Unmount
    {
        QString at;
        ~Unmount() { runQuietly("fusermount", {"-u", at}); }
    } unmount{tmp.filePath("mnt")};
    QVERIFY(QDir(tmp.filePath("mnt")).mkdir("work"));
    const QString work = tmp.filePath("mnt/work");
    // The mount must really lack the flag, or this tests nothing new.
    QVERIFY(makeTree(work, {"probe"}, ownContent));
    QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(work + "/probe").constData(), AT_FDCWD,
                         QFile::encodeName(work + "/probe2").constData(), RENAME_NOREPLACE), -1);
    QVERIFY(QFile::remove(work + "/probe"));
    // In the child's "after" mode the kill comes inside the fallback.
    killAndRecover(work, fileSystem == QLatin1String("bindfs") ? "after" : "fusefat", n, undo,
                   fileSystem == QLatin1String("bindfs"));
}

void TestRenameJournal::stateDirectoryFollowsXdg_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/var/tmp/state") << "/var/tmp/state/quillmark";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/quillmark";
    QTest::newRow("relative is ignored") << QByteArray("rel/state") << QDir::homePath() + "/.local/state/quillmark";
}

void TestRenameJournal::stateDirectoryFollowsXdg()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    if (xdg.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", xdg);
    const QString found = PosixRenameJournal::defaultDirectory();
    if (wasSet)
        qputenv("XDG_STATE_HOME", saved);
    else
        qunsetenv("XDG_STATE_HOME");
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestRenameJournal)
#include "tst_rename_journal.moc"
