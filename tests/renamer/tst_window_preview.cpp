// The preview of the new names, through the rename window's controls on
// real files: what it shows is what RENAME then does, it follows every
// field, option and selection change, and it marks the rows that would fail.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/fake_rename_window_services.h"
#include "common/languages.h"
#include "common/test_tree.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_rename_journal.h"
#include "preview_column.h"
#include "renamer/frmMain.h"
#include "renamer/frmNewNames.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qm;

namespace {

using qm::test::writeFile;

using qm::test::column;

// One step of the settings, done through the window's own controls.
struct Step
{
    // "*" leaves the name each file has; any other text stands in front of the number, as "H"
    // gives H0001.txt.
    QString name;            // typed into ENTER NEW FILENAME
    // The first three select a radio button by exact match. Any other text counts as an own start
    // number and is typed as it stands, so "0098" keeps its leading zeros.
    QString scheme;          // "0001", "001", "01" or a start number
    QString newExtension;    // empty: keep the extension
    QString order;           // the objectName of a numbering-order item
};

} // namespace
// QTest::addColumn<Step>() and QFETCH carry the value in a QVariant, which needs the type declared
// to the meta-type system, at global scope.
Q_DECLARE_METATYPE(Step)

class PreviewWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewIsWhatRenameDoes_data();
    void previewIsWhatRenameDoes();
    void followsFieldsOptionsAndSelection();
    void marksRowsThatWouldFail_data();
    void marksRowsThatWouldFail();
    void numberingFailureIsShown();
    void undoThroughTheMenu();
    void headingsFitInEveryLanguage_data();
    void headingsFitInEveryLanguage();

private:
    std::unique_ptr<frmMain> makeWindow();
    void apply(frmMain *w, const Step &step);

    // Holds the queue of answers for the message boxes and the list of boxes shown. A new one for
    // each row keeps boxes of an earlier run out of the checks.
    std::unique_ptr<test::FakeRenameWindowServices> m_fakes;
    PosixDirectoryProbe m_probe;
    std::unique_ptr<QTemporaryDir> m_tmp;
};

// Runs before every test function and every data row, so each starts with an empty directory and
// no recorded boxes.
void PreviewWindowTest::init()
{
    m_fakes = std::make_unique<test::FakeRenameWindowServices>();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // headingsFitInEveryLanguage() changes the display class and puts back only the language; this
    // line undoes the rest for the next test.
    setDisplayClass(DisplayClass::None);
}

void PreviewWindowTest::cleanup()
{
    m_tmp.reset();
}

// The callers write their files before they call this, because the rows they highlight next are
// those listed for the path set here. The window has no rename history; undoThroughTheMenu()
// builds its own for that.
std::unique_ptr<frmMain> PreviewWindowTest::makeWindow()
{
    auto w = std::make_unique<frmMain>(m_fakes->services({.directoryProbe = m_probe}));
    w->Dir1->setPath(m_tmp->path());
    return w;
}

// Works by clicks and keystrokes rather than by setting values, so the window's own signals fire
// and an open preview has to follow them. Text2 is not cleared, so a step with an extension needs
// a window whose extension field is still empty.
void PreviewWindowTest::apply(frmMain *w, const Step &step)
{
    // Keystrokes are added to what the field holds, so it is emptied first.
    w->Text3->clear();
    QTest::keyClicks(w->Text3, step.name);
    if (step.scheme == QLatin1String("0001"))
        w->Option3->click();
    else if (step.scheme == QLatin1String("001"))
        w->Option4->click();
    else if (step.scheme == QLatin1String("01"))
        w->Option5->click();
    else {
        w->Option6->click();
        w->Text4->clear();
        QTest::keyClicks(w->Text4, step.scheme);
    }
    if (step.newExtension.isEmpty()) {
        w->Option1->click();
    } else {
        w->Option2->click();
        QTest::keyClicks(w->Text2, step.newExtension);
    }
    // The lookup gives null for a name no action has; the check turns a mistyped name in a data
    // row into a failure instead of a crash in trigger().
    auto *order = w->findChild<QAction *>(step.order);
    QVERIFY(order);
    order->trigger();
}

void PreviewWindowTest::previewIsWhatRenameDoes_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("0001 keep") << Step{"Holiday", "0001", "", "mnuOrderSelected"};
    QTest::newRow("01 png") << Step{"H", "01", "png", "mnuOrderSelected"};
    QTest::newRow("001 by name") << Step{"T", "001", "", "mnuOrderByName"};
    // Five files counted from 0098 pass 0099, and in the next row five counted from 7 pass 9, so
    // both runs cross a point where the number gains a digit.
    QTest::newRow("own 0098 by size") << Step{"Trip", "0098", "", "mnuOrderBySize"};
    QTest::newRow("own 7 by date") << Step{"Trip", "7", "", "mnuOrderByModified"};
    QTest::newRow("star png") << Step{"*", "0001", "png", "mnuOrderSelected"};
}

