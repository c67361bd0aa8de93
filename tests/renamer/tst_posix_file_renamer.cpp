/*
 * Renames real files in temporary directories and checks what is left on disk. Most tests take a
 * snapshot of the raw directory entries, rename through the engine or straight through
 * PosixFileRenamer, and compare the new listing with the one expected. Contents are compared too,
 * because a file's text tells which file ended up under a name. Engine results are read from the
 * title of the last message box, direct ones from the returned error number. File systems that
 * lack a call or ignore case are imitated by subclasses of DirectoryCalls passed to the renamer.
 */
#include "fake_rename_host.h"

#include "common/fat_mount.h"
#include "common/run_as_nobody.h"
#include "common/test_tree.h"
#include "platform/file_name_codec.h"
#include "platform/posix_file_renamer.h"
#include "renamer/rename_engine.h"
#include "resources/strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using qm::IndexScheme;
using qm::PosixFileRenamer;
using qm::RenameSettings;

namespace {

using Names = QSet<QByteArray>;
using Renames = QList<QPair<QByteArray, QByteArray>>;

// The entries of a directory as the system lists them, raw bytes.
Names snapshot(const QByteArray &dir)
{
    // A directory that cannot be opened gives an empty set, the same as an empty directory, so a
    // check for emptiness does not prove that the directory exists.
    Names names;
    DIR *d = ::opendir(dir.constData());
    if (!d)
        return names;
    while (const dirent *e = ::readdir(d)) {
        // Copied at once, because the next readdir may overwrite the entry. The bytes are not
        // decoded, so names that are not valid UTF-8 compare exactly.
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names.insert(name);
    }
    ::closedir(d);
    return names;
}

// What the directory must hold after exactly these renames.
Names afterRenames(Names names, const Renames &renames)
{
    // Applied in the given order to a set: if one file had replaced another, the real listing
    // would have one name fewer than this result.
    for (const auto &r : renames) {
        names.remove(r.first);
        names.insert(r.second);
    }
    return names;
}

using qm::test::createFile;
using qm::test::NobodyRun;
using qm::test::runAsNobody;

// A file that cannot be opened gives a marker text and not an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray readFile(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return QByteArrayLiteral("<missing>");
    char buf[256];
    ssize_t n;
    // A read may return less than was asked for, so it repeats until the end of the file or an
    // error; either one ends the text.
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

RenameSettings makeSettings(const QString &newName, IndexScheme scheme, bool keep,
                            const QString &newExtension)
{
    RenameSettings s;
    s.NewName = newName;
    s.Scheme = scheme;
    s.KeepExtension = keep;
    s.NewExtension = newExtension;
    return s;
}

// A temporary directory of real files renamed through the engine and the
// real adapter.
struct Fixture
{
    // Members are built in the order they are declared, and later ones use earlier ones: dir needs
    // tmp, the host points at the selection, the boxes write to the host's log, and the engine
    // works with the host, the questions and the renamer. Keep this order.
    QTemporaryDir tmp;
    QByteArray dir;
    qm::SelectionList selection;
    qm::test::FakeRenameHost host{&selection};
    qm::test::LoggingMessageBoxes boxes{host.log};
    PosixFileRenamer renamer;
    qm::RenameQuestionBoxes questions{boxes, qm::test::testExecutableName()};
    qm::RenameEngine engine{host, questions, renamer};

    Fixture() : dir(qm::encodeFileName(tmp.path()))
    {
        // Reachable by the unprivileged child of readOnlyDirectory.
        ::chmod(dir.constData(), 0755);
    }

