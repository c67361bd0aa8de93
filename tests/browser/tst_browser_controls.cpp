// The browser's controls together, offscreen, on real directories: what the
// tree highlights is what the file list shows, and each user step reads the
// disk no more than it must.

#include "browser/browser_coupling.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "browser/browser_filters.h"
#include "browser/directory_read.h"
#include "common/test_tree.h"
#include "platform/posix_directory_lister.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>

#include <unistd.h>

using namespace qm;

namespace {

// The real lister, counting reads; directories named in `refused` cannot be
// read. Set up on the test's thread before a read, looked at after it.
class CountingLister : public DirectoryLister
{
public:
    std::optional<DirectoryEntries> list(const QString &directory) override
    {
        reads.append(directory);
        if (refused.contains(directory))
            return std::nullopt;
        return m_real.list(directory);
    }
    void readFacts(QList<ListedFile> &rows, FileFactSet facts) override { m_real.readFacts(rows, facts); }
    QStringList drives() override { return m_real.drives(); }
    QString driveOf(const QString &path) override { return m_real.driveOf(path); }

    // Directories in the order they were asked for, repeats included. A test clears this just
    // before the step it measures.
    QStringList reads;
    // Compared as plain text, so an entry must be spelled exactly as the tree spells the path.
    QSet<QString> refused;

private:
    PosixDirectoryLister m_real;
};

// The real lister, with one directory on a mount that does not answer
// until the test lets it (at most 10 s, so that a test cannot hang), and
// directories that turn out unreadable; counts the reads that have ended.
class StallingLister : public DirectoryLister
{
public:
    ~StallingLister() override
    {
        // No read may outlive the lister it calls.
        release.release(1000);
        while (inFlight > 0)
            QThread::msleep(1);
    }
    void stallAt(const QString &directory)
    {
        const std::lock_guard lock(m_lock);
        m_stallAt = directory;
    }
    void refuse(const QString &directory)
    {
        const std::lock_guard lock(m_lock);
        m_refused.insert(directory);
    }
    std::optional<DirectoryEntries> list(const QString &directory) override
    {
        ++inFlight;
        bool stall = false, refused = false;
        {
            const std::lock_guard lock(m_lock);
            stall = directory == m_stallAt;
            refused = m_refused.contains(directory);
        }
        if (stall) {
            stalled.release();
            release.tryAcquire(1, 10000);
            const std::lock_guard lock(m_lock);
            refused = m_refused.contains(directory);
        }
        std::optional<DirectoryEntries> out = refused ? std::nullopt : m_real.list(directory);
        ++ended;
        --inFlight;
        return out;
    }
    void readFacts(QList<ListedFile> &rows, FileFactSet facts) override { m_real.readFacts(rows, facts); }
    QStringList drives() override { return m_real.drives(); }
    QString driveOf(const QString &path) override { return m_real.driveOf(path); }

    QSemaphore stalled; // released as the stalled read begins to wait
    QSemaphore release; // lets it go on
    std::atomic<int> ended{0};
    std::atomic<int> inFlight{0};

private:
    PosixDirectoryLister m_real;
    std::mutex m_lock;
    QString m_stallAt;
    QSet<QString> m_refused;
};

using qm::test::touch;

// Sets the two fields these tests vary and leaves the rest of the command at its defaults.
FilterCommand command(const QString &pattern, FilterSelection selection)
{
    FilterCommand c;
    c.pattern = pattern;
    c.selection = selection;
    return c;
}

// The full path is kept in the item's user data, since the row's text holds just the shown name. A
// null item gives an empty path, which then fails the comparison instead of crashing.
QString itemPath(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// A browser as a main window holds one.
struct Browser
{
    // Declared first because the controls below take it as their parent while the members are
    // being initialised. It owns them and deletes them when it is destroyed.
    QWidget window;
    DriveListBox *drives = new DriveListBox(&window);
    DirectoryTree *tree = new DirectoryTree(&window);
    QLineEdit *pattern = new QLineEdit(QStringLiteral("*.*"), &window);
    FileListBox *files = new FileListBox(&window);
    // Declared last, so it is destroyed first, while the controls it was given still exist.
    std::unique_ptr<BrowserCoupling> coupling;

    // The lister is borrowed and must outlive the browser. In the tests the browser is a local
    // variable, while the lister lasts until cleanup().
    explicit Browser(DirectoryLister *lister)
    {
        auto *layout = new QVBoxLayout(&window);
        // The casts give the braced list one element type, which the loop cannot deduce from four
        // different pointer types.
        for (QWidget *w : {static_cast<QWidget *>(drives), static_cast<QWidget *>(tree),
                           static_cast<QWidget *>(pattern), static_cast<QWidget *>(files)})
            layout->addWidget(w);
        coupling = std::make_unique<BrowserCoupling>(drives, tree, files, pattern, lister);
    }

    // The directory the tree highlights (its selected row).
    QString highlighted() const
    {
        // Selection and current item are separate things in a tree widget, so this looks at the
        // selection. With no row or several selected it returns a text such as "<2 rows>", which
        // matches no path and shows the count in the failure message.
        const auto selected = tree->selectedItems();
        return selected.size() == 1 ? itemPath(selected.first()) : QStringLiteral("<%1 rows>").arg(selected.size());
    }
};

} // namespace

class BrowserControlsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each test function and each of its data rows, so
    // changes on disk or in the lister do not reach the next one.
    void init();
    void cleanup();

