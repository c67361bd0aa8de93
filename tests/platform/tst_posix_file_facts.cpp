// The facts of listed files as the real lister reads them: each fact asked
// for and no other, the file itself and never what a symbolic link points
// to, names that are not UTF-8, files and directories gone since they were
// listed, and the types of a large directory taken from its own entries.

#include "browser/listed_file.h"
#include "common/test_tree.h"
#include "platform/file_name_codec.h"
#include "platform/posix_directory_lister.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_file_facts.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

constexpr FileFactSet kEveryFact = FileFact::Size | FileFact::Modified | FileFact::Type | FileFact::Mode
                                 | FileFact::Owner;

// Sets a file's modification time (never through a link).
bool setModified(const QByteArray &path, qint64 seconds, long nanoseconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), nanoseconds}};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QList<ListedFile> rowsOf(const QString &directory, const QStringList &names)
{
    QList<int> all;
    for (int i = 0; i < names.size(); ++i)
        all << i;
    return listedFiles(directory, names, all, {}, nullptr);
}

} // namespace

class TestPosixFileFacts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyFactOfARegularFile();
    void onlyWhatIsAsked_data();
    void onlyWhatIsAsked();
    void linksAreNotFollowed();
    void typesOfOtherFiles();
    void nameThatIsNotUtf8();
    void fileGoneSinceTheListing();
    void directoryGoneSinceTheListing();
    void typesFromTheDirectorysEntries();
    void rowsOfSeveralDirectories();
    void probeReadsSizeAndDate();

private:
    QByteArray path(const char *name) const { return QFile::encodeName(m_tmp->path()) + '/' + name; }
    std::unique_ptr<QTemporaryDir> m_tmp;
    PosixDirectoryLister m_lister;
};

void TestPosixFileFacts::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
}

void TestPosixFileFacts::cleanup()
{
    // By bytes: QDir cannot remove the names that are not UTF-8.
    ::nftw(
        QFile::encodeName(m_tmp->path()).constData(),
        [](const char *at, const struct stat *, int, struct FTW *) { return ::remove(at); }, 16, FTW_DEPTH | FTW_PHYS);
    m_tmp.reset();
}

void TestPosixFileFacts::everyFactOfARegularFile()
{
    QVERIFY(createFile(path("a.txt"), "hello"));
    QCOMPARE(::chmod(path("a.txt").constData(), 0640), 0);
    QVERIFY(setModified(path("a.txt"), 1700000000, 123456789));
    QList<ListedFile> rows = rowsOf(m_tmp->path(), {"a.txt"});
    m_lister.readFacts(rows, kEveryFact);
    const FileFacts &f = rows.at(0).facts;
    QCOMPARE(f.known, kEveryFact);
    QCOMPARE(f.size, 5);
    QCOMPARE(f.modified, Q_INT64_C(1700000000123));
    QCOMPARE(f.type, FileType::Regular);
    QCOMPARE(f.mode, quint16(0640));
    QCOMPARE(f.owner, quint32(::geteuid()));
    QCOMPARE(f.group, quint32(::getegid()));
    // Before 1970 the milliseconds still count forwards from the second.
    QVERIFY(setModified(path("a.txt"), -2, 500000000));
    m_lister.readFacts(rows, FileFact::Modified);
    QCOMPARE(rows.at(0).facts.modified, Q_INT64_C(-1500));
}

void TestPosixFileFacts::onlyWhatIsAsked_data()
{
    QTest::addColumn<FileFactSet>("asked");
    QTest::newRow("size") << FileFactSet(FileFact::Size);
    QTest::newRow("date") << FileFactSet(FileFact::Modified);
    QTest::newRow("type") << FileFactSet(FileFact::Type);
    QTest::newRow("mode and owner") << (FileFact::Mode | FileFact::Owner);
    QTest::newRow("every one") << kEveryFact;
}