    // Creates each file (its content is its own name) and selects it as the
    // browser would: the directory and the decoded name.
    bool create(const QList<QByteArray> &names, bool select = true)
    {
        // Stops at the first failure and leaves what was made so far; callers wrap the call in
        // QVERIFY. With select false the files exist but are not listed, for tests that call the
        // renamer directly.
        for (const QByteArray &name : names) {
            if (!createFile(dir + '/' + name, name))
                return false;
            if (select && !selection.append(tmp.path(), qm::decodeFileName(name)))
                return false;
        }
        return true;
    }
    QByteArray contentOf(const QByteArray &name) const { return readFile(dir + '/' + name); }
    // "Stop" is the title after a complete run and "Error" with a number after a failed one. With
    // no box shown the title is empty, so the comparison fails instead of reading an empty list.
    QString lastTitle() const { return boxes.shown.isEmpty() ? QString() : boxes.shown.last().title; }
};

// A file system with neither the no-replace flag nor hard links, as many
// FUSE file systems are: the flag is refused with EINVAL, links with EPERM.
class NoFlagNoLinks : public qm::DirectoryCalls
{
public:
    int renameError = 0;      // when set, the plain rename fails with it
    int createError = 0;      // when set, reserving a name fails with it
    // As in a system call, -1 goes with errno. The renamer reads the reason from there, so both
    // have to be set.
    int renameNoReplace(int, const char *, const char *) override { errno = EINVAL; return -1; }
    int link(int, const char *, const char *) override { errno = EPERM; return -1; }
    int renameReplacing(int dirFd, const char *from, const char *to) override
    {
        // With the field at 0 the real call is made, so a test can let one step through and fail
        // the next.
        if (renameError) {
            errno = renameError;
            return -1;
        }
        return DirectoryCalls::renameReplacing(dirFd, from, to);
    }
    int createExclusive(int dirFd, const char *name, bool directory) override
    {
        if (createError) {
            errno = createError;
            return -1;
        }
        return DirectoryCalls::createExclusive(dirFd, name, directory);
    }
};

// A directory whose names ignore case, over a real one: every name is looked
// up as the entry it matches regardless of case, and the calls answer as the
// kernel does for such a file system (a rename onto the same entry does
// nothing; the flag refuses any taken name, the entry itself included).
class CaseInsensitive : public qm::DirectoryCalls
{
public:
    // Gives the stored spelling of the entry that matches the name without regard to case, or the
    // name itself when nothing matches. With photo.JPG on disk, asking for "photo.jpg" returns
    // "photo.JPG".
    QByteArray resolve(int dirFd, const char *name) const
    {
        // Opens the directory again instead of reading dirFd itself: that one may be an O_PATH
        // descriptor, which cannot be listed, and fdopendir takes over the descriptor it is given.
        const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *d = fd >= 0 ? ::fdopendir(fd) : nullptr;
        QByteArray found(name);
        while (d) {
            const dirent *e = ::readdir(d);
            if (!e)
                break;
            if (QByteArray(e->d_name).toLower() == found.toLower()) {
                found = e->d_name;
                break;
            }
        }
        // Closes the descriptor opened above as well, since the directory stream owns it.
        if (d)
            ::closedir(d);
        return found;
    }
    // Looks at the entry itself and does not follow a link, so a symbolic link that points nowhere
    // still counts as a taken name.
    bool exists(int dirFd, const QByteArray &name) const
    {
        struct stat st;
        return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    int renameNoReplace(int dirFd, const char *from, const char *to) override
    {
        // For a change of case the target resolves to the source itself and so is taken: photo.JPG
        // to photo.jpg fails with EEXIST, just as a clash with another file does. The renamer has
        // to tell the two apart.
        if (exists(dirFd, resolve(dirFd, to))) {
            errno = EEXIST;
            return -1;
        }
        // The real file system below minds case, so the source is passed in its stored spelling,
        // while the new name keeps the spelling asked for.
        return DirectoryCalls::renameNoReplace(dirFd, resolve(dirFd, from).constData(), to);
    }
    int renameReplacing(int dirFd, const char *from, const char *to) override
    {
        const QByteArray source = resolve(dirFd, from), target = resolve(dirFd, to);
        // Reports success although nothing changed, so a caller that trusts the result would
        // believe the new spelling is in place.
        if (source == target)
            return 0;
        // A taken target is replaced under its stored spelling. Passing the spelling asked for
        // would leave both entries in the real directory, which a directory that ignores case
        // cannot have.
        return DirectoryCalls::renameReplacing(dirFd, source.constData(), exists(dirFd, target) ? target.constData() : to);
    }
    int link(int dirFd, const char *from, const char *to) override
    {
        if (exists(dirFd, resolve(dirFd, to))) {
            errno = EEXIST;
            return -1;
        }
        return DirectoryCalls::link(dirFd, resolve(dirFd, from).constData(), to);
    }
    int unlink(int dirFd, const char *name, bool directory) override
    {
        return DirectoryCalls::unlink(dirFd, resolve(dirFd, name).constData(), directory);
    }
    int lstat(int dirFd, const char *name, struct ::stat *st) override
    {
        return DirectoryCalls::lstat(dirFd, resolve(dirFd, name).constData(), st);
    }
    int createExclusive(int dirFd, const char *name, bool directory) override
    {
        // Reserving a name fails if any spelling of it is present, so a placeholder cannot be put
        // beside the entry whose case is to change.
        if (exists(dirFd, resolve(dirFd, name))) {
            errno = EEXIST;
            return -1;
        }
        return DirectoryCalls::createExclusive(dirFd, name, directory);
    }
};

// The same, as a FUSE file system may answer: each spelling of a name is
// looked up as an entry of its own, with an inode number of its own.
class CaseInsensitiveOwnInodes : public CaseInsensitive
{
public:
    // The stored spelling keeps its real inode number and any other spelling gets a different one.
    // Two looks at one file then seem to be two files, so comparing inode numbers does not reveal
    // a change of case.
    int lstat(int dirFd, const char *name, struct ::stat *st) override
    {
        const int result = CaseInsensitive::lstat(dirFd, name, st);
        // An exclusive-or with a value other than zero is sure to alter the number, and gives the
        // same altered number on each call.
        if (result == 0 && resolve(dirFd, name) != name)
            st->st_ino ^= 0x5a5a5a;
        return result;
    }
};

} // namespace

// The slots run in this order, each with a Fixture or directories of its own, so no files pass
// from one test to the next.
class TestPosixFileRenamer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void renamesRealFiles();
    void directoryEndingInSeparator();
    void sameTargetTwice();
    void targetIsLaterEntrysOldName();
    void fileDeletedAfterSelection();
    void nameLeavingTheDirectory_data();
    void nameLeavingTheDirectory();
    void emptyNewNameIsRefused();
    void unchangedNameIsNoOp();
    void unchangedNameOfMissingFile();
    void readOnlyDirectory();
    void nameNotValidUtf8();

    void refusedPaths_data();
    void refusedPaths();
    void existingDirectoryAsTarget();
    void errnoMapping_data();
    void errnoMapping();
    void batchAcrossDirectories();
    void linkFallback();
    void linkFallbackNeverReplaces();
    void fallbackRenamesDirectoryWithoutReplacing();
    void withoutFlagOrHardLinks();
    void withoutFlagOrHardLinksNeverReplaces();
    void withoutFlagOrHardLinksFailures_data();
    void withoutFlagOrHardLinksFailures();
    void caseOnlyChangeWhereNamesIgnoreCase();
    void otherFileWhereNamesIgnoreCase();
    void caseOnlyChangeWhereSpellingsHaveOwnInodes();
    void caseOnlyChangeOnAFatImageThroughFuse();
    void hardLinkIsNoCaseChange();
};

