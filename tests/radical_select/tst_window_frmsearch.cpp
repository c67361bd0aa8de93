// frmsearch offscreen: its controls and captions, the shared browser with
// Label2 following it, and runs opened from a real list window's radi entry
// on real trees: the paths in level order, the selection replaced, one step
// of Undo, Cancel and Esc moving the list window's directory, nothing found,
// picture view, and Cancel during a long walk.

#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "common/fake_message_boxes.h"
#include "common/fake_list_window_services.h"
#include "common/fake_radical_select_services.h"
#include "common/fake_window_ports.h"
#include "common/test_tree.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/list_window_logic.h"
#include "browser/tree_reader.h"
#include "platform/posix_directory_lister.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/frmsearch.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

using namespace qm;

namespace {

using qm::test::makeTree;
using qm::test::touch;

QString crlf(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

// The files of a directory in the order the disk lists them.
QStringList diskOrder(const QString &directory)
{
    PosixDirectoryLister lister;
    const std::optional<DirectoryEntries> entries = lister.list(directory);
    QStringList out;
    for (const QString &name : entries->files)
        out << directory + QLatin1Char('/') + name;
    return out;
}

// The disk, a millisecond slower for every directory: a tree of a few
// thousand directories then takes seconds to walk.
class SlowLister : public PosixDirectoryLister
{
public:
    std::optional<DirectoryEntries> list(const QString &directory) override
    {
        QThread::usleep(1000);
        return PosixDirectoryLister::list(directory);
    }
    bool listEach(const QString &directory, DirectoryEntrySink &sink) override
    {
        ++listings;
        QThread::usleep(1000);
        return PosixDirectoryLister::listEach(directory, sink);
    }
    // The walk by paths, through the slow listEach above.
    std::unique_ptr<TreeReader> treeReader() override { return std::make_unique<PathTreeReader>(*this); }
    std::atomic<int> listings{0};
};

// The disk, with one directory on a mount that does not answer until the
// test lets it (at most 10 s); says when the walk's reader is gone.
class StallingLister : public PosixDirectoryLister
{
public:
    QString stallAt;
    QSemaphore stalled, release;
    std::atomic<int> readersAlive{0};
    bool listEach(const QString &directory, DirectoryEntrySink &sink) override
    {
        if (directory == stallAt) {
            stalled.release();
            release.tryAcquire(1, 10000);
        }
        return PosixDirectoryLister::listEach(directory, sink);
    }
    std::unique_ptr<TreeReader> treeReader() override
    {
        struct Counted : PathTreeReader
        {
            std::atomic<int> &alive;
            Counted(DirectoryLister &lister, std::atomic<int> &a) : PathTreeReader(lister), alive(a) { ++alive; }
            ~Counted() override { --alive; }
        };
        return std::make_unique<Counted>(*this, readersAlive);
    }
};

} // namespace

class TestWindowFrmsearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAndCaptions();
    void label2FollowsTheDirectory();
    void unreadableDriveLeavesTheDirectory();
    void startPutsThePathsInLevelOrder();
    void selectedTextIsReplaced();
    void undoRemovesTheWholeBlock();
    void leavingMovesTheListWindowsDirectory_data();
    void leavingMovesTheListWindowsDirectory();
    void nothingFoundKeepsTheWindowOpen();
    void nothingInPictureView();
    void cancelDuringALongWalk();
    void cancelDuringTheTransfer_data();
    void cancelDuringTheTransfer();
    void windowStaysLiveWhileTheDiskStalls();

private:
    std::unique_ptr<aber> makeList(const QString &directory, DirectoryLister *lister = nullptr);
    // Triggers radi on w; inside runs with the open frmsearch (nullptr when
    // none opened). Returns whether a window was there.
    bool runRadical(aber &w, const std::function<void(frmsearch *)> &inside);
    QString dir() const { return m_tmp->path(); }

    test::FakeRadicalSelectServices m_radical;
    test::FakeMessageBoxes &m_boxes = m_radical.boxes;
    test::CountingPointer &m_pointer = m_radical.pointer;
    test::ScriptedLister &m_lister = m_radical.lister;
    test::FakeListWindowServices m_list;
    std::optional<FrmsearchOpener> m_opener;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_startDir;
};