void TestPosixFileFacts::onlyWhatIsAsked()
{
    QFETCH(FileFactSet, asked);
    QVERIFY(createFile(path("a"), "12345678"));
    QList<ListedFile> rows = rowsOf(m_tmp->path(), {"a"});
    m_lister.readFacts(rows, asked);
    const FileFacts &f = rows.at(0).facts;
    QCOMPARE(f.known, asked);
    // What was not asked keeps its value of none.
    QCOMPARE(f.size, asked & FileFact::Size ? 8 : -1);
    QCOMPARE(f.type, asked & FileFact::Type ? FileType::Regular : FileType::Unknown);
    QCOMPARE(f.modified != 0, bool(asked & FileFact::Modified));
}

void TestPosixFileFacts::linksAreNotFollowed()
{
    QVERIFY(createFile(path("target"), QByteArray(1000, 'x')));
    QCOMPARE(::symlink("target", path("link").constData()), 0);
    QCOMPARE(::symlink("nowhere/at/all", path("dangling").constData()), 0);
    QVERIFY(makeDir(path("dir")));
    QCOMPARE(::symlink("dir", path("to_dir").constData()), 0);
    QList<ListedFile> rows = rowsOf(m_tmp->path(), {"link", "dangling", "to_dir"});
    m_lister.readFacts(rows, FileFact::Size | FileFact::Type);
    // The link itself: its size is its target's name, not the target's size.
    QCOMPARE(rows.at(0).facts.type, FileType::SymbolicLink);
    QCOMPARE(rows.at(0).facts.size, qint64(std::strlen("target")));
    QCOMPARE(rows.at(1).facts.type, FileType::SymbolicLink);
    QCOMPARE(rows.at(1).facts.size, qint64(std::strlen("nowhere/at/all")));
    QCOMPARE(rows.at(2).facts.type, FileType::SymbolicLink);
}

void TestPosixFileFacts::typesOfOtherFiles()
{
    QVERIFY(makeDir(path("dir")));
    QCOMPARE(::mkfifo(path("fifo").constData(), 0600), 0);
    QList<ListedFile> rows = rowsOf(m_tmp->path(), {"dir", "fifo"});
    m_lister.readFacts(rows, FileFact::Type);
    QCOMPARE(rows.at(0).facts.type, FileType::Directory);
    QCOMPARE(rows.at(1).facts.type, FileType::Other);
}

// The name as the file list holds it (its stray bytes as lone surrogates)
// reaches the very file.
void TestPosixFileFacts::nameThatIsNotUtf8()
{
    const QByteArray raw = path("caf\xe9\xff.txt");
    QVERIFY(createFile(raw, "abc"));
    const QString name = decodeFileName(QByteArrayView("caf\xe9\xff.txt"));
    QCOMPARE(name, QStringLiteral("caf") + QChar(0xDCE9) + QChar(0xDCFF) + QStringLiteral(".txt"));
    QList<ListedFile> rows = rowsOf(m_tmp->path(), {name});
    m_lister.readFacts(rows, FileFact::Size);
    QCOMPARE(rows.at(0).facts.known, FileFactSet(FileFact::Size));
    QCOMPARE(rows.at(0).facts.size, 3);
    // In a directory whose own name is not UTF-8 too.
    QVERIFY(makeDir(path("d\xfe")));
    QVERIFY(createFile(path("d\xfe/f"), "12"));
    QList<ListedFile> inside = rowsOf(decodeFileName(path("d\xfe")), {"f"});
    m_lister.readFacts(inside, FileFact::Size);
    QCOMPARE(inside.at(0).facts.size, 2);
}

// Listed, then removed before its facts were read: the row stays, with none,
// and the others get theirs.
void TestPosixFileFacts::fileGoneSinceTheListing()
{
    for (const char *name : {"a", "b", "c"})
        QVERIFY(createFile(path(name), "x"));
    const std::optional<DirectoryEntries> listed = m_lister.list(m_tmp->path());
    QVERIFY(listed);
    QCOMPARE(::unlink(path("b").constData()), 0);
    QStringList names = listed->files;
    names.sort();
    QList<ListedFile> rows = rowsOf(m_tmp->path(), names);
    m_lister.readFacts(rows, FileFact::Size | FileFact::Type);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).name, QStringLiteral("b"));
    QVERIFY(!rows.at(1).facts.known);
    QCOMPARE(rows.at(1).facts.size, -1);
    QCOMPARE(rows.at(0).facts.size, 1);
    QCOMPARE(rows.at(2).facts.size, 1);
    // Read again, facts read before do not linger on a row whose file went.
    QCOMPARE(::unlink(path("a").constData()), 0);
    m_lister.readFacts(rows, FileFact::Size);
    QVERIFY(!rows.at(0).facts.known);
}