void TestPosixFileRenamer::initTestCase()
{
    // The titles and error descriptions below are compared as English text, so the language must
    // not depend on the machine.
    qm::setProgramLanguage(qm::Language::English);
}

void TestPosixFileRenamer::renamesRealFiles()
{
    Fixture f;
    QVERIFY(f.tmp.isValid());
    QVERIFY(f.create({"beach.jpg", "Sun.Set.JPG", "README"}));
    // Taken after the files are made and before the run, so the comparison covers the whole
    // directory, not just the files renamed.
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("Holiday", IndexScheme::Index0001, true, ""));

    QCOMPARE(f.lastTitle(), QStringLiteral("Stop"));
    // In the engine the kept extension begins at the first dot: "Sun.Set.JPG" keeps ".Set.JPG". A
    // name without a dot is kept whole behind the new one, hence "Holiday0003.README".
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{"beach.jpg", "Holiday0001.jpg"},
                                                    {"Sun.Set.JPG", "Holiday0002.Set.JPG"},
                                                    {"README", "Holiday0003.README"}}));
    // Each file's content is its old name, so this shows that the number 0002 went to the second
    // file selected.
    QCOMPARE(f.contentOf("Holiday0002.Set.JPG"), QByteArray("Sun.Set.JPG"));
}

void TestPosixFileRenamer::directoryEndingInSeparator()
{
    // A directory reported with its separator (as a root is) gives "//".
    Fixture f;
    QVERIFY(createFile(f.dir + "/a.txt", "a"));
    QVERIFY(f.selection.append(f.tmp.path() + "/", "a.txt"));
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("x", IndexScheme::Index01, true, ""));
    QCOMPARE(f.lastTitle(), QStringLiteral("Stop"));
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{"a.txt", "x01.txt"}}));
}

// "*" keeps the part before the dot, so a.txt and a.jpg both want a.png. The first gets it and the
// second is refused with error 58. The run ends there, so c.txt keeps its name.
void TestPosixFileRenamer::sameTargetTwice()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "a.jpg", "c.txt"}));
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("*", IndexScheme::Index0001, false, "png"));

    QCOMPARE(f.lastTitle(), QStringLiteral("Error 58"));
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{"a.txt", "a.png"}}));
    // The file already renamed was not replaced by the second one.
    QCOMPARE(f.contentOf("a.png"), QByteArray("a.txt"));
    QCOMPARE(f.contentOf("a.jpg"), QByteArray("a.jpg"));
    // The selection is emptied after a run that failed part way, too.
    QVERIFY(f.selection.isEmpty());
}

// The first file's new name is x0001.txt, which the second file still holds. The names are not
// worked out ahead to make room, so the first rename is refused and nothing changes.
void TestPosixFileRenamer::targetIsLaterEntrysOldName()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "x0001.txt"}));
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("x", IndexScheme::Index0001, true, ""));

    QCOMPARE(f.lastTitle(), QStringLiteral("Error 58"));
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(f.contentOf("x0001.txt"), QByteArray("x0001.txt"));
}

// The run goes in order and stops at the first error: a.txt is renamed, b.txt is missing and gives
// 53, and c.txt is not reached. Renames already done are not taken back.
void TestPosixFileRenamer::fileDeletedAfterSelection()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(::unlink((f.dir + "/b.txt").constData()), 0);
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("x", IndexScheme::Index0001, true, ""));

    QCOMPARE(f.lastTitle(), QStringLiteral("Error 53"));
    QCOMPARE(f.boxes.shown.last().text,
             QStringLiteral("Error Number = 53") + QChar(13) + QStringLiteral("Error description = File not found"));
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{"a.txt", "x0001.txt"}}));
}

void TestPosixFileRenamer::nameLeavingTheDirectory_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("newExtension");

    QTest::newRow("extension into a subdirectory") << "x" << false << "/../sub/png";
    QTest::newRow("extension climbing out") << "x" << false << "/../../escaped";
    QTest::newRow("extension with a separator") << "x" << false << "sub/png";
    QTest::newRow("name into a subdirectory") << "sub/x" << true << "";
    QTest::newRow("name climbing out") << "../x" << true << "";
    QTest::newRow("star with extension into subdirectory") << "*" << false << "/sub/y";
}