// Builds the expected disk from the preview's rows before the run, as new name to old content, and
// compares it with what the directory holds afterwards. No new name is written out here, so the
// preview and the rename must agree with each other.
void PreviewWindowTest::previewIsWhatRenameDoes()
{
    QFETCH(Step, step);
    // Sizes and dates in an order of their own, so that each order differs.
    const QStringList names{"beach.jpg", "file10.txt", "file2.txt", "README", "Sun.Set.JPG"};
    // File i gets sizes[i] copies of its own letter: beach.jpg is "aaa", file10.txt is "b". By
    // size the order is file10.txt, README, beach.jpg, Sun.Set.JPG, file2.txt.
    const QList<int> sizes{3, 1, 5, 2, 4};
    for (int i = 0; i < names.size(); ++i) {
        const QString path = m_tmp->filePath(names.at(i));
        writeFile(path, QByteArray(sizes.at(i), char('a' + i)));
        QFile f(path);
        // setFileTime() needs an open file, and ReadWrite leaves the content alone where WriteOnly
        // would empty it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // (i * 3) % 5 gives 0, 3, 1, 4, 2, so no two dates are equal; from oldest to newest they
        // run beach.jpg, file2.txt, Sun.Set.JPG, file10.txt, README.
        QVERIFY(f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + 1000 * ((i * 3) % 5)),
                              QFileDevice::FileModificationTime));
    }
    auto w = makeWindow();
    // Selected in an order of their own too.
    for (const int row : {4, 0, 3, 2, 1}) {
        // Clearing first makes each SelectFiles() send a single row, so the order of the calls
        // becomes the order of the selection.
        w->File1->clearHighlight();
        w->File1->setHighlighted(row, true);
        w->SelectFiles();
    }
    w->mnuPreview->trigger();
    frmNewNames *preview = w->preview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    // The preview is already open here, so it has to take in every click and keystroke of the
    // step.
    apply(w.get(), step);

    QCOMPARE(preview->tblNames->model()->rowCount(), 5);
    const QStringList before = column(preview, NewNamesModel::NameNowColumn);
    const QStringList after = column(preview, NewNamesModel::NewNameColumn);
    // This column counts the rows from 1 whatever the start number is, also for "0098" and "7".
    QCOMPARE(column(preview, NewNamesModel::NumberColumn), (QStringList{"1", "2", "3", "4", "5"}));
    // QStringList(5) is five empty strings: no row is marked with a problem.
    QCOMPARE(column(preview, NewNamesModel::CheckColumn), QStringList(5));

    // Each file's content goes with its name, so the disk shows which file
    // got which name.
    QMap<QString, QByteArray> expected;
    // The contents must be read before the run, while the files still have the names in the "now"
    // column.
    for (int r = 0; r < 5; ++r) {
        QFile f(m_tmp->filePath(before.at(r)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        expected.insert(after.at(r), f.readAll());
    }
    // The answers are laid out before the click, since the boxes come up while the run is under
    // way.
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w->Command3->click();
    QCOMPARE(m_fakes->boxes.shown.last().title, QStringLiteral("Stop"));
    QMap<QString, QByteArray> onDisk;
    // Hidden files are listed too, so a leftover under a dotted name would make the maps differ.
    for (const QString &n : QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(m_tmp->filePath(n));
        QVERIFY(f.open(QIODevice::ReadOnly));
        onDisk.insert(n, f.readAll());
    }
    QCOMPARE(onDisk, expected);
    // The run emptied the selection, and the preview with it.
    QCOMPARE(preview->tblNames->model()->rowCount(), 0);
}

void PreviewWindowTest::followsFieldsOptionsAndSelection()
{
    for (const char *n : {"a.txt", "b.txt", "c.txt"})
        writeFile(m_tmp->filePath(n), n);
    auto w = makeWindow();
    w->File1->highlightAll();
    w->SelectFiles();
    w->mnuPreview->trigger();
    frmNewNames *preview = w->preview();
    QVERIFY(preview);

    // No option has been clicked yet, so this shows the window's defaults: four digits and the
    // extension kept.
    QTest::keyClicks(w->Text3, "H");
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn), (QStringList{"H0001.txt", "H0002.txt", "H0003.txt"}));
    QTest::keyClicks(w->Text3, "i");
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn).first(), QStringLiteral("Hi0001.txt"));
    w->Option5->click();
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn).first(), QStringLiteral("Hi01.txt"));
    w->Option2->click();
    QTest::keyClicks(w->Text2, "md");
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn).last(), QStringLiteral("Hi03.md"));
    QCOMPARE(preview->lblSummary->text(), str(sid::PreviewSummary, {3, 0}));

    // UNSELECT of the middle entry renumbers the rest.
    w->List2->clearSelection();
    // Entry 1 is b.txt. Without it c.txt moves up from number 3 to number 2.
    w->List2->item(1)->setSelected(true);
    w->UnselectEntries();
    QCOMPARE(column(preview, NewNamesModel::NameNowColumn), (QStringList{"a.txt", "c.txt"}));
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn), (QStringList{"Hi01.md", "Hi02.md"}));
    w->Command4->click();
    QCOMPARE(preview->tblNames->model()->rowCount(), 0);

    // Closed and opened again, it starts from the window's state.
    preview->close();
    // QTRY_VERIFY keeps the event loop turning while it waits, as the window need not let go of
    // the preview inside close().
    QTRY_VERIFY(!w->preview());
    w->File1->highlightAll();
    w->SelectFiles();
    w->mnuPreview->trigger();
    // Only the preview was closed. The window still holds "Hi", two digits and "md", and the new
    // preview must pick them up without another keystroke.
    QCOMPARE(column(w->preview(), NewNamesModel::NewNameColumn), (QStringList{"Hi01.md", "Hi02.md", "Hi03.md"}));
    QCOMPARE(column(w->preview(), NewNamesModel::DirectoryColumn), QStringList(3, m_tmp->path()));
}

