#include "browser/browser_listing.h"
#include "platform/file_name_codec.h"
#include "platform/posix_directory_lister.h"

#include <QFile>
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
    void filesToShowFiltersAndHides();
    void directoriesToShowHides();
    void joinPath_data();
    void joinPath();
    void pathChain();
    void posixListsFilesAndDirectories();
    void posixNeverFollowsLinks();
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
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}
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

void BrowserListingTest::posixNeverFollowsLinks()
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
    const auto entries = lister.list(tmp.path());
    QVERIFY(entries);
    QCOMPARE(entries->directories, QStringList{"realdir"});
    QCOMPARE(sorted(entries->files), (QStringList{"dangling", "dirlink", "filelink", "self", "target.txt"}));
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