// A new name holding a separator could move a file to another directory. The first such name must
// end the run with error 52 and leave all the directories as they were.
void TestPosixFileRenamer::nameLeavingTheDirectory()
{
    QFETCH(QString, newName);
    QFETCH(bool, keep);
    QFETCH(QString, newExtension);

    // The working directory lies inside another temporary one, so a file that climbed out by one
    // level would show up in outerBefore's directory and be removed with it.
    QTemporaryDir outer;
    const QByteArray outerDir = qm::encodeFileName(outer.path());
    QCOMPARE(::mkdir((outerDir + "/work").constData(), 0755), 0);
    Fixture f;
    // Points the fixture at the inner directory. From here on the files are made and selected by
    // hand, because create() would select them under the fixture's own temporary path.
    f.dir = outerDir + "/work";
    // The subdirectory exists, so a name such as "sub/x" is refused for its separator and not
    // because there is nowhere to put the file.
    QCOMPARE(::mkdir((f.dir + "/sub").constData(), 0755), 0);
    QCOMPARE(::mkdir((f.dir + "/x.").constData(), 0755), 0);
    for (const QByteArray &name : {QByteArray("a.txt"), QByteArray("b.txt")}) {
        QVERIFY(createFile(f.dir + '/' + name, name));
        QVERIFY(f.selection.append(qm::decodeFileName(f.dir), qm::decodeFileName(name)));
    }
    const Names before = snapshot(f.dir);
    const Names outerBefore = snapshot(outerDir);

    f.engine.RenameSelection(f.selection, makeSettings(newName, IndexScheme::Index0001, keep, newExtension));

    QCOMPARE(f.lastTitle(), QStringLiteral("Error 52"));
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(snapshot(outerDir), outerBefore);
    QVERIFY(snapshot(f.dir + "/sub").isEmpty());
    QVERIFY(snapshot(f.dir + "/x.").isEmpty());
}

void TestPosixFileRenamer::emptyNewNameIsRefused()
{
    // "*" with an empty new extension leaves nothing of a name without a dot.
    Fixture f;
    QVERIFY(f.create({"a.txt", "README", "c.txt"}));
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("*", IndexScheme::Index0001, false, ""));

    QCOMPARE(f.lastTitle(), QStringLiteral("Error 52"));
    QCOMPARE(f.boxes.shown.last().text, QStringLiteral("Error Number = 52") + QChar(13)
                                            + QStringLiteral("Error description = Bad file name or number"));
    // "a.txt" becomes "a.", since the dot stays when the new extension is empty. README would be
    // left with no name at all, which gives 52 and ends the run before c.txt.
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{"a.txt", "a."}}));
}

void TestPosixFileRenamer::unchangedNameIsNoOp()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "README"}));
    struct stat st;
    QCOMPARE(::stat((f.dir + "/a.txt").constData(), &st), 0);
    const Names before = snapshot(f.dir);
    f.engine.RenameSelection(f.selection, makeSettings("*", IndexScheme::Index0001, true, ""));

    QCOMPARE(f.lastTitle(), QStringLiteral("Stop"));
    QCOMPARE(snapshot(f.dir), before);
    struct stat after;
    QCOMPARE(::stat((f.dir + "/a.txt").constData(), &after), 0);
    // The same inode and an unchanged change time show that the file was left alone, not copied or
    // moved away and back. Linking a file to a second name would update that time.
    QCOMPARE(after.st_ino, st.st_ino);
    QCOMPARE(after.st_ctim.tv_nsec, st.st_ctim.tv_nsec);
}

// An unchanged name does nothing, but the file must still be there: a missing one is reported as
// 53 and not taken for a success.
void TestPosixFileRenamer::unchangedNameOfMissingFile()
{
    Fixture f;
    QVERIFY(f.create({"a.txt"}));
    QCOMPARE(::unlink((f.dir + "/a.txt").constData()), 0);
    const auto failure = f.renamer.rename(f.tmp.path(), "a.txt", "a.txt");
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, 53);
}

void TestPosixFileRenamer::readOnlyDirectory()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "b.txt"}));
    // Renaming needs write permission on the directory, not on the file, so this alone is enough
    // to have it refused. The files must be made before it.
    QCOMPARE(::chmod(f.dir.constData(), 0555), 0);
    const Names before = snapshot(f.dir);

    // Without root the refusal can be tested in this process. The mode is put back before the
    // checks, since a failing check returns at once and the temporary directory could then not be
    // emptied.
    if (::geteuid() != 0) {
        f.engine.RenameSelection(f.selection, makeSettings("x", IndexScheme::Index0001, true, ""));
        ::chmod(f.dir.constData(), 0755);
        QCOMPARE(f.lastTitle(), QStringLiteral("Error 70"));
        QCOMPARE(snapshot(f.dir), before);
        return;
    }

    // Root ignores the mode, so the run happens in a child that gave up root.
    const NobodyRun run = runAsNobody([&] {
        f.engine.RenameSelection(f.selection, makeSettings("x", IndexScheme::Index0001, true, ""));
        return f.lastTitle() == QStringLiteral("Error 70") && f.selection.isEmpty();
    });
    ::chmod(f.dir.constData(), 0755);
    // Not being able to drop root says nothing about the renamer, so the test is skipped and not
    // failed.
    if (run == NobodyRun::NotNobody)
        QSKIP("cannot give up root to test a read-only directory");
    QCOMPARE(run, NobodyRun::Passed);
    QCOMPARE(snapshot(f.dir), before);
}

