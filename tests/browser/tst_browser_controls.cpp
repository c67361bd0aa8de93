// The browser's controls together, offscreen, on real directories: what the
// tree highlights is what the file list shows, and each user step reads the
// disk no more than it must.

#include "browser/browser_coupling.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "browser/browser_filters.h"
#include "platform/posix_directory_lister.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace qm;

namespace {

// The real lister, counting reads; directories named in `refused` cannot be read.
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
    QStringList drives() override { return m_real.drives(); }
    QString driveOf(const QString &path) override { return m_real.driveOf(path); }

    QStringList reads;
    QSet<QString> refused;

private:
    PosixDirectoryLister m_real;
};

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

FilterCommand command(const QString &pattern, FilterSelection selection)
{
    FilterCommand c;
    c.pattern = pattern;
    c.selection = selection;
    return c;
}

QString itemPath(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// A browser as a main window holds one.
struct Browser
{
    QWidget window;
    DriveListBox *drives = new DriveListBox(&window);
    DirectoryTree *tree = new DirectoryTree(&window);
    QLineEdit *pattern = new QLineEdit(QStringLiteral("*.*"), &window);
    FileListBox *files = new FileListBox(&window);
    std::unique_ptr<BrowserCoupling> coupling;

    explicit Browser(DirectoryLister *lister)
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(drives), static_cast<QWidget *>(tree),
                           static_cast<QWidget *>(pattern), static_cast<QWidget *>(files)})
            layout->addWidget(w);
        coupling = std::make_unique<BrowserCoupling>(drives, tree, files, pattern, lister);
    }

    // The directory the tree highlights (its selected row).
    QString highlighted() const
    {
        const auto selected = tree->selectedItems();
        return selected.size() == 1 ? itemPath(selected.first()) : QStringLiteral("<%1 rows>").arg(selected.size());
    }
};

} // namespace

class BrowserControlsTest : public QObject
{
    Q_OBJECT
private slots:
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

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<CountingLister> m_lister;
};

void BrowserControlsTest::init()
{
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
    b.tree->setFixedHeight(frame + int(rowHeight * visibleRows));
    QCoreApplication::processEvents();
    b.tree->scrollToItem(here, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();

    // The row cut by the bottom edge of the tree.
    const int bottom = b.tree->viewport()->height() - 1;
    QTreeWidgetItem *cut = b.tree->itemAt(QPoint(20, bottom));
    QVERIFY(cut);
    const QRect rect = b.tree->visualItemRect(cut);
    QVERIFY2(rect.bottom() > bottom, "the bottom row is not cut");
    QCOMPARE(cut->parent(), here);

    const QPoint at(rect.center().x(), (rect.top() + bottom) / 2);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, at);

    const QString clicked = itemPath(cut);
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
    m_lister->refused.insert(locked);

    QTreeWidgetItem *row = b.tree->currentItem()->child(2);
    QCOMPARE(itemPath(row), locked);
    b.tree->scrollToItem(row);
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(row).center());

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
    m_lister->reads.clear();
    QTest::mouseClick(b.tree->viewport(), Qt::LeftButton, {}, b.tree->visualItemRect(row).center());
    QCOMPARE(b.files->names(), QStringList{"in_a.txt"});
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
    QCOMPARE(b.files->names(), QStringList());
    QTest::keyClicks(b.pattern, "*.doc");
    QCOMPARE(b.files->names(), QStringList{"top.doc"});
    QTest::keyClick(b.pattern, Qt::Key_Backspace);
    QTest::keyClicks(b.pattern, "*");
    QCOMPARE(b.files->names(), (QStringList{"top.doc"}));
    b.pattern->setText(QStringLiteral("*.TXT;*.DOC"));
    QCOMPARE(b.files->names(), (QStringList{"top.doc", "top.txt"}));
    QCOMPARE(m_lister->reads, QStringList());
}

void BrowserControlsTest::filterCommandWithTheSamePatternOnlyHighlights()
{
    Browser b(m_lister.get());
    b.coupling->start(m_tmp->path());
    int refills = 0;
    connect(b.files, &FileListBox::refilled, this, [&] { ++refills; });
    m_lister->reads.clear();
    runFilterCommand(command(QStringLiteral("*.*"), FilterSelection::AllEntries), b.pattern,
                     b.files);
    QCOMPARE(m_lister->reads, QStringList());
    QCOMPARE(refills, 0);
    QCOMPARE(b.files->highlightedRows(), (QList<int>{0, 1}));

    // The first-entry kind adds row 0 to what is highlighted, as writing the
    // same text into the field changes nothing.
    b.files->clearHighlight();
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
    b.files->highlightAll();
    m_lister->reads.clear();
    runFilterCommand(command(QStringLiteral("*.TXT"), FilterSelection::Nothing), b.pattern,
                     b.files);
    QCOMPARE(b.pattern->text(), QStringLiteral("*.TXT"));
    QCOMPARE(b.files->names(), QStringList{"top.txt"});
    QVERIFY(b.files->highlightedRows().isEmpty());
    QCOMPARE(m_lister->reads, QStringList());
}

void BrowserControlsTest::refreshReadsAgain()
{
    Browser b(m_lister.get());
    b.coupling->start(m_tmp->path());
    b.files->highlightAll();
    touch(QDir(m_tmp->path()).filePath("new.txt"));
    m_lister->reads.clear();
    b.files->refresh();
    QCOMPARE(m_lister->reads, QStringList{m_tmp->path()});
    QCOMPARE(b.files->names(), (QStringList{"new.txt", "top.doc", "top.txt"}));
    QVERIFY(b.files->highlightedRows().isEmpty());
}

QTEST_MAIN(BrowserControlsTest)
#include "tst_browser_controls.moc"