    void clickOnPartlyVisibleRowKeepsTreeAndListTogether_data();
    void clickOnPartlyVisibleRowKeepsTreeAndListTogether();
    void clickOnUnreadableRowLeavesEverythingOnTheOldDirectory();
    void clickReadsTheDirectoryOnce();
    void typedPatternReadsNothing();
    void filterCommandWithTheSamePatternOnlyHighlights();
    void filterCommandWithANewPatternRefills();
    void refreshReadsAgain();
    void linkToADirectoryIsADirectory();
    void treeReadsADirectoryAgainWhenOpenedOrMovedTo();
    void treeShowsLineBreaksInNamesEscaped();

    void stalledDirectoryLeavesTheWindowLive();
    void backToTheShownDirectoryWhileWaiting();
    void slowRefusalReturnsToTheShownDirectory();
    void startOnAStalledDirectory();
    void openingAStalledRowDoesNotWait();
    void refreshOnAStalledDirectory();

private:
    // A real click on row, scrolled into view first.
    static void click(Browser &b, QTreeWidgetItem *row);
    // The browser shown on the screen, started at path; false when it
    // could not be shown.
    static bool showAt(Browser &b, const QString &path);

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<CountingLister> m_lister;
};

void BrowserControlsTest::init()
{
    // A test looks at the browser right after it moves it: the reads are
    // waited for however loaded the machine is. The stalled ones below wait
    // as the program does.
    setReadWaitMs(10000);
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_lister = std::make_unique<CountingLister>();
    QDir root(m_tmp->path());
    for (const char *sub : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
        QVERIFY(root.mkdir(QString::fromLatin1(sub)));
        touch(root.filePath(QStringLiteral("%1/in_%1.txt").arg(QLatin1String(sub))));
    }
    touch(root.filePath("top.txt"));
    touch(root.filePath("top.doc"));
}

void BrowserControlsTest::cleanup()
{
    m_lister.reset();
    m_tmp.reset();
}

void BrowserControlsTest::clickOnPartlyVisibleRowKeepsTreeAndListTogether_data()
{
    QTest::addColumn<double>("visibleRows");  // the tree's height, in rows
    QTest::newRow("half of the last row shows") << 3.5;
    QTest::newRow("a third of it shows") << 4.33;
    QTest::newRow("most of it shows") << 5.8;
}