// A name must survive decoding and encoding byte for byte. If the odd byte were turned into a
// replacement character or into é, the renamer would miss the file or move its twin.
void TestPosixFileRenamer::nameNotValidUtf8()
{
    Fixture f;
    // The Latin-1 name and its UTF-8 twin side by side: only the first may move.
    const QByteArray latin1 = "caf\xe9.txt";
    const QByteArray utf8 = "caf\xc3\xa9.txt";
    QVERIFY(createFile(f.dir + '/' + latin1, "latin1"));
    QVERIFY(createFile(f.dir + '/' + utf8, "utf8"));
    const QString decoded = qm::decodeFileName(latin1);
    // If the two names decoded to the same text, the selection could not say which file is meant.
    QVERIFY(decoded != qm::decodeFileName(utf8));
    QVERIFY(f.selection.append(f.tmp.path(), decoded));
    const Names before = snapshot(f.dir);

    f.engine.RenameSelection(f.selection, makeSettings("Holiday", IndexScheme::Index0001, true, ""));

    QCOMPARE(f.lastTitle(), QStringLiteral("Stop"));
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{latin1, "Holiday0001.txt"}}));
    QCOMPARE(f.contentOf("Holiday0001.txt"), QByteArray("latin1"));
    QCOMPARE(f.contentOf(utf8), QByteArray("utf8"));

    // And back again, onto the undecodable name itself.
    QVERIFY(f.renamer.rename(f.tmp.path(), "Holiday0001.txt", decoded));
    QCOMPARE(f.contentOf(latin1), QByteArray("latin1"));
    // The temporary directory cannot remove a name it cannot decode.
    QCOMPARE(::unlink((f.dir + '/' + latin1).constData()), 0);
}

// Number 52 stands for a name that cannot be used, whether old or new, and 53 for a usable old
// name with no file behind it.
void TestPosixFileRenamer::refusedPaths_data()
{
    QTest::addColumn<QString>("oldLeaf");
    QTest::addColumn<QString>("newLeaf");
    QTest::addColumn<int>("number");

    QTest::newRow("empty new name") << "a.txt" << "" << 52;
    QTest::newRow("dot") << "a.txt" << "." << 52;
    QTest::newRow("dot dot") << "a.txt" << ".." << 52;
    QTest::newRow("other directory") << "a.txt" << "sub/a.txt" << 52;
    QTest::newRow("parent directory") << "a.txt" << "../a.txt" << 52;
    QTest::newRow("only a separator") << "a.txt" << "/" << 52;
    // A NUL would end the name early when it is passed to the system, so the file would become "b"
    // without any error. It has to be caught before the call.
    QTest::newRow("NUL in the name") << "a.txt" << QStringLiteral("b") + QChar(0) + QStringLiteral(".txt") << 52;
    // 300 bytes is more than the 255 that Linux allows for one name.
    QTest::newRow("name too long") << "a.txt" << QString(300, QLatin1Char('n')) << 52;
    QTest::newRow("old file missing") << "gone.txt" << "b.txt" << 53;
    QTest::newRow("old name too long") << QString(300, QLatin1Char('o')) << "b.txt" << 52;
    // sub/a.txt does exist, so it is the separator that is refused: a file may not be pulled out
    // of another directory either.
    QTest::newRow("old name in another directory") << "sub/a.txt" << "b.txt" << 52;
    QTest::newRow("old name empty") << "" << "b.txt" << 52;
}

// Calls the renamer directly, so its own checks are tested without the engine. A refusal must
// carry a text to show and leave both directories as they were.
void TestPosixFileRenamer::refusedPaths()
{
    QFETCH(QString, oldLeaf);
    QFETCH(QString, newLeaf);
    QFETCH(int, number);

    Fixture f;
    QCOMPARE(::mkdir((f.dir + "/sub").constData(), 0755), 0);
    QVERIFY(f.create({"a.txt"}, false));
    QVERIFY(createFile(f.dir + "/sub/a.txt", "sub"));
    const Names before = snapshot(f.dir);
    const auto failure = f.renamer.rename(f.tmp.path(), oldLeaf, newLeaf);
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, number);
    QVERIFY(!failure.error().detail.isEmpty());
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(snapshot(f.dir + "/sub"), Names({"a.txt"}));
}

// A directory holding the new name counts as taken, the same as a file would: the file is neither
// moved into it nor put in its place.
void TestPosixFileRenamer::existingDirectoryAsTarget()
{
    Fixture f;
    QVERIFY(f.create({"a.txt"}, false));
    QCOMPARE(::mkdir((f.dir + "/b").constData(), 0755), 0);
    const auto failure = f.renamer.rename(f.tmp.path(), "a.txt", "b");
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, 58);
    QCOMPARE(f.contentOf("a.txt"), QByteArray("a.txt"));

    // A directory that does not exist, or is a file, is a missing path.
    const auto missing = f.renamer.rename(f.tmp.path() + "/none", "a", "b");
    QVERIFY(!missing);
    QCOMPARE(missing.error().number, 76);
    const auto notDir = f.renamer.rename(f.tmp.path() + "/a.txt", "a", "b");
    QVERIFY(!notDir);
    QCOMPARE(notDir.error().number, 76);
}

// The first nine values have a fixed number and text. The last four fall under 75, where the
// system's own words are added so that the cause is not lost.
void TestPosixFileRenamer::errnoMapping_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");

    QTest::newRow("EEXIST") << EEXIST << 58 << "File already exists";
    QTest::newRow("ENOTEMPTY") << ENOTEMPTY << 58 << "File already exists";
    QTest::newRow("ENOENT") << ENOENT << 53 << "File not found";
    QTest::newRow("EACCES") << EACCES << 70 << "Permission denied";
    QTest::newRow("EPERM") << EPERM << 70 << "Permission denied";
    QTest::newRow("EROFS") << EROFS << 70 << "Permission denied";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 52 << "Bad file name or number";
    QTest::newRow("EINVAL") << EINVAL << 52 << "Bad file name or number";
    QTest::newRow("ENOTDIR") << ENOTDIR << 76 << "Path not found";
    // The expected text is asked of strerror here too, because its wording belongs to the C
    // library and may differ between systems.
    QTest::newRow("ENOSPC") << ENOSPC << 75 << QString("Path/File access error: ") + strerror(ENOSPC);
    QTest::newRow("EBUSY") << EBUSY << 75 << QString("Path/File access error: ") + strerror(EBUSY);
    QTest::newRow("EIO") << EIO << 75 << QString("Path/File access error: ") + strerror(EIO);
    QTest::newRow("EXDEV") << EXDEV << 75 << QString("Path/File access error: ") + strerror(EXDEV);
}