void TestPosixFileFacts::directoryGoneSinceTheListing()
{
    QVERIFY(makeDir(path("d")));
    QVERIFY(createFile(path("d/f"), "x"));
    QList<ListedFile> rows = rowsOf(m_tmp->filePath("d"), {"f"});
    m_lister.readFacts(rows, FileFact::Size);
    QVERIFY(rows.at(0).facts.has(FileFact::Size));
    QVERIFY(QDir(m_tmp->filePath("d")).removeRecursively());
    m_lister.readFacts(rows, FileFact::Size);
    QVERIFY(!rows.at(0).facts.known);
    // The type alone of many rows, which reads the directory itself, too.
    QList<ListedFile> many = rowsOf(m_tmp->filePath("d"), QStringList(100, QStringLiteral("f")));
    m_lister.readFacts(many, FileFact::Type);
    QVERIFY(!many.at(99).facts.known);
}

// The type alone of many files comes from the directory's entries; it is the
// type each file's own statx gives, and a name gone gets none.
void TestPosixFileFacts::typesFromTheDirectorysEntries()
{
    QStringList names;
    for (int i = 0; i < 100; ++i) {
        const QByteArray name = "f" + QByteArray::number(i);
        QVERIFY(touch(path(name.constData())));
        names << QString::fromLatin1(name);
    }
    QCOMPARE(::symlink("f0", path("link").constData()), 0);
    QCOMPARE(::mkfifo(path("fifo").constData(), 0600), 0);
    QVERIFY(createFile(path("bad\xff"), ""));
    names << "link"
          << "fifo" << decodeFileName(QByteArrayView("bad\xff")) << "gone";
    QList<ListedFile> rows = rowsOf(m_tmp->path(), names);
    m_lister.readFacts(rows, FileFact::Type);
    for (const ListedFile &r : std::as_const(rows)) {
        if (r.name == QLatin1String("gone")) {
            QVERIFY(!r.facts.known);
            continue;
        }
        QCOMPARE(r.facts.known, FileFactSet(FileFact::Type));
        const std::optional<FileFacts> one = readFileFacts(
            AT_FDCWD, encodeFileName(r.directory + '/' + r.name).constData(), FileFact::Type);
        QVERIFY(one);
        QCOMPARE(r.facts.type, one->type);
    }
    QCOMPARE(rows.at(100).facts.type, FileType::SymbolicLink);
    QCOMPARE(rows.at(101).facts.type, FileType::Other);
    QCOMPARE(rows.at(102).facts.type, FileType::Regular);
}

void TestPosixFileFacts::rowsOfSeveralDirectories()
{
    QVERIFY(makeDir(path("x")));
    QVERIFY(makeDir(path("y")));
    QVERIFY(createFile(path("x/same"), "1"));
    QVERIFY(createFile(path("y/same"), "22"));
    QList<ListedFile> rows{
        {m_tmp->filePath("x"), "same", {}}, {m_tmp->filePath("y"), "same", {}}, {m_tmp->filePath("x"), "same", {}}};
    m_lister.readFacts(rows, FileFact::Size);
    QCOMPARE(rows.at(0).facts.size, 1);
    QCOMPARE(rows.at(1).facts.size, 2);
    QCOMPARE(rows.at(2).facts.size, 1);
}

// The renamer's numbering by date and size reads through the same reader.
void TestPosixFileFacts::probeReadsSizeAndDate()
{
    QVERIFY(createFile(path("a"), "abcd"));
    QVERIFY(setModified(path("a"), 1600000000, 5000000));
    PosixDirectoryProbe probe;
    const std::optional<FileFacts> f = probe.facts(m_tmp->filePath("a"));
    QVERIFY(f);
    QCOMPARE(f->size, 4);
    QCOMPARE(f->modified, Q_INT64_C(1600000000005));
    QVERIFY(!probe.facts(m_tmp->filePath("missing")));
}

QTEST_MAIN(TestPosixFileFacts)
#include "tst_posix_file_facts.moc"
