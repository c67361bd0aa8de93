#include "browser/browser_file_model.h"
#include "browser/browser_listing.h"
#include "common/test_tree.h"
#include "platform/file_name_codec.h"
#include "platform/posix_directory_lister.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

class BrowserListingTest : public QObject
{
    Q_OBJECT
private slots:
    void sortOrder_data();
    void sortOrder();
    void sortMatchesFoldedCompare();
    void filesToShowFiltersAndHides();
    void modelFiltersInMemory();
    void directoriesToShowHides();
    void joinPath_data();
    void joinPath();
    void pathChain();
    void posixListsFilesAndDirectories();
    void posixFollowsLinksToDirectoriesOnlyForTheBrowser();
    void posixKeepsUndecodableNames();
    void posixUnreadableDirectory();
    void posixDrivesStartAtRoot();
};

void BrowserListingTest::sortOrder_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("case ignored") << QStringList{"b", "A", "c"} << QStringList{"A", "b", "c"};
    QTest::newRow("ties by exact name") << QStringList{"readme", "README", "ReadMe"}
                                        << QStringList{"README", "ReadMe", "readme"};
    QTest::newRow("digits before letters") << QStringList{"z1", "10", "2"} << QStringList{"10", "2", "z1"};
    QTest::newRow("prefix first") << QStringList{"ab.txt", "a.txt", "A"} << QStringList{"A", "a.txt", "ab.txt"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
    QTest::newRow("differing past a long common start")
        << QStringList{"holiday_pictures_2023_B.jpg", "Holiday_pictures_2023_a.jpg", "holiday_pictures_2023_"}
        << QStringList{"holiday_pictures_2023_", "Holiday_pictures_2023_a.jpg", "holiday_pictures_2023_B.jpg"};
    QTest::newRow("beyond ASCII folded") << QStringList{"\u00c9t\u00e9", "\u00e9t\u00e9", "ez", "EA"}
                                         << QStringList{"EA", "ez", "\u00c9t\u00e9", "\u00e9t\u00e9"};
}

// The sort must give exactly the order of comparing case-folded copies, for
// names of every kind, ASCII or not, short or long.
void BrowserListingTest::sortMatchesFoldedCompare()
{
    QStringList names{"a", "A", "b", "\u212a", "k", "K", "\u00df", "ss", "SS", "\u03a3x", "\u03c3x", "\u03c2x",
                      QString::fromUtf8("\xf0\x90\x90\x80"), QString::fromUtf8("\xf0\x90\x90\xa8"),
                      QString(QChar(0xdce9)) + "x", "x" + QString(QChar(0xdc80)), "_", "~", "Z", "z", "[",
                      QString(40, 'q') + "A", QString(40, 'Q') + "b", QString(40, 'q') + "\u00e9", QString(16, 'r'),
                      QString(16, 'R') + "r", QString(15, 'r'), "\u00c0", "\u00e0", "@", "`"};
    QStringList reference = names;
    std::sort(reference.begin(), reference.end(), [](const QString &a, const QString &b) {
        if (const int c = a.toCaseFolded().compare(b.toCaseFolded()); c != 0)
            return c < 0;
        return a < b;
    });
    for (int rotation = 0; rotation < 5; ++rotation) {
        std::rotate(names.begin(), names.begin() + rotation * 3, names.end());
        QStringList sorted = names;
        sortNamesForDisplay(sorted);
        QCOMPARE(sorted, reference);
    }
}

void BrowserListingTest::sortOrder()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    QStringList names = input;
    sortNamesForDisplay(names);
    QCOMPARE(names, expected);
    // The order is total: any input order gives the same result.
    std::reverse(input.begin(), input.end());
    sortNamesForDisplay(input);
    QCOMPARE(input, expected);
}

void BrowserListingTest::filesToShowFiltersAndHides()
{
    DirectoryEntries e;
    e.files = {"report.doc", ".hidden.doc", "Notes.TXT", "photo.jpg", "README"};
    e.directories = {"docs.doc"};
    QCOMPARE(filesToShow(e, FilePattern("*.*")), (QStringList{"Notes.TXT", "photo.jpg", "README", "report.doc"}));
    QCOMPARE(filesToShow(e, FilePattern("*.DOC")), QStringList{"report.doc"});
    QCOMPARE(filesToShow(e, FilePattern("*.doc;*.txt")), (QStringList{"Notes.TXT", "report.doc"}));
    QCOMPARE(filesToShow(e, FilePattern("*.xyz")), QStringList{});
}

void BrowserListingTest::modelFiltersInMemory()
{
    FileListModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setListing({.directories = {"sub"}, .files = {"b.TXT", ".hidden.txt", "a.doc", "C.txt"}});
    QCOMPARE(model.names(), (QStringList{"a.doc", "b.TXT", "C.txt"}));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("b.TXT"));
    QVERIFY(!model.index(3, 0).data().isValid());
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);

    model.setPattern(FilePattern(QStringLiteral("*.txt")));
    QCOMPARE(model.names(), (QStringList{"b.TXT", "C.txt"}));
    model.setPattern(FilePattern(QStringLiteral("*.xyz")));
    QCOMPARE(model.rowCount(), 0);
    model.setPattern(FilePattern(QStringLiteral("*.*")));
    QCOMPARE(model.names(), (QStringList{"a.doc", "b.TXT", "C.txt"}));
    // A new listing keeps the pattern.
    model.setPattern(FilePattern(QStringLiteral("*.doc")));
    model.setListing({.directories = {}, .files = {"x.doc", "y.txt"}});
    QCOMPARE(model.names(), QStringList{"x.doc"});
    model.clearListing();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(resets.size(), 7);  // every change of listing or pattern
}