void TestPosixFileRenamer::errnoMapping()
{
    QFETCH(int, error);
    QFETCH(int, number);
    QFETCH(QString, description);
    const qm::Failure failure = PosixFileRenamer::failureForErrno(error);
    QCOMPARE(failure.number, number);
    QCOMPARE(failure.detail, description);
}

// Listing the directory takes a descriptor itself and so counts one too many. Both counts that are
// compared include it, so the difference cancels out.
static int openDescriptors()
{
    return int(snapshot("/proc/self/fd").size());
}

// Between beginBatch and endBatch the renamer may keep a directory open from one call to the next.
// The calls go to the first directory, the second and the first again, so a kept one must be
// dropped when the path changes.
void TestPosixFileRenamer::batchAcrossDirectories()
{
    QTemporaryDir one;
    QTemporaryDir two;
    const QByteArray d1 = qm::encodeFileName(one.path());
    const QByteArray d2 = qm::encodeFileName(two.path());
    QVERIFY(createFile(d1 + "/a", "1a") && createFile(d1 + "/b", "1b") && createFile(d2 + "/a", "2a"));
    const int descriptors = openDescriptors();

    PosixFileRenamer renamer;
    renamer.beginBatch();
    QVERIFY(renamer.rename(one.path(), "a", "x"));
    // The same old and new names as before, in the other directory. Had the first directory still
    // been used, "a" would be gone there and this would fail.
    QVERIFY(renamer.rename(two.path(), "a", "x"));
    QVERIFY(renamer.rename(one.path(), "b", "y"));
    // Fails on purpose: "x" is already taken in the first directory. The batch must still end
    // properly after an error.
    const auto clash = renamer.rename(one.path(), "y", "x");
    renamer.endBatch();

    QVERIFY(!clash);
    QCOMPARE(clash.error().number, 58);
    QCOMPARE(snapshot(d1), Names({"x", "y"}));
    QCOMPARE(snapshot(d2), Names({"x"}));
    QCOMPARE(readFile(d1 + "/x"), QByteArray("1a"));
    QCOMPARE(readFile(d2 + "/x"), QByteArray("2a"));
    // The directory kept open during the batch is closed at its end.
    QCOMPARE(openDescriptors(), descriptors);

    // A directory replaced after the batch is looked up afresh.
    QVERIFY(one.remove());
    QCOMPARE(::mkdir(d1.constData(), 0755), 0);
    QVERIFY(createFile(d1 + "/n", "new"));
    QVERIFY(renamer.rename(one.path(), "n", "m"));
    QCOMPARE(snapshot(d1), Names({"m"}));
    ::unlink((d1 + "/m").constData());
    ::rmdir(d1.constData());
}

// Tests the fallback by itself: the new name is added as a hard link and the old one is removed,
// which fails without harm if the new name is taken.
void TestPosixFileRenamer::linkFallback()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "c.txt"}, false));
    // An O_PATH descriptor serves as the starting point for names but cannot be read or listed, so
    // the fallback must manage with that much.
    const int fd = ::open(f.dir.constData(), O_PATH | O_DIRECTORY);
    QVERIFY(fd >= 0);
    const Names before = snapshot(f.dir);
    const auto ok = PosixFileRenamer::renameByLink(fd, "a.txt", "b.txt");
    // Both calls are made before any check, so that the descriptor is closed even when a check
    // fails and leaves the function.
    const auto missing = PosixFileRenamer::renameByLink(fd, "gone", "d.txt");
    ::close(fd);
    QVERIFY(ok);
    QCOMPARE(snapshot(f.dir), afterRenames(before, {{"a.txt", "b.txt"}}));
    QCOMPARE(f.contentOf("b.txt"), QByteArray("a.txt"));
    QVERIFY(!missing);
    QCOMPARE(missing.error().number, 53);
}

void TestPosixFileRenamer::linkFallbackNeverReplaces()
{
    Fixture f;
    QVERIFY(f.create({"a.txt", "b.txt"}, false));
    const int fd = ::open(f.dir.constData(), O_PATH | O_DIRECTORY);
    QVERIFY(fd >= 0);
    const Names before = snapshot(f.dir);
    const auto failure = PosixFileRenamer::renameByLink(fd, "a.txt", "b.txt");
    ::close(fd);
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, 58);
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(f.contentOf("a.txt"), QByteArray("a.txt"));
    QCOMPARE(f.contentOf("b.txt"), QByteArray("b.txt"));
    struct stat st;
    QCOMPARE(::stat((f.dir + "/a.txt").constData(), &st), 0);
    // One link means the refused attempt left no second name for the file behind.
    QCOMPARE(st.st_nlink, nlink_t(1));
}

