// The browsers of both main windows over a real FUSE mount whose daemon
// stops answering (bindfs, stopped with SIGSTOP): a click on a directory
// there leaves the window live (a timer fires, a click on another directory
// lists it), and the read that comes back when the daemon goes on is
// dropped. Skipped where FUSE cannot be mounted (no /dev/fuse, no bindfs or
// fusermount, no rights).

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "browser/directory_read.h"
#include "common/fake_list_window_services.h"
#include "common/fake_rename_window_services.h"
#include "common/test_tree.h"
#include "listing/aber.h"
#include "platform/posix_directory_lister.h"
#include "renamer/frmMain.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

QString toolPath(const QString &tool)
{
    const QString found = QStandardPaths::findExecutable(tool);
    return found.isEmpty() ? QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin"}) : found;
}

dev_t deviceOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

// A bindfs mount of a directory, its daemon a child of this process that is
// killed when the process ends, however it ends. stop() makes the daemon
// stop answering; a watchdog lets it go on after a while, so that a test
// that waits on the mount fails instead of hanging. The destructor lets it
// go on, unmounts and ends it, whatever the test did.
class BindMount
{
public:
    ~BindMount()
    {
        resume();
        if (m_mounted) {
            if (QProcess::execute(toolPath("fusermount"), {"-u", m_at}) != 0)
                QProcess::execute(toolPath("fusermount"), {"-u", "-z", m_at});
        }
        if (m_daemon.state() != QProcess::NotRunning && !m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    static bool possible()
    {
        return !toolPath("bindfs").isEmpty() && !toolPath("fusermount").isEmpty()
            && ::access("/dev/fuse", R_OK | W_OK) == 0;
    }

    bool mount(const QString &source, const QString &at)
    {
        m_at = at;
        const dev_t before = deviceOf(at);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_daemon.start(toolPath("bindfs"), {"-f", source, at});
        if (!m_daemon.waitForStarted(5000))
            return false;
        for (int i = 0; i < 500 && m_daemon.state() == QProcess::Running; ++i) {
            if (deviceOf(at) != before) {
                m_mounted = true;
                return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

    void stop()
    {
        ::kill(pid_t(m_daemon.processId()), SIGSTOP);
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_lock);
            m_resumed.wait_for(lock, std::chrono::seconds(8), [this] { return m_resuming; });
            ::kill(pid_t(m_daemon.processId()), SIGCONT);
        });
    }

    void resume()
    {
        if (!m_watchdog.joinable())
            return;
        {
            const std::lock_guard lock(m_lock);
            m_resuming = true;
        }
        m_resumed.notify_all();
        m_watchdog.join();
    }

private:
    QProcess m_daemon;
    QString m_at;
    bool m_mounted = false;
    std::thread m_watchdog;
    std::mutex m_lock;
    std::condition_variable m_resumed;
    bool m_resuming = false;
};

// The real lister, counting the reads begun and ended; it waits for the
// reads still under way before it goes.
class CountingLister : public PosixDirectoryLister
{
public:
    ~CountingLister() override
    {
        for (int i = 0; i < 1000 && begun != ended; ++i)
            QThread::msleep(10);
    }
    std::optional<DirectoryEntries> list(const QString &directory) override
    {
        ++begun;
        std::optional<DirectoryEntries> out = PosixDirectoryLister::list(directory);
        ++ended;
        return out;
    }
    // Through list() above.
    EntriesReader entriesReader() override { return DirectoryLister::entriesReader(); }

    std::atomic<int> begun{0}, ended{0};
};

QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

void click(DirectoryTree *tree, QTreeWidgetItem *row)
{
    tree->scrollToItem(row);
    QCoreApplication::processEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
}

} // namespace

class TestStalledMount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The reads are waited for as the program waits, not as long as the
        // other window tests do.
        setReadWaitMs(kReadWaitMs);
        setProgramLanguage(Language::English);
        setDisplayClass(DisplayClass::Screen800);
        m_startDir = QDir::currentPath();
    }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void browserStaysLive_data();
    void browserStaysLive();