// Clicking the cut-off bottom row used to scroll the tree inside the mouse
// press; the press then landed on the next row: one directory highlighted,
// another listed.
void BrowserControlsTest::clickOnPartlyVisibleRowKeepsTreeAndListTogether()
{
    QFETCH(double, visibleRows);
    Browser b(m_lister.get());
    b.window.resize(300, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    b.coupling->start(m_tmp->path());
    QCOMPARE(b.files->path(), m_tmp->path());

    QTreeWidgetItem *here = b.tree->currentItem();
    QVERIFY(here);
    const int rowHeight = b.tree->visualItemRect(here).height();
    QVERIFY(rowHeight > 0);
    const int frame = b.tree->height() - b.tree->viewport()->height();
    // The fixed height covers the whole widget, so the frame is added to the rows wanted. With
    // rows of 20 pixels, 3.5 rows leave a viewport of 70, and the fourth row, at 60 to 79, is cut.
    b.tree->setFixedHeight(frame + int(rowHeight * visibleRows));
    // Lets the new height take effect before the tree is scrolled and measured.
    QCoreApplication::processEvents();
    // Puts the start directory at the top edge, so the rows below it are its subdirectories and
    // the cut falls where the data row asks.
    b.tree->scrollToItem(here, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();

    // The row cut by the bottom edge of the tree.
    const int bottom = b.tree->viewport()->height() - 1;
    QTreeWidgetItem *cut = b.tree->itemAt(QPoint(20, bottom));
    QVERIFY(cut);
    const QRect rect = b.tree->visualItemRect(cut);
    // Guards the set-up: if the bottom row showed whole, the test would pass without trying the
    // case it is for.
    QVERIFY2(rect.bottom() > bottom, "the bottom row is not cut");
    QCOMPARE(cut->parent(), here);

    // Aims at the middle of the visible part, as the row's own centre can lie below the viewport.
    // With 20-pixel rows and 4.33 of them, the fifth row spans 80 to 99 but the viewport ends at
    // 85, so the click goes to 82 and not 89.
    const QPoint at(rect.center().x(), (rect.top() + bottom) / 2);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, at);

    const QString clicked = itemPath(cut);
    // The tree's path, its current item, its selected row and the file list must all name the
    // clicked directory. Each is checked alone, since one can move without the others.
    QCOMPARE(b.tree->path(), clicked);
    QCOMPARE(itemPath(b.tree->currentItem()), clicked);
    QCOMPARE(b.highlighted(), clicked);
    QCOMPARE(b.files->path(), clicked);
    QCOMPARE(b.files->names(), QStringList{QStringLiteral("in_%1.txt").arg(cut->text(0))});

    // And after everything the click left behind has run.
    QCoreApplication::processEvents();
    QCOMPARE(itemPath(b.tree->currentItem()), b.files->path());
    QCOMPARE(b.highlighted(), b.files->path());
}

void BrowserControlsTest::clickOnUnreadableRowLeavesEverythingOnTheOldDirectory()
{
    Browser b(m_lister.get());
    b.window.resize(300, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    b.coupling->start(m_tmp->path());
    const QString locked = QDir(m_tmp->path()).filePath("c");
    // Refused only after the start, so the browser is already showing the parent directory when
    // the read fails.
    m_lister->refused.insert(locked);

    // The subdirectories are in name order: a is child 0, b is 1 and c is 2.
    QTreeWidgetItem *row = b.tree->currentItem()->child(2);
    QCOMPARE(itemPath(row), locked);
    b.tree->scrollToItem(row);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(row).center());

    // The mouse press itself could move the current row and the highlight, so both must be back on
    // the old directory along with the path and the list.
    QCOMPARE(b.tree->path(), m_tmp->path());
    QCOMPARE(itemPath(b.tree->currentItem()), m_tmp->path());
    QCOMPARE(b.highlighted(), m_tmp->path());
    QCOMPARE(b.files->path(), m_tmp->path());
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
}

void BrowserControlsTest::clickReadsTheDirectoryOnce()
{
    Browser b(m_lister.get());
    b.window.resize(300, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    b.coupling->start(m_tmp->path());

    QTreeWidgetItem *row = b.tree->currentItem()->child(0);
    b.tree->scrollToItem(row);
    // Cleared after the scrolling, so that only reads caused by the click are counted.
    m_lister->reads.clear();
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(row).center());
    QCOMPARE(b.files->names(), QStringList{"in_a.txt"});
    // One entry means the tree and the file list share a single read. If each asked the lister,
    // the path would stand here twice.
    QCOMPARE(m_lister->reads, QStringList{itemPath(row)});

    // Back to a directory read before: it is read again, once, as it may
    // have changed since.
    m_lister->reads.clear();
    QTreeWidgetItem *parent = row->parent();
    b.tree->scrollToItem(parent);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(parent).center());
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
    QCOMPARE(m_lister->reads, QStringList{m_tmp->path()});
}