void TestPosixFileRenamer::fallbackRenamesDirectoryWithoutReplacing()
{
    Fixture f;
    QCOMPARE(::mkdir((f.dir + "/d").constData(), 0755), 0);
    QCOMPARE(::mkdir((f.dir + "/full").constData(), 0755), 0);
    QVERIFY(createFile(f.dir + "/full/x", "x"));
    QVERIFY(createFile(f.dir + "/d/inner", "inner"));
    const int fd = ::open(f.dir.constData(), O_PATH | O_DIRECTORY);
    QVERIFY(fd >= 0);
    // A directory cannot be hard-linked: its new name is reserved instead.
    const auto ok = PosixFileRenamer::renameByLink(fd, "d", "e");
    // The target directory is not empty. It must be refused as taken, and the file in it must
    // still be there afterwards.
    const auto taken = PosixFileRenamer::renameByLink(fd, "e", "full");
    ::close(fd);
    QVERIFY(ok);
    QVERIFY(!taken);
    QCOMPARE(taken.error().number, 58);
    QCOMPARE(snapshot(f.dir), Names({"e", "full"}));
    // The directory moved together with what was in it; it was not made anew under the new name.
    QCOMPARE(readFile(f.dir + "/e/inner"), QByteArray("inner"));
    QCOMPARE(snapshot(f.dir + "/full"), Names({"x"}));
}

// With the flag and links both refused, the new name is first reserved by creating it exclusively,
// and a plain rename then replaces that placeholder. This has to work for a file and for a
// directory.
void TestPosixFileRenamer::withoutFlagOrHardLinks()
{
    Fixture f;
    NoFlagNoLinks calls;
    PosixFileRenamer renamer(calls);
    QVERIFY(f.create({"a.txt"}, false));
    QCOMPARE(::mkdir((f.dir + "/d").constData(), 0755), 0);
    const auto file = renamer.rename(f.tmp.path(), "a.txt", "b.txt");
    // The error may be read only when there is one, so the message is chosen after testing the
    // result.
    QVERIFY2(file, file ? "" : qPrintable(file.error().text()));
    const auto dir = renamer.rename(f.tmp.path(), "d", "e");
    QVERIFY2(dir, dir ? "" : qPrintable(dir.error().text()));
    QCOMPARE(snapshot(f.dir), Names({"b.txt", "e"}));
    QCOMPARE(f.contentOf("b.txt"), QByteArray("a.txt"));

    // And through the engine, as the user runs it.
    Fixture g;
    PosixFileRenamer engineRenamer(calls);
    // The fixture's own engine uses the renamer with the real calls, so a second engine is built
    // from the fixture's parts around the restricted one.
    qm::RenameEngine engine{g.host, g.questions, engineRenamer};
    QVERIFY(g.create({"beach.jpg", "sun.jpg"}));
    const Names before = snapshot(g.dir);
    engine.RenameSelection(g.selection, makeSettings("Holiday", IndexScheme::Index0001, true, ""));
    QCOMPARE(g.lastTitle(), QStringLiteral("Stop"));
    QCOMPARE(snapshot(g.dir), afterRenames(before, {{"beach.jpg", "Holiday0001.jpg"}, {"sun.jpg", "Holiday0002.jpg"}}));
}

// The plain rename would replace b.txt without asking. What protects it is the reservation, which
// fails with EEXIST because the name is there, for a file and for a directory alike.
void TestPosixFileRenamer::withoutFlagOrHardLinksNeverReplaces()
{
    Fixture f;
    NoFlagNoLinks calls;
    PosixFileRenamer renamer(calls);
    QVERIFY(f.create({"a.txt", "b.txt"}, false));
    QCOMPARE(::mkdir((f.dir + "/d").constData(), 0755), 0);
    const Names before = snapshot(f.dir);
    const auto file = renamer.rename(f.tmp.path(), "a.txt", "b.txt");
    const auto dir = renamer.rename(f.tmp.path(), "d", "b.txt");
    QVERIFY(!file);
    QCOMPARE(file.error().number, 58);
    QVERIFY(!dir);
    QCOMPARE(dir.error().number, 58);
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(f.contentOf("a.txt"), QByteArray("a.txt"));
    QCOMPARE(f.contentOf("b.txt"), QByteArray("b.txt"));
}

// 0 lets a step succeed. The same errno can mean different things at different steps: EINVAL when
// the name is created is about the name and gives 52, but once the name has been accepted it is
// about the rename and gives 75.
void TestPosixFileRenamer::withoutFlagOrHardLinksFailures_data()
{
    QTest::addColumn<int>("createError");
    QTest::addColumn<int>("renameError");
    QTest::addColumn<int>("number");
    QTest::newRow("rename refused as unsupported") << 0 << EINVAL << 75;
    QTest::newRow("rename fails for lack of space") << 0 << ENOSPC << 75;
    QTest::newRow("rename refused for rights") << 0 << EACCES << 70;
    QTest::newRow("no way to reserve a name") << EOPNOTSUPP << 0 << 75;
    QTest::newRow("name refused by the file system") << EINVAL << 0 << 52;
    QTest::newRow("directory read-only") << EACCES << 0 << 70;
}

// When the rename fails after the name was reserved, the placeholder has to be removed again, or
// an empty b.txt would stay behind and block the next attempt.
void TestPosixFileRenamer::withoutFlagOrHardLinksFailures()
{
    QFETCH(int, createError);
    QFETCH(int, renameError);
    QFETCH(int, number);
    Fixture f;
    NoFlagNoLinks calls;
    calls.createError = createError;
    calls.renameError = renameError;
    PosixFileRenamer renamer(calls);
    QVERIFY(f.create({"a.txt"}, false));
    const Names before = snapshot(f.dir);
    const auto failure = renamer.rename(f.tmp.path(), "a.txt", "b.txt");
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, number);
    // The placeholder went again; the file kept its name.
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(f.contentOf("a.txt"), QByteArray("a.txt"));
}