private:
    QString m_startDir;
};

void TestStalledMount::browserStaysLive_data()
{
    QTest::addColumn<bool>("listWindow");
    QTest::newRow("rename window") << false;
    QTest::newRow("list window") << true;
}

void TestStalledMount::browserStaysLive()
{
    QFETCH(bool, listWindow);
    if (!BindMount::possible())
        QSKIP("no FUSE here (needs /dev/fuse, bindfs and fusermount)");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QDir root(tmp.path());
    for (const char *dir : {"src/one", "src/two", "other", "mnt"})
        QVERIFY(root.mkpath(QString::fromLatin1(dir)));
    test::touch(root.filePath("src/one/x.txt"));
    test::touch(root.filePath("other/z.txt"));
    const QString mnt = root.filePath("mnt"), other = root.filePath("other");

    CountingLister lister; // outlives the mount: its reads end when the daemon goes on
    BindMount mount;
    if (!mount.mount(root.filePath("src"), mnt))
        QSKIP("bindfs could not mount here");

    test::FakeListWindowServices listFakes;
    test::FakeRenameWindowServices renameFakes;
    std::unique_ptr<QWidget> window;
    DirectoryTree *tree = nullptr;
    FileListBox *files = nullptr;
    QDir::setCurrent(tmp.path());
    if (listWindow) {
        auto w = std::make_unique<aber>(listFakes.services({.directoryLister = &lister}));
        tree = w->Dir1;
        files = w->File1;
        window = std::move(w);
    } else {
        auto w = std::make_unique<frmMain>(renameFakes.services({.directoryLister = &lister}));
        tree = w->Dir1;
        files = w->File1;
        window = std::move(w);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Into the mount while its daemon answers.
    QVERIFY(tree->setPath(mnt));
    QCOMPARE(files->path(), mnt);
    QTreeWidgetItem *one = childNamed(tree->currentItem(), QStringLiteral("one"));
    QTreeWidgetItem *otherRow = childNamed(tree->currentItem()->parent(), QStringLiteral("other"));
    QVERIFY(one && otherRow);

    mount.stop();
    QElapsedTimer clock;
    clock.start();
    const int begun = lister.begun;
    click(tree, one);
    QVERIFY2(clock.elapsed() < 2000, "the click waited for the stopped daemon");
    QCOMPARE(lister.begun.load(), begun + 1);
    QCOMPARE(lister.ended.load(), lister.begun - 1); // the read waits on the mount
    QVERIFY(tree->isMoving());
    QCOMPARE(tree->path(), mnt);
    QCOMPARE(files->count(), 0);
    QCOMPARE(files->cursor().shape(), Qt::BusyCursor);

    // The window runs its events meanwhile...
    bool fired = false;
    QTimer::singleShot(20, window.get(), [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
    QVERIFY(lister.ended < lister.begun);

    // ... and a click on a directory off the mount lists it.
    click(tree, otherRow);
    QCOMPARE(tree->path(), other);
    QVERIFY(!tree->isMoving());
    QCOMPARE(files->path(), other);
    QCOMPARE(files->names(), QStringList{"z.txt"});
    QCOMPARE(files->cursor().shape(), Qt::ArrowCursor);
    QVERIFY2(lister.ended < lister.begun, "the daemon answered before the test went on");

    // The daemon goes on: the stalled read ends, and what it read is dropped.
    mount.resume();
    QTRY_COMPARE_WITH_TIMEOUT(lister.ended.load(), lister.begun.load(), 5000);
    QTest::qWait(50);
    QCOMPARE(tree->path(), other);
    QCOMPARE(files->path(), other);
    QCOMPARE(files->names(), QStringList{"z.txt"});
    QCOMPARE(tree->currentItem(), otherRow);

    window.reset();
}

QTEST_MAIN(TestStalledMount)
#include "tst_stalled_mount.moc"