void TestWindowFrmsearch::initTestCase()
{
    setProgramLanguage(Language::English);
    m_startDir = QDir::currentPath();
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
}

void TestWindowFrmsearch::init()
{
    m_boxes = test::FakeMessageBoxes();
    m_pointer = test::CountingPointer();
    m_lister = test::ScriptedLister();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    setDisplayClass(DisplayClass::Screen800);
}

void TestWindowFrmsearch::cleanup()
{
    QDir::setCurrent(m_startDir);
}

std::unique_ptr<aber> TestWindowFrmsearch::makeList(const QString &directory, DirectoryLister *lister)
{
    // The list window shares Radical Select's boxes, pointer and lister, as in the program.
    const RadicalSelectServices radical = m_radical.services({.directoryLister = lister});
    m_opener.emplace(radical);
    QDir::setCurrent(directory);
    auto w = std::make_unique<aber>(m_list.services({.messageBoxes = &radical.messageBoxes,
                                                     .pointer = &radical.pointer,
                                                     .directoryLister = &radical.directoryLister,
                                                     .radicalSelect = &*m_opener}));
    w->show();
    return w;
}

bool TestWindowFrmsearch::runRadical(aber &w, const std::function<void(frmsearch *)> &inside)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<frmsearch *>(QApplication::activeModalWidget());
        opened = f != nullptr;
        inside(f);
    });
    w.radi->trigger();
    // When nothing opened, the timer runs now.
    QCoreApplication::processEvents();
    return opened;
}

void TestWindowFrmsearch::controlsAndCaptions()
{
    test::FakeListLink list;
    list.dir = dir();
    frmsearch f(m_radical.services(), list);
    QCOMPARE(f.objectName(), QStringLiteral("frmsearch"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Radical Select"));
    QVERIFY(f.isModal());
    QCOMPARE(f.Label4->text(), QStringLiteral("RADICAL SELECT"));
    QVERIFY(f.Label4->font().bold());
    QVERIFY(f.Label3->text().startsWith(QStringLiteral("All filenames in the selected directory")));
    QCOMPARE(f.Label1->text(), QStringLiteral("Selected catalogues"));
    QCOMPARE(f.lbltime->text(), QStringLiteral("Time taken: 0 second(s)"));
    QCOMPARE(f.Command1->text(), QStringLiteral("Cancel"));
    QCOMPARE(f.cmdgo->text(), QStringLiteral("Start"));
    QCOMPARE(f.Label2->text(), dir());
    QCOMPARE(f.Dir1->path(), dir());
    QCOMPARE(f.File1->path(), dir());
    QCOMPARE(f.Image1->pixmap().size(), QSize(89, 32));
    QVERIFY(f.PB1->isHidden());
    QVERIFY(f.lstdirs->isHidden() && f.lstdirs->count() == 0);
    QVERIFY(f.lstfiles->isHidden() && f.lstfiles->count() == 0);
    for (const char *name : {"Drive1", "Dir1", "File1", "Label4", "Label3", "Image1", "Label1", "Label2", "Command1",
                             "cmdgo", "PB1", "lbltime", "lstdirs", "lstfiles", "Line1", "Line2", "Line3"})
        QVERIFY2(f.findChild<QWidget *>(QLatin1String(name)), name);
    // Centred as the splash centres itself.
    QWidget probe;
    placeCentred(&probe, frmsearch::windowLayout().clientTwips);
    QCOMPARE(f.pos(), probe.pos());
    // A directory name is shown as it is, not as markup.
    QCOMPARE(f.Label2->textFormat(), Qt::PlainText);
}

void TestWindowFrmsearch::label2FollowsTheDirectory()
{
    QVERIFY(makeTree(dir(), {"sub/x.txt"}));
    test::FakeListLink list;
    list.dir = dir();
    frmsearch f(m_radical.services(), list);
    QVERIFY(f.Dir1->setPath(dir() + QStringLiteral("/sub")));
    QCOMPARE(f.Label2->text(), dir() + QStringLiteral("/sub"));
    QCOMPARE(f.File1->path(), dir() + QStringLiteral("/sub"));
    QCOMPARE(f.File1->names(), QStringList{QStringLiteral("x.txt")});
}

void TestWindowFrmsearch::unreadableDriveLeavesTheDirectory()
{
    m_lister.driveList = {QStringLiteral("/"), QStringLiteral("/media/none")};
    m_lister.unreadable = {QStringLiteral("/media/none")};
    test::FakeListLink list;
    list.dir = dir();
    frmsearch f(m_radical.services(), list);
    emit f.Drive1->driveChosen(QStringLiteral("/media/none"));
    QCOMPARE(f.Dir1->path(), dir());
    QCOMPARE(f.Label2->text(), dir());
    QCOMPARE(f.Drive1->drive(), QStringLiteral("/"));
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestWindowFrmsearch::startPutsThePathsInLevelOrder()
{
    // Names that sort before the top files: level order, not alphabetical.
    QVERIFY(makeTree(dir(), {"a_sub/deeper/", ".cache/", "z1", "z2", "a_sub/c", "a_sub/deeper/d", ".cache/x"}));
    auto w = makeList(dir());
    QPointer<frmsearch> seen;
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        seen = f;
        f->cmdgo->click();
    }));
    QVERIFY(seen.isNull());  // closed and discarded
    const QStringList expected = diskOrder(dir()) + diskOrder(dir() + QStringLiteral("/a_sub"))
                                 + diskOrder(dir() + QStringLiteral("/a_sub/deeper"));
    QCOMPARE(expected.size(), 4);
    QCOMPARE(w->RichTextBox2->text(), crlf(expected));
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].text, QStringLiteral("File Transference: 4 files"));
    QCOMPARE(m_boxes.shown[0].icon, MsgIcon::Information);
    QCOMPARE(m_boxes.shown[0].title, QStringLiteral("Ok"));
    QCOMPARE(m_pointer.waits, m_pointer.restores);
    QCOMPARE(w->RichTextBox3->textLength(), 0);
    QCOMPARE(w->Dir1->path(), dir());
    // The document's change handling ran: the commands that need text are on.
    QVERIFY(w->Command5->isEnabled());
}