void BrowserControlsTest::typedPatternReadsNothing()
{
    Browser b(m_lister.get());
    b.coupling->start(m_tmp->path());
    m_lister->reads.clear();
    b.pattern->clear();
    // An empty pattern matches no file, not every file.
    QCOMPARE(b.files->names(), QStringList());
    QTest::keyClicks(b.pattern, "*.doc");
    QCOMPARE(b.files->names(), QStringList{"top.doc"});
    // Backspace leaves "*.do" and the star makes it "*.do*", which matches top.doc again.
    QTest::keyClick(b.pattern, Qt::Key_Backspace);
    QTest::keyClicks(b.pattern, "*");
    QCOMPARE(b.files->names(), (QStringList{"top.doc"}));
    // Patterns are separated by semicolons and matched without regard to case, so both files with
    // small-letter endings are found.
    b.pattern->setText(QStringLiteral("*.TXT;*.DOC"));
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
    // The edits above were all answered from the entries read at the start.
    QCOMPARE(m_lister->reads, QStringList());
}

void BrowserControlsTest::filterCommandWithTheSamePatternOnlyHighlights()
{
    Browser b(m_lister.get());
    b.coupling->start(m_tmp->path());
    int refills = 0;
    // Connected after the start, so the first filling of the list is not counted.
    connect(b.files, &FileListBox::refilled, this, [&] { ++refills; });
    m_lister->reads.clear();
    // The field already holds "*.*", so the command must leave the list as it is and only
    // highlight both rows.
    runFilterCommand(command(QStringLiteral("*.*"), FilterSelection::AllEntries), b.pattern,
                     b.files);
    QCOMPARE(m_lister->reads, QStringList());
    QCOMPARE(refills, 0);
    QCOMPARE(b.files->highlightedRows(), (QList<int>{0, 1}));

    // The first-entry kind adds row 0 to what is highlighted, as writing the
    // same text into the field changes nothing.
    b.files->clearHighlight();
    // Row 1 is highlighted first so that the result tells adding from replacing: adding row 0
    // gives 0 and 1, replacing would give 0 alone.
    b.files->highlightRow(1);
    runFilterCommand(command(QStringLiteral("*.*"), FilterSelection::FirstEntry), b.pattern,
                     b.files);
    QCOMPARE(b.files->highlightedRows(), (QList<int>{0, 1}));
    QCOMPARE(refills, 0);
}

void BrowserControlsTest::filterCommandWithANewPatternRefills()
{
    Browser b(m_lister.get());
    b.coupling->start(m_tmp->path());
    // Everything is highlighted beforehand, so the empty highlight checked below is the work of
    // the command.
    b.files->highlightAll();
    m_lister->reads.clear();
    runFilterCommand(command(QStringLiteral("*.TXT"), FilterSelection::Nothing), b.pattern,
                     b.files);
    QCOMPARE(b.pattern->text(), QStringLiteral("*.TXT"));
    QCOMPARE(b.files->names(), QStringList{"top.txt"});
    QVERIFY(b.files->highlightedRows().isEmpty());
    // A new pattern filters the entries already held, so even a refill needs no read.
    QCOMPARE(m_lister->reads, QStringList());
}

void BrowserControlsTest::refreshReadsAgain()
{
    Browser b(m_lister.get());
    b.coupling->start(m_tmp->path());
    b.files->highlightAll();
    // Made behind the browser's back: the name can appear only if the refresh goes to the disk.
    touch(QDir(m_tmp->path()).filePath("new.txt"));
    m_lister->reads.clear();
    b.files->refresh();
    QCOMPARE(m_lister->reads, QStringList{m_tmp->path()});
    QCOMPARE(b.files->names(), (QStringList{"new.txt", "top.doc", "top.txt"}));
    // A refresh drops the highlight, even for files that are still there.
    QVERIFY(b.files->highlightedRows().isEmpty());
}

// Looks only at direct children and compares the shown text, so a name that is shown escaped must
// be given escaped. Returns null when no row matches.
QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