void BrowserListingTest::directoriesToShowHides()
{
    DirectoryEntries e;
    e.directories = {"src", ".git", "Build", "a b"};
    QCOMPARE(directoriesToShow(e), (QStringList{"a b", "Build", "src"}));
}

void BrowserListingTest::joinPath_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << "/" << "etc" << "/etc";
    QTest::newRow("below") << "/home/u" << "x" << "/home/u/x";
    QTest::newRow("trailing separator") << "/media/usb/" << "x" << "/media/usb/x";
}

void BrowserListingTest::joinPath()
{
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(qm::joinPath(dir, name), expected);
}

void BrowserListingTest::pathChain()
{
    QCOMPARE(qm::pathChain("/"), QStringList{"/"});
    QCOMPARE(qm::pathChain("/a/b c/d"), (QStringList{"/", "/a", "/a/b c", "/a/b c/d"}));
}

namespace {
using qm::test::touch;
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}
} // namespace

void BrowserListingTest::posixListsFilesAndDirectories()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    touch(tmp.filePath("a.txt"));
    touch(tmp.filePath(".hidden"));
    QVERIFY(QDir(tmp.path()).mkdir("sub"));
    QVERIFY(QDir(tmp.path()).mkdir(".git"));
    PosixDirectoryLister lister;
    const auto entries = lister.list(tmp.path());
    QVERIFY(entries);
    QCOMPARE(sorted(entries->files), (QStringList{".hidden", "a.txt"}));
    QCOMPARE(sorted(entries->directories), (QStringList{".git", "sub"}));
}

void BrowserListingTest::posixFollowsLinksToDirectoriesOnlyForTheBrowser()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    touch(tmp.filePath("target.txt"));
    QVERIFY(QDir(tmp.path()).mkdir("realdir"));
    QVERIFY(::symlink("target.txt", QFile::encodeName(tmp.filePath("filelink")).constData()) == 0);
    QVERIFY(::symlink("realdir", QFile::encodeName(tmp.filePath("dirlink")).constData()) == 0);
    QVERIFY(::symlink("nowhere", QFile::encodeName(tmp.filePath("dangling")).constData()) == 0);
    // A link to its own directory would make a walk loop if it were followed.
    QVERIFY(::symlink(".", QFile::encodeName(tmp.filePath("self")).constData()) == 0);
    PosixDirectoryLister lister;
    struct Collect : DirectoryEntrySink
    {
        QStringList directories, files;
        void directory(QStringView name) override { directories.append(name.toString()); }
        void file(QStringView name) override { files.append(name.toString()); }
    } walk;
    QVERIFY(lister.listEach(tmp.path(), walk));
    QCOMPARE(walk.directories, QStringList{"realdir"});
    QCOMPARE(sorted(walk.files), (QStringList{"dangling", "dirlink", "filelink", "self", "target.txt"}));
    // The browser's listing opens links to directories as directories; the
    // rest stay files.
    const auto entries = lister.list(tmp.path());
    QVERIFY(entries);
    QCOMPARE(sorted(entries->directories), (QStringList{"dirlink", "realdir", "self"}));
    QCOMPARE(sorted(entries->files), (QStringList{"dangling", "filelink", "target.txt"}));
}

void BrowserListingTest::posixKeepsUndecodableNames()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray raw = QFile::encodeName(tmp.path()) + "/bad\xff" "name.txt";
    {
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    PosixDirectoryLister lister;
    const auto entries = lister.list(tmp.path());
    QVERIFY(entries);
    QCOMPARE(entries->files.size(), 1);
    QCOMPARE(encodeFileName(entries->files.first()), QByteArray("bad\xff" "name.txt"));
}

void BrowserListingTest::posixUnreadableDirectory()
{
    PosixDirectoryLister lister;
    QTemporaryDir tmp;
    QVERIFY(!lister.list(tmp.filePath("missing")));
    touch(tmp.filePath("plain"));
    QVERIFY(!lister.list(tmp.filePath("plain")));
    if (::geteuid() != 0) {  // root reads every directory
        QVERIFY(QDir(tmp.path()).mkdir("locked"));
        QVERIFY(::chmod(QFile::encodeName(tmp.filePath("locked")).constData(), 0) == 0);
        QVERIFY(!lister.list(tmp.filePath("locked")));
        ::chmod(QFile::encodeName(tmp.filePath("locked")).constData(), 0755);
    }
}

void BrowserListingTest::posixDrivesStartAtRoot()
{
    PosixDirectoryLister lister;
    const QStringList drives = lister.drives();
    QVERIFY(!drives.isEmpty());
    QCOMPARE(drives.first(), QStringLiteral("/"));
    QCOMPARE(lister.driveOf(QStringLiteral("/")), QStringLiteral("/"));
    for (const QString &d : drives)
        QCOMPARE(lister.driveOf(d), d);
}

QTEST_APPLESS_MAIN(BrowserListingTest)
#include "tst_browser_listing.moc"