void TestWindowFrmsearch::selectedTextIsReplaced()
{
    QVERIFY(makeTree(dir(), {"tree/s/", "tree/a", "tree/s/c"}));
    auto w = makeList(dir());
    w->RichTextBox2->setSelText(QStringLiteral("keep OLD keep"));
    w->RichTextBox2->setSelStart(5);
    w->RichTextBox2->setSelLength(3);
    const int stepsBefore = w->logic().UndoList().count();
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        QVERIFY(f->Dir1->setPath(dir() + QStringLiteral("/tree")));
        f->cmdgo->click();
    }));
    const QString tree = dir() + QStringLiteral("/tree");
    QCOMPARE(w->RichTextBox2->text(),
             QStringLiteral("keep ") + crlf({tree + QStringLiteral("/a"), tree + QStringLiteral("/s/c")})
                 + QStringLiteral(" keep"));
    QCOMPARE(w->logic().UndoList().count(), stepsBefore + 1);
    QCOMPARE(w->Dir1->path(), tree);
}

void TestWindowFrmsearch::undoRemovesTheWholeBlock()
{
    QVERIFY(makeTree(dir(), {"tree/s/t/", "tree/a", "tree/b", "tree/s/c", "tree/s/t/d"}));
    auto w = makeList(dir());
    w->RichTextBox2->setSelText(QStringLiteral("before\nafter"));
    w->RichTextBox2->setSelStart(8);
    const int stepsBefore = w->logic().UndoList().count();
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        QVERIFY(f->Dir1->setPath(dir() + QStringLiteral("/tree")));
        f->cmdgo->click();
    }));
    QCOMPARE(w->RichTextBox2->text().count(QStringLiteral("\r\n")), 5);
    QCOMPARE(w->logic().UndoList().count(), stepsBefore + 1);
    QVERIFY(w->cmdUndo->isEnabled());

    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("before\r\nafter"));
    QCOMPARE(w->logic().UndoList().count(), stepsBefore);
    w->cmdRedo->click();
    QCOMPARE(w->RichTextBox2->text().count(QStringLiteral("\r\n")), 5);
}

void TestWindowFrmsearch::leavingMovesTheListWindowsDirectory_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