// Gives the direct children in row order, whether or not the item is expanded, so a comparison
// checks the sorting as well.
QStringList childNames(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out.append(item->child(i)->text(0));
    return out;
}

void BrowserControlsTest::linkToADirectoryIsADirectory()
{
    const QByteArray root = QFile::encodeName(m_tmp->path());
    // This target is an absolute path. The relative ones below are resolved from the directory
    // that holds the link, so they too point into the temporary directory.
    QCOMPARE(::symlink((root + "/b").constData(), (root + "/to_b").constData()), 0);
    QCOMPARE(::symlink("top.txt", (root + "/to_top.txt").constData()), 0);
    QCOMPARE(::symlink("missing", (root + "/dangling").constData()), 0);
    // A link to a link: to_to_b leads to to_b and from there to b.
    QCOMPARE(::symlink("to_b", (root + "/to_to_b").constData()), 0);

    Browser b(m_lister.get());
    b.window.resize(300, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    b.coupling->start(m_tmp->path());
    // Links to directories (through another link too) are rows of the tree,
    // not files; links to files, and links to nothing, stay files.
    QCOMPARE(b.files->names(), (QStringList{"dangling", "to_top.txt", "top.doc", "top.txt"}));
    QTreeWidgetItem *link = childNamed(b.tree->currentItem(), QStringLiteral("to_b"));
    QVERIFY(link);
    QVERIFY(childNamed(b.tree->currentItem(), QStringLiteral("to_to_b")));

    // Opened through the link: its path is the link's.
    b.tree->scrollToItem(link);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(link).center());
    QCOMPARE(b.tree->path(), m_tmp->filePath(QStringLiteral("to_b")));
    QCOMPARE(b.files->path(), m_tmp->filePath(QStringLiteral("to_b")));
    // The path stays that of the link, but the file listed is the one inside b.
    QCOMPARE(b.files->names(), QStringList{"in_b.txt"});

    // The lister itself: the walk's listing still takes every link for a file.
    PosixDirectoryLister lister;
    const auto entries = lister.list(m_tmp->path());
    QVERIFY(entries);
    QVERIFY(entries->directories.contains(QStringLiteral("to_b")));
    QVERIFY(entries->files.contains(QStringLiteral("to_top.txt")));
    // Collects the names by the kind they are reported as. Each view is copied into a string so
    // that the name can be kept after the call.
    struct Sink : DirectoryEntrySink
    {
        QStringList directories, files;
        void directory(QStringView name) override { directories.append(name.toString()); }
        void file(QStringView name) override { files.append(name.toString()); }
    } sink;
    // The same link comes out differently in the two calls: list() follows to_b and reports a
    // directory, while listEach() reports a file.
    QVERIFY(lister.listEach(m_tmp->path(), sink));
    QVERIFY(sink.files.contains(QStringLiteral("to_b")));
    QVERIFY(!sink.directories.contains(QStringLiteral("to_b")));
}

void BrowserControlsTest::treeReadsADirectoryAgainWhenOpenedOrMovedTo()
{
    Browser b(m_lister.get());
    b.window.resize(300, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    b.coupling->start(m_tmp->path());
    QTreeWidgetItem *top = b.tree->currentItem();
    QTreeWidgetItem *a = childNamed(top, QStringLiteral("a"));
    QVERIFY(a);
    a->setExpanded(true);
    // The only entry in a is the file in_a.txt, and files get no row in the tree.
    QCOMPARE(childNames(a), QStringList());

    // Made after a was opened: it appears when a is opened again.
    QDir root(m_tmp->path());
    QVERIFY(root.mkpath(QStringLiteral("a/later")));
    // It has to be closed first, because expanding an item that is already expanded does nothing.
    a->setExpanded(false);
    a->setExpanded(true);
    QCOMPARE(childNames(a), QStringList{"later"});

    // Made, and one removed, while the directory is shown: moving to it
    // again (from a subdirectory) shows the disk as it is now, in order,
    // and the opened row a stays open.
    QVERIFY(root.mkdir(QStringLiteral("bb")));
    // With bb added and l removed, one reading of the parent must both insert a row between b and
    // c and drop the last one.
    QVERIFY(QDir(root.filePath(QStringLiteral("l"))).removeRecursively());
    QTreeWidgetItem *c = childNamed(top, QStringLiteral("c"));
    b.tree->scrollToItem(c);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(c).center());
    QCOMPARE(b.tree->path(), root.filePath(QStringLiteral("c")));
    // Made after c was read, so it can show only once c is read again, at the end of this test.
    QVERIFY(root.mkdir(QStringLiteral("c/sub")));
    b.tree->scrollToItem(top);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(top).center());
    QCOMPARE(b.tree->path(), m_tmp->path());
    // Twelve rows as before: bb has come and l has gone.
    QCOMPARE(childNames(top), (QStringList{"a", "b", "bb", "c", "d", "e", "f", "g", "h", "i", "j", "k"}));
    QVERIFY(a->isExpanded());
    QCOMPARE(childNames(a), QStringList{"later"});
    // Selecting c reads c again.
    c = childNamed(top, QStringLiteral("c"));
    b.tree->scrollToItem(c);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(c).center());
    QCOMPARE(childNames(c), QStringList{"sub"});
}

