// The walk of Radical Select: level order, listing order within a
// directory, dot-directories, the root's one separator, links, names that
// are not UTF-8, unreadable directories and trees past 32767 entries; and
// the time-taken text.

#include "common/run_as_nobody.h"
#include "common/test_tree.h"
#include "platform/file_name_codec.h"
#include "platform/posix_directory_lister.h"
#include "platform/posix_tree_reader.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/radical_select_logic.h"
#include "radical_select/radical_walk.h"
#include "resources/strings.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qm;
using test::MemoryLister;

namespace {

using Tree = QHash<QString, DirectoryEntries>;

QStringList walkAll(DirectoryLister &lister, const QString &start)
{
    RadicalWalk walk(lister);
    walk.begin(start);
    while (!walk.finished())
        walk.step();
    QStringList out;
    for (std::int64_t i = 0; i < walk.fileCount(); ++i)
        out << walk.foundPath(i);
    // The collected text says the same, a line feed after each path.
    const QString text = walk.collectedText();
    QString expected;
    for (const QString &p : out)
        expected += p + QLatin1Char('\n');
    if (text != expected)
        qWarning("collected text differs from the found paths");
    return text == expected ? out : QStringList{QStringLiteral("<collected text differs>")};
}

using test::makeDir;
using test::touch;

// The files of directory in the order the disk lists them.
// The files of a directory as the walk's listing gives them (no link followed).
QStringList diskOrder(const QString &directory)
{
    struct Files : DirectoryEntrySink
    {
        QString dir;
        QStringList out;
        void directory(QStringView) override {}
        void file(QStringView name) override { out << dir + QLatin1Char('/') + name.toString(); }
    } files;
    files.dir = directory;
    PosixDirectoryLister lister;
    lister.listEach(directory, files);
    return files.out;
}

} // namespace

Q_DECLARE_METATYPE(Tree)

class TestRadicalWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setProgramLanguage(Language::English); }

    void walkOrder_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("files of the start directory before its subdirectory's")
            << Tree{{"/r", {{"a"}, {"z", "b"}}}, {"/r/a", {{}, {"c"}}}} << "/r"
            << QStringList{"/r/z", "/r/b", "/r/a/c"};
        QTest::newRow("level by level, directories in the order found")
            << Tree{{"/r", {{"d2", "d1"}, {}}},
                    {"/r/d2", {{"e"}, {"y"}}},
                    {"/r/d1", {{}, {"x"}}},
                    {"/r/d2/e", {{}, {"z"}}}}
            << "/r" << QStringList{"/r/d2/y", "/r/d1/x", "/r/d2/e/z"};
        QTest::newRow("a directory beginning with a dot is not entered")
            << Tree{{"/r", {{".cache", ".git"}, {".hidden", "f"}}},
                    {"/r/.cache", {{}, {"x"}}},
                    {"/r/.git", {{}, {"y"}}}}
            << "/r" << QStringList{"/r/.hidden", "/r/f"};
        QTest::newRow("the root gives one separator")
            << Tree{{"/", {{"home"}, {"vmlinuz"}}}, {"/home", {{}, {"f"}}}} << "/"
            << QStringList{"/vmlinuz", "/home/f"};
        QTest::newRow("a start ending with a separator keeps one")
            << Tree{{"/r", {{"s"}, {"a"}}}, {"/r/s", {{}, {"b"}}}} << "/r/"
            << QStringList{"/r/a", "/r/s/b"};
        QTest::newRow("an unreadable subdirectory gives nothing")
            << Tree{{"/r", {{"u", "s"}, {"a"}}}, {"/r/s", {{}, {"b"}}}} << "/r"
            << QStringList{"/r/a", "/r/s/b"};
        QTest::newRow("blanks are part of names")
            << Tree{{"/r", {{" d "}, {" lead", "trail "}}}, {"/r/ d ", {{}, {" x"}}}} << "/r"
            << QStringList{"/r/ lead", "/r/trail ", "/r/ d / x"};
        QTest::newRow("names holding line breaks and backslashes stay one line each")
            << Tree{{"/r", {{"d\nx"}, {"new\nline", "back\\slash", "cr\rname"}}}, {"/r/d\nx", {{}, {"f"}}}} << "/r"
            << QStringList{"/r/new\\nline", "/r/back\\\\slash", "/r/cr\\rname", "/r/d\\nx/f"};
        QTest::newRow("an empty start directory") << Tree{{"/r", {}}} << "/r" << QStringList{};
        QTest::newRow("an unreadable start directory") << Tree{} << "/r" << QStringList{};
    }
    void walkOrder()
    {
        QFETCH(Tree, tree);
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        MemoryLister lister;
        lister.tree = tree;
        QCOMPARE(walkAll(lister, start), expected);
    }

    void eachDirectoryIsListedOnceInQueueOrder()
    {
        MemoryLister lister;
        lister.tree = {{"/r", {{"b", "a"}, {}}}, {"/r/b", {{"c"}, {}}}, {"/r/a", {}}, {"/r/b/c", {}}};
        RadicalWalk walk(lister);
        walk.begin(QStringLiteral("/r"));
        QStringList current;
        while (!walk.finished()) {
            current << walk.currentDirectory();
            walk.step();
        }
        QCOMPARE(current, (QStringList{"/r", "/r/b", "/r/a", "/r/b/c"}));
        QCOMPARE(lister.listed, current);
        QCOMPARE(walk.listedDirectoryCount(), 4);
    }

    // Past 32767 files and queued directories nothing stops or goes missing.
    void countsPastSixteenBits()
    {
        MemoryLister lister;
        DirectoryEntries top;
        for (int i = 0; i < 40000; ++i)
            top.files << QStringLiteral("f%1").arg(i);
        for (int i = 0; i < 33000; ++i) {
            const QString name = QStringLiteral("d%1").arg(i);
            top.directories << name;
            lister.tree.insert(QStringLiteral("/r/") + name, {{}, {QStringLiteral("x")}});
        }
        lister.tree.insert(QStringLiteral("/r"), top);
        RadicalWalk walk(lister);
        walk.begin(QStringLiteral("/r"));
        walk.step();
        QCOMPARE(walk.queuedDirectoryCount(), 33000);
        while (!walk.finished())
            walk.step();
        QCOMPARE(walk.fileCount(), 73000);
        QCOMPARE(walk.foundPath(39999), QStringLiteral("/r/f39999"));
        QCOMPARE(walk.foundPath(72999), QStringLiteral("/r/d32999/x"));
        QCOMPARE(walk.collectedText().count(QLatin1Char('\n')), 73000);
    }

    void realTree()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        const QByteArray r = encodeFileName(root);
        for (const char *d : {"/s", "/s/t", "/.cache", "/u"})
            QVERIFY(makeDir(r + d));
        for (const char *f : {"/b", "/a", "/s/c", "/s/t/d", "/.cache/hidden", "/.dotfile", "/u/e"})
            QVERIFY(touch(r + f));
        // A link back to the start (a loop) and one to a file: both are files.
        QCOMPARE(::symlink(r.constData(), (r + "/loop").constData()), 0);
        QCOMPARE(::symlink((r + "/a").constData(), (r + "/s/to_a").constData()), 0);
        // A name that is not UTF-8.
        const QByteArray latin1 = r + "/s/caf\xe9";
        QVERIFY(touch(latin1));
        // QTemporaryDir cannot name it to remove it.
        const auto removeLatin1 = qScopeGuard([&] { ::unlink(latin1.constData()); });

        PosixDirectoryLister lister;
        const QStringList got = walkAll(lister, root);
        const QString s = root + QStringLiteral("/s"), u = root + QStringLiteral("/u");
        // s and u are on one level, in the order the disk lists them.
        const QStringList dirs = lister.list(root)->directories;
        const QStringList level2 = dirs.indexOf(QStringLiteral("s")) < dirs.indexOf(QStringLiteral("u"))
                                       ? diskOrder(s) + diskOrder(u)
                                       : diskOrder(u) + diskOrder(s);
        QCOMPARE(got, diskOrder(root) + level2 + diskOrder(s + QStringLiteral("/t")));
        QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size());
        QVERIFY(got.contains(root + QStringLiteral("/loop")));
        QVERIFY(got.contains(root + QStringLiteral("/s/to_a")));
        QVERIFY(got.contains(root + QStringLiteral("/.dotfile")));
        QVERIFY(!got.contains(root + QStringLiteral("/.cache/hidden")));
        // The name as it is on disk, byte for byte.
        bool raw = false;
        for (const QString &p : got)
            raw = raw || encodeFileName(p) == latin1;
        QVERIFY(raw);
        QCOMPARE(got.size(), 9);
    }

    // Root reads every directory, so the walk runs in a child that gave it up.
    void unreadableSubdirectoryOnDisk()
    {
        QTemporaryDir tmp;
        const QByteArray r = encodeFileName(tmp.path());
        QVERIFY(makeDir(r + "/locked"));
        QVERIFY(makeDir(r + "/open"));
        QVERIFY(touch(r + "/locked/secret"));
        QVERIFY(touch(r + "/open/x"));
        QVERIFY(touch(r + "/top"));
        QCOMPARE(::chmod(r.constData(), 0755), 0);
        QCOMPARE(::chmod((r + "/locked").constData(), 0), 0);
        const QStringList expected{tmp.path() + QStringLiteral("/top"), tmp.path() + QStringLiteral("/open/x")};

        // The paths that could be read, and the one directory that could not.
        const auto walkAndCount = [&] {
            PosixDirectoryLister lister;
            RadicalWalk walk(lister);
            walk.begin(tmp.path());
            while (!walk.finished())
                walk.step();
            return walkAll(lister, tmp.path()) == expected && walk.unreadableDirectoryCount() == 1;
        };
        if (::geteuid() != 0) {
            const bool ok = walkAndCount();
            ::chmod((r + "/locked").constData(), 0755);
            QVERIFY(ok);
            return;
        }
        const test::NobodyRun run = test::runAsNobody(walkAndCount);
        ::chmod((r + "/locked").constData(), 0755);
        if (run == test::NobodyRun::NotNobody)
            QSKIP("cannot give up root to test an unreadable directory");
        QCOMPARE(run, test::NobodyRun::Passed);
    }

    // 2,000 levels of three-letter names: the deepest paths are nearly twice
    // PATH_MAX, and every file is found with its whole path, with three
    // directories open at most.
    void deeperThanPathMax()
    {
        QTemporaryDir tmp;
        const int levels = 2000;
        const int top = ::open(encodeFileName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(top >= 0);
        int fd = ::dup(top);
        for (int level = 0; level <= levels; ++level) {
            const int file = ::openat(fd, "fil", O_CREAT | O_WRONLY, 0644);
            QVERIFY(file >= 0);
            ::close(file);
            if (level == levels)
                break;
            QCOMPARE(::mkdirat(fd, "abc", 0755), 0);
            const int next = ::openat(fd, "abc", O_RDONLY | O_DIRECTORY);
            QVERIFY(next >= 0);
            ::close(fd);
            fd = next;
        }
        ::close(fd);
        // QTemporaryDir removes by paths: the chain is moved up into the
        // top directory first, one level at a time.
        const auto flatten = qScopeGuard([top] {
            int cur = ::openat(top, "abc", O_RDONLY | O_DIRECTORY);
            for (int i = 0; cur >= 0; ++i) {
                const QByteArray moved = "m" + QByteArray::number(i);
                if (::renameat(cur, "abc", top, moved.constData()) != 0)
                    break;
                ::close(cur);
                cur = ::openat(top, moved.constData(), O_RDONLY | O_DIRECTORY);
            }
            if (cur >= 0)
                ::close(cur);
            ::close(top);
        });

        PosixDirectoryLister lister;
        RadicalWalk walk(lister);
        walk.begin(tmp.path());
        while (!walk.finished())
            walk.step();
        QCOMPARE(walk.fileCount(), levels + 1);
        QCOMPARE(walk.unreadableDirectoryCount(), 0);
        QString deepest = tmp.path();
        for (int level = 0; level < levels; ++level)
            deepest += QStringLiteral("/abc");
        deepest += QStringLiteral("/fil");
        QVERIFY(encodeFileName(deepest).size() > 4096);  // PATH_MAX, nearly twice over
        QCOMPARE(walk.foundPath(levels), deepest);
        QCOMPARE(walk.collectedText().count(QLatin1Char('\n')), levels + 1);
        QVERIFY2(walk.mostOpenDirectories() <= 3, qPrintable(QString::number(walk.mostOpenDirectories())));
    }

    // A level wider than the descriptors the process may open: parents that
    // find no room are opened again from the start, and nothing is lost.
    void widerThanTheDescriptorLimit()
    {
        QTemporaryDir tmp;
        const QByteArray r = encodeFileName(tmp.path());
        const int width = 120;
        for (int i = 0; i < width; ++i) {
            const QByteArray d = r + "/d" + QByteArray::number(i);
            QVERIFY(makeDir(d) && makeDir(d + "/sub") && touch(d + "/sub/f") && touch(d + "/g"));
        }
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // 40 descriptors in all, of which the process holds some already.
            struct rlimit limit{40, 40};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(2);
            PosixDirectoryLister lister;
            RadicalWalk walk(lister);
            walk.begin(tmp.path());
            while (!walk.finished())
                walk.step();
            ::_exit(walk.fileCount() == 2 * width && walk.unreadableDirectoryCount() == 0
                            && walk.mostOpenDirectories() <= 10
                        ? 0
                        : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A directory swapped for a link to another directory between its
    // parent's listing and its own opening is not entered.
    void directorySwappedForALinkIsNotFollowed()
    {
        QTemporaryDir tmp, outside;
        const QByteArray r = encodeFileName(tmp.path());
        QVERIFY(makeDir(r + "/victim") && touch(r + "/victim/inside") && touch(r + "/top"));
        QVERIFY(touch(encodeFileName(outside.path()) + "/secret"));

        struct SwappingReader : PosixTreeReader
        {
            QByteArray root, target;
            Handle openSubdirectory(Handle parent, const QString &name, Failure *failure) override
            {
                if (name == QLatin1String("victim")) {
                    ::rename((root + "/victim").constData(), (root + "/gone").constData());
                    ::symlink(target.constData(), (root + "/victim").constData());
                }
                return PosixTreeReader::openSubdirectory(parent, name, failure);
            }
        };
        struct SwappingLister : PosixDirectoryLister
        {
            QByteArray root, target;
            std::unique_ptr<TreeReader> treeReader() override
            {
                auto reader = std::make_unique<SwappingReader>();
                reader->root = root;
                reader->target = target;
                return reader;
            }
        } lister;
        lister.root = r;
        lister.target = encodeFileName(outside.path());

        RadicalWalk walk(lister);
        walk.begin(tmp.path());
        while (!walk.finished())
            walk.step();
        QCOMPARE(walk.fileCount(), 1);
        QCOMPARE(walk.foundPath(0), tmp.path() + QStringLiteral("/top"));
        QCOMPARE(walk.unreadableDirectoryCount(), 1);
        QVERIFY(QFileInfo(tmp.path() + QStringLiteral("/victim")).isSymLink());  // the swap took place
    }

    void timeTaken_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.5") << 1.5 << "en_US" << "Time Taken: 1.5 seconds";
        QTest::newRow("comma locale") << 1.5 << "de_DE" << "Time Taken: 1,5 seconds";
        QTest::newRow("zero") << 0.0 << "en_US" << "Time Taken: 0 seconds";
        QTest::newRow("whole") << 12.0 << "en_US" << "Time Taken: 12 seconds";
        QTest::newRow("one") << 1.0 << "en_US" << "Time Taken: 1 second";
        QTest::newRow("shown as one") << 1.00000004 << "de_DE" << "Time Taken: 1 second";
        QTest::newRow("one and a bit") << 1.25 << "en_US" << "Time Taken: 1.25 seconds";
        QTest::newRow("no trailing zeros") << 0.25 << "en_US" << "Time Taken: 0.25 seconds";
        QTest::newRow("seven digits") << 1.0 / 3.0 << "en_US" << "Time Taken: 0.3333333 seconds";
        QTest::newRow("single precision") << 0.1 << "en_US" << "Time Taken: 0.1 seconds";
        QTest::newRow("no group separator") << 1234.5 << "en_US" << "Time Taken: 1234.5 seconds";
        QTest::newRow("no group separator, comma") << 98765.25 << "de_DE" << "Time Taken: 98765,25 seconds";
    }
    void timeTaken()
    {
        QFETCH(double, seconds);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(timeTakenText(seconds, QLocale(locale)), expected);
    }
};

QTEST_GUILESS_MAIN(TestRadicalWalk)
#include "tst_radical_walk.moc"