void PreviewWindowTest::marksRowsThatWouldFail_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newExtension");
    QTest::addColumn<QStringList>("checks");
    const QString exists = str(sid::ProblemNameExists);
    // The three would become x0001.jpg, x0002.jpg and x0003.png; x0002.jpg is on disk and not
    // selected, so the second row alone is marked.
    QTest::newRow("exists") << "x" << "" << QStringList{"", exists, ""};
    // The new names are a.jpg, b.jpg and a.jpg. The mark goes to the later of the two equal names,
    // not to both.
    QTest::newRow("two to one") << "*" << "jpg" << QStringList{"", "", str(sid::ProblemSameNewName)};
    QTest::newRow("invalid") << "x/y" << "" << QStringList(3, str(sid::ProblemInvalidName));
    // 252 letters and four digits make 256, one more than the 255 bytes common file systems allow,
    // even before the extension.
    QTest::newRow("too long") << QString(252, QLatin1Char('n')) << "" << QStringList(3, str(sid::ProblemNameTooLong));
    QTest::newRow("fine") << "y" << "" << QStringList(3);
}

void PreviewWindowTest::marksRowsThatWouldFail()
{
    QFETCH(QString, name);
    QFETCH(QString, newExtension);
    QFETCH(QStringList, checks);
    for (const char *n : {"a.jpg", "b.jpg", "a.png", "x0002.jpg"})
        writeFile(m_tmp->filePath(n), n);
    auto w = makeWindow();
    // a.jpg, b.jpg, a.png: with "*" and jpg the third becomes a.jpg, which stays.
    for (const QString &n : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("a.png")}) {
        w->File1->clearHighlight();
        // The row is looked up by name, so the test does not depend on how the list sorts.
        w->File1->setHighlighted(int(w->File1->names().indexOf(n)), true);
        w->SelectFiles();
    }
    w->mnuPreview->trigger();
    apply(w.get(), Step{name, "0001", newExtension, "mnuOrderSelected"});
    frmNewNames *preview = w->preview();
    QCOMPARE(column(preview, NewNamesModel::CheckColumn), checks);
    const int marked = int(std::count_if(checks.cbegin(), checks.cend(), [](const QString &c) { return !c.isEmpty(); }));
    QCOMPARE(preview->lblSummary->text(), str(sid::PreviewSummary, {3, marked}));
    for (int r = 0; r < 3; ++r) {
        // Only a marked row gives a background at all; the others return an invalid QVariant and
        // keep the view's own colour.
        const QVariant background = preview->tblNames->model()->index(r, NewNamesModel::NewNameColumn).data(Qt::BackgroundRole);
        QCOMPARE(background.isValid(), !checks.at(r).isEmpty());
    }
}