// A directory whose name holds a line feed is one row, shown escaped as the
// file list shows such names; reading the parent again keeps that row, and
// choosing it opens the directory the disk has.
void BrowserControlsTest::treeShowsLineBreaksInNamesEscaped()
{
    QDir root(m_tmp->path());
    const QString raw = QStringLiteral("new\nline");
    // Made before the browser starts, so the name is already in the first listing.
    QVERIFY(root.mkdir(raw));
    Browser b(m_lister.get());
    b.window.resize(300, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    b.coupling->start(m_tmp->path());
    QTreeWidgetItem *top = b.tree->currentItem();
    QVERIFY(!childNamed(top, raw));
    QTreeWidgetItem *shown = childNamed(top, QStringLiteral("new\\nline"));
    QVERIFY(shown);
    top->setExpanded(false);
    top->setExpanded(true);
    // Compares the item pointers: reading the parent again must recognise the row by its real name
    // and keep it, not put an equal one in its place.
    QCOMPARE(childNamed(top, QStringLiteral("new\\nline")), shown);
    // The twelve subdirectories and this one. A row added twice would make 14.
    QCOMPARE(childNames(top).size(), 13);
    b.tree->scrollToItem(shown);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(shown).center());
    // The path holds the real line feed. One built from the shown text would name a directory that
    // is not on the disk.
    QCOMPARE(b.tree->path(), root.filePath(raw));
}

bool BrowserControlsTest::showAt(Browser &b, const QString &path)
{
    b.window.resize(300, 600);
    b.window.show();
    if (!QTest::qWaitForWindowExposed(&b.window))
        return false;
    b.coupling->start(path);
    return true;
}

void BrowserControlsTest::click(Browser &b, QTreeWidgetItem *row)
{
    b.tree->scrollToItem(row);
    QCoreApplication::processEvents();
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(row).center());
}