void TestWindowFrmsearch::leavingMovesTheListWindowsDirectory()
{
    QFETCH(QString, how);
    QVERIFY(makeTree(dir(), {"other/file"}));
    auto w = makeList(dir());
    QPointer<frmsearch> seen;
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        seen = f;
        QVERIFY(f->Dir1->setPath(dir() + QStringLiteral("/other")));
        if (how == QLatin1String("cancel"))
            f->Command1->click();
        else if (how == QLatin1String("esc"))
            QTest::keyClick(f, Qt::Key_Escape);
        else
            f->close();
    }));
    QVERIFY(seen.isNull());
    QCOMPARE(w->Dir1->path(), dir() + QStringLiteral("/other"));
    QCOMPARE(w->File1->path(), dir() + QStringLiteral("/other"));
    QCOMPARE(w->RichTextBox2->textLength(), 0);
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestWindowFrmsearch::nothingFoundKeepsTheWindowOpen()
{
    QVERIFY(makeTree(dir(), {"empty/.git/config"}));
    auto w = makeList(dir());
    w->RichTextBox2->setSelText(QStringLiteral("text"));
    bool stillOpen = false, barShown = false;
    QString status;
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        QVERIFY(f->Dir1->setPath(dir() + QStringLiteral("/empty")));
        f->cmdgo->click();
        stillOpen = f->isVisible();
        barShown = f->PB1->isVisible();
        status = f->lbltime->text();
        f->Command1->click();
    }));
    QVERIFY(stillOpen);
    QVERIFY(barShown);
    QVERIFY2(status.startsWith(QStringLiteral("Time Taken: ")) && status.endsWith(QStringLiteral(" seconds")),
             qPrintable(status));
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].text, QStringLiteral("No files found to send"));
    QCOMPARE(m_boxes.shown[0].title, QString());
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("text"));
    QCOMPARE(m_pointer.waits, m_pointer.restores);
    QCOMPARE(w->Dir1->path(), dir() + QStringLiteral("/empty"));
}

void TestWindowFrmsearch::nothingInPictureView()
{
    touch(dir() + QStringLiteral("/a"));
    auto w = makeList(dir());
    w->Check1->click();
    QVERIFY(w->pictureView());
    bool opened = true;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        opened = modal != nullptr;
        if (modal)
            modal->close();
    });
    w->radi->trigger();
    QTRY_VERIFY(!opened);
    QCOMPARE(w->RichTextBox2->textLength(), 0);
}

void TestWindowFrmsearch::cancelDuringALongWalk()
{
    // 2,000 directories at a millisecond each: two seconds or more to walk.
    const QString root = dir() + QStringLiteral("/big");
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 50; ++j)
            QVERIFY(QDir(root).mkpath(QStringLiteral("d%1/e%2").arg(i).arg(j)));
        touch(root + QStringLiteral("/d%1/f").arg(i));
    }
    SlowLister slow;
    auto w = makeList(dir(), &slow);
    w->RichTextBox2->setSelText(QStringLiteral("doc"));
    QString during;
    qint64 walkMs = -1;
    int listingsAtCancel = 0;
    QPointer<frmsearch> seen;
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        seen = f;
        QVERIFY(f->Dir1->setPath(root));
        const int before = slow.listings;
        // Start again while walking: nothing; then Cancel.
        QTimer::singleShot(100, f, [&, f] {
            during = f->lbltime->text();
            f->cmdgo->click();
        });
        QTimer::singleShot(250, f, [&, f, before] {
            listingsAtCancel = slow.listings - before;
            f->Command1->click();
        });
        QElapsedTimer t;
        t.start();
        f->cmdgo->click();
        walkMs = t.elapsed();
    }));
    QVERIFY(seen.isNull());
    QVERIFY2(during.startsWith(QStringLiteral("Searching . . . ") + root), qPrintable(during));
    // Stopped at once: far from the 2,000 listings of the whole tree.
    QVERIFY2(walkMs < 1500, qPrintable(QString::number(walkMs)));
    QVERIFY2(listingsAtCancel < 1000, qPrintable(QString::number(listingsAtCancel)));
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("doc"));
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(m_pointer.waits, m_pointer.restores);
    QCOMPARE(w->Dir1->path(), root);
}

void TestWindowFrmsearch::cancelDuringTheTransfer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel clicked") << "click";
    QTest::newRow("Esc pressed") << "Esc";
}