void TestPosixFileRenamer::caseOnlyChangeWhereNamesIgnoreCase()
{
    Fixture f;
    CaseInsensitive calls;
    PosixFileRenamer renamer(calls);
    QVERIFY(f.create({"photo.JPG", "other.txt"}, false));
    QCOMPARE(::mkdir((f.dir + "/Folder").constData(), 0755), 0);
    // No single call can do this here: the flag and the link find the name taken, and the plain
    // rename reports success without changing anything. The renamer must see that both spellings
    // are one entry and go another way.
    const auto file = renamer.rename(f.tmp.path(), "photo.JPG", "photo.jpg");
    QVERIFY2(file, file ? "" : qPrintable(file.error().text()));
    const auto dir = renamer.rename(f.tmp.path(), "Folder", "FOLDER");
    QVERIFY2(dir, dir ? "" : qPrintable(dir.error().text()));
    // The snapshot reads the real directory, so it shows the spelling actually stored and not
    // merely one that matches.
    QCOMPARE(snapshot(f.dir), Names({"photo.jpg", "other.txt", "FOLDER"}));
    QCOMPARE(f.contentOf("photo.jpg"), QByteArray("photo.JPG"));
}

void TestPosixFileRenamer::otherFileWhereNamesIgnoreCase()
{
    // Where names ignore case, "B.TXT" is taken by the other file b.txt.
    Fixture f;
    CaseInsensitive calls;
    PosixFileRenamer renamer(calls);
    QVERIFY(f.create({"a.txt", "b.txt"}, false));
    const Names before = snapshot(f.dir);
    const auto failure = renamer.rename(f.tmp.path(), "a.txt", "B.TXT");
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, 58);
    QCOMPARE(snapshot(f.dir), before);
    QCOMPARE(f.contentOf("b.txt"), QByteArray("b.txt"));
}

void TestPosixFileRenamer::caseOnlyChangeWhereSpellingsHaveOwnInodes()
{
    Fixture f;
    CaseInsensitiveOwnInodes calls;
    PosixFileRenamer renamer(calls);
    QVERIFY(f.create({"photo.JPG", "b.txt", "a.txt"}, false));
    // An inode comparison says these are two different files, so the renamer must find out by
    // other means that both spellings name one entry.
    const auto file = renamer.rename(f.tmp.path(), "photo.JPG", "photo.jpg");
    QVERIFY2(file, file ? "" : qPrintable(file.error().text()));
    QCOMPARE(snapshot(f.dir), Names({"photo.jpg", "b.txt", "a.txt"}));
    QCOMPARE(f.contentOf("photo.jpg"), QByteArray("photo.JPG"));
    // Another file under another case is still another file.
    const auto other = renamer.rename(f.tmp.path(), "a.txt", "B.TXT");
    QVERIFY(!other);
    QCOMPARE(other.error().number, 58);
    QCOMPARE(snapshot(f.dir), Names({"photo.jpg", "b.txt", "a.txt"}));
    QCOMPARE(f.contentOf("b.txt"), QByteArray("b.txt"));
}

void TestPosixFileRenamer::caseOnlyChangeOnAFatImageThroughFuse()
{
    qm::test::FatMount fat;
    // Mounting depends on what the machine offers, so the test is skipped with the reason when it
    // cannot be done.
    if (!fat.mounted())
        QSKIP(qPrintable(fat.why()));
    const QString mount = fat.path();
    const QByteArray dir = QFile::encodeName(mount);
    QVERIFY(createFile(dir + "/photo.JPG", "picture"));
    QVERIFY(createFile(dir + "/b.txt", "b"));
    QVERIFY(createFile(dir + "/a.txt", "a"));

    // Uses the real system calls. The imitations above are only models, and this checks the same
    // two cases, a change of case and a clash, on a file system that ignores case itself.
    PosixFileRenamer renamer;
    const auto file = renamer.rename(mount, "photo.JPG", "photo.jpg");
    QVERIFY2(file, file ? "" : qPrintable(file.error().text()));
    QCOMPARE(snapshot(dir), Names({"photo.jpg", "b.txt", "a.txt"}));
    QCOMPARE(readFile(dir + "/photo.jpg"), QByteArray("picture"));
    const auto other = renamer.rename(mount, "a.txt", "B.TXT");
    QVERIFY(!other);
    QCOMPARE(other.error().number, 58);
    QCOMPARE(snapshot(dir), Names({"photo.jpg", "b.txt", "a.txt"}));
    QCOMPARE(readFile(dir + "/b.txt"), QByteArray("b"));
}

// Both names have the same inode number, so equal numbers alone do not prove a change of case. A
// plain rename between two links of one file does nothing and reports success, which would hide
// the clash.
void TestPosixFileRenamer::hardLinkIsNoCaseChange()
{
    // Two names of one file are two entries: the second name stays taken.
    Fixture f;
    QVERIFY(f.create({"a.txt"}, false));
    QCOMPARE(::link((f.dir + "/a.txt").constData(), (f.dir + "/b.txt").constData()), 0);
    const Names before = snapshot(f.dir);
    const auto failure = f.renamer.rename(f.tmp.path(), "a.txt", "b.txt");
    QVERIFY(!failure);
    QCOMPARE(failure.error().number, 58);
    QCOMPARE(snapshot(f.dir), before);
}

QTEST_GUILESS_MAIN(TestPosixFileRenamer)
#include "tst_posix_file_renamer.moc"