// The thread that reads a directory on a mount that does not answer waits;
// the window does not. Meanwhile the tree stays on the directory it shows
// and the file list shows none of its rows, with the busy pointer; a click
// on another directory goes there, and the stalled read, when it comes
// back, is dropped.
void BrowserControlsTest::stalledDirectoryLeavesTheWindowLive()
{
    setReadWaitMs(kReadWaitMs);
    StallingLister lister;
    Browser b(&lister);
    QVERIFY(showAt(b, m_tmp->path()));
    QTreeWidgetItem *top = b.tree->currentItem();
    QTreeWidgetItem *a = childNamed(top, QStringLiteral("a"));
    QTreeWidgetItem *d = childNamed(top, QStringLiteral("d"));
    QVERIFY(a && d);
    lister.stallAt(itemPath(a));

    QElapsedTimer clock;
    clock.start();
    click(b, a);
    QVERIFY(lister.stalled.tryAcquire(1, 2000)); // the read waits on the mount
    QVERIFY2(clock.elapsed() < 1000, "the click waited for the stalled read");

    QCOMPARE(b.tree->path(), m_tmp->path());
    QVERIFY(b.tree->isMoving());
    QCOMPARE(b.tree->movingTo(), itemPath(a));
    QCOMPARE(b.highlighted(), itemPath(a)); // the row clicked, on its way
    QCOMPARE(b.files->count(), 0);          // nothing of the directory before
    QCOMPARE(b.files->model()->rowCount(), 0);
    QVERIFY(b.files->names().isEmpty());
    QCOMPARE(b.files->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(b.tree->cursor().shape(), Qt::BusyCursor);
    // A pattern typed meanwhile brings none of the old rows back.
    b.pattern->setText(QStringLiteral("*.doc"));
    QCOMPARE(b.files->count(), 0);
    b.pattern->setText(QStringLiteral("*.*"));

    // The window's thread runs its events.
    bool fired = false;
    QTimer::singleShot(20, &b.window, [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
    QCOMPARE(lister.inFlight.load(), 1); // the read still waits

    // A second click goes on to its directory.
    click(b, d);
    QCOMPARE(b.tree->path(), itemPath(d));
    QVERIFY(!b.tree->isMoving());
    QCOMPARE(b.files->path(), itemPath(d));
    QCOMPARE(b.files->names(), QStringList{"in_d.txt"});
    QCOMPARE(b.highlighted(), itemPath(d));
    QCOMPARE(b.files->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(b.tree->cursor().shape(), Qt::ArrowCursor);

    // The stalled read comes back late and is dropped.
    const int endedBefore = lister.ended;
    lister.release.release();
    QTRY_COMPARE_WITH_TIMEOUT(lister.ended.load(), endedBefore + 1, 5000);
    QTest::qWait(50);
    QCOMPARE(b.tree->path(), itemPath(d));
    QCOMPARE(b.files->path(), itemPath(d));
    QCOMPARE(b.files->names(), QStringList{"in_d.txt"});
    QCOMPARE(b.highlighted(), itemPath(d));
}

// Clicking the directory still shown while a move waits gives the move up:
// its rows come back with their highlighting, and the late read is dropped.
void BrowserControlsTest::backToTheShownDirectoryWhileWaiting()
{
    setReadWaitMs(kReadWaitMs);
    StallingLister lister;
    Browser b(&lister);
    QVERIFY(showAt(b, m_tmp->path()));
    QTreeWidgetItem *top = b.tree->currentItem();
    QTreeWidgetItem *a = childNamed(top, QStringLiteral("a"));
    b.files->highlightRow(1);
    lister.stallAt(itemPath(a));
    click(b, a);
    QVERIFY(lister.stalled.tryAcquire(1, 2000));
    QCOMPARE(b.files->count(), 0);
    QVERIFY(b.files->highlightedRows().isEmpty());

    click(b, top);
    QVERIFY(!b.tree->isMoving());
    QCOMPARE(b.tree->path(), m_tmp->path());
    QCOMPARE(b.highlighted(), m_tmp->path());
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
    QCOMPARE(b.files->highlightedRows(), QList<int>{1});
    QCOMPARE(b.files->cursor().shape(), Qt::ArrowCursor);

    const int endedBefore = lister.ended;
    lister.release.release();
    QTRY_COMPARE_WITH_TIMEOUT(lister.ended.load(), endedBefore + 1, 5000);
    QTest::qWait(50);
    QCOMPARE(b.tree->path(), m_tmp->path());
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
}

// A directory that turns out unreadable after a wait: the tree goes back to
// the one it shows, whose rows come back, as a quick refusal leaves it.
void BrowserControlsTest::slowRefusalReturnsToTheShownDirectory()
{
    setReadWaitMs(kReadWaitMs);
    StallingLister lister;
    Browser b(&lister);
    QVERIFY(showAt(b, m_tmp->path()));
    QTreeWidgetItem *c = childNamed(b.tree->currentItem(), QStringLiteral("c"));
    b.files->highlightAll();
    lister.stallAt(itemPath(c));
    click(b, c);
    QVERIFY(lister.stalled.tryAcquire(1, 2000));
    QCOMPARE(b.highlighted(), itemPath(c));

    lister.refuse(itemPath(c));
    lister.release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!b.tree->isMoving(), 5000);
    QCOMPARE(b.tree->path(), m_tmp->path());
    QCOMPARE(b.highlighted(), m_tmp->path());
    QCOMPARE(b.files->path(), m_tmp->path());
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
    QCOMPARE(b.files->highlightedRows(), (QList<int>{0, 1}));
    QCOMPARE(b.files->cursor().shape(), Qt::ArrowCursor);
}

// The window opens before its start directory has been read; the browser
// shows it when it comes.
void BrowserControlsTest::startOnAStalledDirectory()
{
    setReadWaitMs(kReadWaitMs);
    StallingLister lister;
    const QString start = m_tmp->filePath(QStringLiteral("b"));
    lister.stallAt(start);
    Browser b(&lister);
    QElapsedTimer clock;
    clock.start();
    b.coupling->start(start);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(lister.stalled.tryAcquire(1, 2000));
    QVERIFY(b.tree->isMoving());
    QCOMPARE(b.files->count(), 0);

    lister.release.release();
    QTRY_COMPARE_WITH_TIMEOUT(b.tree->path(), start, 5000);
    QCOMPARE(b.files->path(), start);
    QCOMPARE(b.files->names(), QStringList{"in_b.txt"});
    QCOMPARE(b.highlighted(), start);
    QCOMPARE(b.drives->drive(), lister.driveOf(start));
    // The rows above it were read with it, off the window's thread too.
    QVERIFY(childNamed(b.tree->currentItem()->parent(), QStringLiteral("a")));
}

// Opening a row whose directory stalls does not wait for it: its
// subdirectories appear when the read comes.
void BrowserControlsTest::openingAStalledRowDoesNotWait()
{
    setReadWaitMs(kReadWaitMs);
    StallingLister lister;
    Browser b(&lister);
    b.coupling->start(m_tmp->path());
    QTreeWidgetItem *e = childNamed(b.tree->currentItem(), QStringLiteral("e"));
    QVERIFY(QDir(m_tmp->path()).mkpath(QStringLiteral("e/inner")));
    lister.stallAt(itemPath(e));
    QElapsedTimer clock;
    clock.start();
    e->setExpanded(true);
    QVERIFY(lister.stalled.tryAcquire(1, 2000));
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(childNames(e), QStringList());
    QCOMPARE(b.tree->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(b.tree->path(), m_tmp->path()); // opening is no move

    lister.release.release();
    QTRY_COMPARE_WITH_TIMEOUT(childNames(e), QStringList{"inner"}, 5000);
    QCOMPARE(b.tree->cursor().shape(), Qt::ArrowCursor);
}

// A refresh (after a rename) of a directory that stalls empties the list
// until the read comes; a move meanwhile drops it.
void BrowserControlsTest::refreshOnAStalledDirectory()
{
    setReadWaitMs(kReadWaitMs);
    StallingLister lister;
    Browser b(&lister);
    b.coupling->start(m_tmp->path());
    lister.stallAt(m_tmp->path());
    b.files->refresh();
    QVERIFY(lister.stalled.tryAcquire(1, 2000));
    QVERIFY(b.files->isWaiting());
    QCOMPARE(b.files->count(), 0);
    touch(m_tmp->filePath(QStringLiteral("late.txt")));
    lister.release.release();
    QTRY_COMPARE_WITH_TIMEOUT(b.files->names(), (QStringList{"late.txt", "top.doc", "top.txt"}), 5000);
    QVERIFY(!b.files->isWaiting());

    b.files->refresh();
    QVERIFY(lister.stalled.tryAcquire(1, 2000));
    const QString f = m_tmp->filePath(QStringLiteral("f"));
    QVERIFY(b.tree->setPath(f));
    QCOMPARE(b.files->names(), QStringList{"in_f.txt"});
    const int endedBefore = lister.ended;
    lister.release.release();
    QTRY_COMPARE_WITH_TIMEOUT(lister.ended.load(), endedBefore + 1, 5000);
    QTest::qWait(50);
    QCOMPARE(b.files->path(), f);
    QCOMPARE(b.files->names(), QStringList{"in_f.txt"});
}

QTEST_MAIN(BrowserControlsTest)
#include "tst_browser_controls.moc"