// While the paths of a large tree go into the document, Radical Select's
// own Cancel is the one the user reaches (no other window stands over it)
// and it acts: pressed through the window as a user presses it, the
// transfer stops, the document is as it was and the window goes.
void TestWindowFrmsearch::cancelDuringTheTransfer()
{
    QFETCH(QString, how);
    // 8,000 paths of some 260 characters: the transfer goes in several steps.
    const QString root = dir() + QStringLiteral("/big");
    const QString tail(230, QLatin1Char('n'));
    for (int d = 0; d < 40; ++d) {
        const QString sub = root + QStringLiteral("/d%1").arg(d, 2, 10, QLatin1Char('0'));
        QVERIFY(QDir().mkpath(sub));
        for (int f = 0; f < 200; ++f)
            touch(sub + QStringLiteral("/%1_%2").arg(f, 3, 10, QLatin1Char('0')).arg(tail));
    }
    auto w = makeList(dir());
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->RichTextBox2->setSelText(QStringLiteral("first\nsecond\n"));
    w->RichTextBox2->setSelStart(7); // before "second"
    const int snapshots = w->logic().UndoList().count();
    QStringList othersShown; // windows shown over Radical Select during the transfer
    bool pressed = false;
    QPointer<frmsearch> seen;
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        seen = f;
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY(f->Dir1->setPath(root));
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, f, [&, f] {
            if (pressed || !f->PB1->isVisible())
                return;
            // The transfer is under way: what stands on the screen besides
            // the two windows, and the user's press on Radical Select.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != f && top != w.get())
                    othersShown << QString::fromLatin1(top->metaObject()->className()) + QLatin1Char(' ')
                                       + top->objectName();
            pressed = true;
            if (how == QLatin1String("Esc"))
                QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
            else
                QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {},
                                  f->Command1->mapTo(f, f->Command1->rect().center()));
        });
        watch.start();
        f->cmdgo->click();
        watch.stop();
    }));
    QVERIFY(pressed);
    QCOMPARE(othersShown, QStringList());
    // The transfer was called off: the window is gone, nothing went in.
    QVERIFY(seen.isNull());
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("first\r\nsecond\r\n"));
    QCOMPARE(w->RichTextBox2->selStart(), 7);
    QCOMPARE(w->logic().UndoList().count(), snapshots);
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(m_pointer.waits, m_pointer.restores);
    QCOMPARE(w->Dir1->path(), root);
}

// A listing that does not return: the window keeps painting, and Cancel
// closes it at once with nothing inserted.
void TestWindowFrmsearch::windowStaysLiveWhileTheDiskStalls()
{
    const QString root = dir() + QStringLiteral("/tree");
    QVERIFY(makeTree(root, {"mount/", "a", "mount/b"}));
    StallingLister stalling;
    stalling.stallAt = root + QStringLiteral("/mount");
    auto w = makeList(dir(), &stalling);
    w->RichTextBox2->setSelText(QStringLiteral("doc"));
    int paintsDuringStall = -1;
    QString during;
    qint64 startMs = -1;
    QVERIFY(runRadical(*w, [&](frmsearch *f) {
        QVERIFY(f->Dir1->setPath(root));
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        };
        auto *counter = new PaintCounter;
        counter->setParent(f);
        QTimer::singleShot(50, f, [&, f, counter] {
            QVERIFY(stalling.stalled.tryAcquire(1, 2000));  // the walk waits on the mount
            f->lbltime->installEventFilter(counter);
            f->lbltime->update();
        });
        QTimer::singleShot(400, f, [&, f, counter] {
            paintsDuringStall = counter->paints;
            during = f->lbltime->text();
            f->Command1->click();
        });
        QElapsedTimer t;
        t.start();
        f->cmdgo->click();
        startMs = t.elapsed();
    }));
    QVERIFY2(paintsDuringStall > 0, qPrintable(QString::number(paintsDuringStall)));
    QCOMPARE(during, QStringLiteral("Searching . . . ") + root + QStringLiteral("/mount"));
    QVERIFY2(startMs < 2000, qPrintable(QString::number(startMs)));  // the mount would hold it 10 s
    QCOMPARE(stalling.readersAlive.load(), 1);  // the listing is still stuck
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("doc"));
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(m_pointer.waits, m_pointer.restores);
    stalling.release.release();
    QTRY_COMPARE(stalling.readersAlive.load(), 0);
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("doc"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestWindowFrmsearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_frmsearch.moc"