void PreviewWindowTest::numberingFailureIsShown()
{
    writeFile(m_tmp->filePath("a.txt"), "a");
    auto w = makeWindow();
    w->File1->highlightAll();
    w->SelectFiles();
    w->mnuPreview->trigger();
    QTest::keyClicks(w->Text3, "n");
    w->Option6->click();
    // With the own start number chosen and its field empty, no number can be made. The row stays,
    // with an empty new name, and the summary shows the error.
    w->Text4->clear();
    QVERIFY(w->preview()->lblSummary->text().startsWith(QStringLiteral("Error 13")));
    QCOMPARE(column(w->preview(), NewNamesModel::NewNameColumn), QStringList{QString()});
    // One valid digit is enough to bring the names back, without reopening the preview.
    QTest::keyClicks(w->Text4, "5");
    QCOMPARE(column(w->preview(), NewNamesModel::NewNameColumn), QStringList{"n5.txt"});
}

// RENAME and "Undo Last Rename" through the window, with the real journal.
void PreviewWindowTest::undoThroughTheMenu()
{
    for (const char *n : {"a.txt", "b.txt", "c.txt"})
        writeFile(m_tmp->filePath(n), n);
    QTemporaryDir state;
    // Declared before the window, so it is destroyed after it. Its directory is not the one being
    // renamed in, which keeps journal files out of the file list.
    PosixRenameJournal journal(state.path());
    frmMain w(m_fakes->services({.directoryProbe = m_probe, .history = RenameHistory{journal, journal}}));
    w.Dir1->setPath(m_tmp->path());
    QVERIFY(w.mnuUndo->isVisible());
    QCOMPARE(w.mnuUndo->text(), menuText(sid::UndoLastRename));

    w.File1->highlightAll();
    w.SelectFiles();
    QTest::keyClicks(w.Text3, "n");
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w.Command3->click();
    QCOMPARE(w.File1->names(), (QStringList{"n0001.txt", "n0002.txt", "n0003.txt"}));

    // Drops the boxes of the rename, so the count of two below is that of the undo alone: its
    // question and its report.
    m_fakes->boxes.shown.clear();
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w.mnuUndo->trigger();
    QCOMPARE(m_fakes->boxes.shown.size(), 2);
    QCOMPARE(m_fakes->boxes.shown.at(0).text, str(sid::UndoQuestion, {3}));
    QCOMPARE(m_fakes->boxes.shown.at(1).text, str(sid::RenamedBack, {3}));
    // The browser shows the old names again, each with its own content.
    QCOMPARE(w.File1->names(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    QFile b(m_tmp->filePath("b.txt"));
    QVERIFY(b.open(QIODevice::ReadOnly));
    // Each file was written with its own name as content, so this shows the right file came back,
    // not just the right name.
    QCOMPARE(b.readAll(), QByteArray("b.txt"));
}

void PreviewWindowTest::headingsFitInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<DisplayClass>("displayClass");
    const std::pair<const char *, DisplayClass> classes[] = {
        {"640", DisplayClass::Screen640}, {"800", DisplayClass::Screen800}, {"1024", DisplayClass::Screen1024}};
    for (const auto &[tag, language] : test::kLanguages)
        for (const auto &[size, display] : classes)
            QTest::addRow("%s at %s", tag, size) << language << display;
}

// Every heading shows whole, also in the small window: a column starts no
// narrower than its heading, and the check column still has room for its own.
void PreviewWindowTest::headingsFitInEveryLanguage()
{
    QFETCH(Language, language);
    QFETCH(DisplayClass, displayClass);
    setProgramLanguage(language);
    setDisplayClass(displayClass);
    // Runs also when a failed check returns early, so the next row or test does not inherit the
    // language.
    const auto english = qScopeGuard([] { setProgramLanguage(Language::English); });
    // Built after the language and display class are set, so that its headings and size come from
    // them.
    frmNewNames preview(m_probe);
    const QHeaderView *header = preview.tblNames->horizontalHeader();
    const int columns = preview.tblNames->model()->columnCount();
    int used = 0;
    for (int c = 0; c < columns - 1; ++c) {
        const QString heading = preview.tblNames->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(preview.tblNames->columnWidth(c) >= header->sectionSizeHint(c),
                 qPrintable(QStringLiteral("\"%1\": %2 px for %3").arg(heading).arg(preview.tblNames->columnWidth(c))
                                .arg(header->sectionSizeHint(c))));
        used += preview.tblNames->columnWidth(c);
    }
    // The last column gets what the others leave, so the leftover is measured rather than its
    // width. With 500 px of table and 380 used, 116 must hold the heading.
    QVERIFY2(preview.tblNames->width() - 4 - used >= header->sectionSizeHint(columns - 1),
             qPrintable(QStringLiteral("%1 px left for the last heading").arg(preview.tblNames->width() - 4 - used)));
}

// Makes a QApplication, which the windows under test need.
QTEST_MAIN(PreviewWindowTest)
#include "tst_window_preview.moc"
