/*
 * Drives the real rename window through its buttons, fields, menus and keys, then compares what
 * the widgets, the selection and the disk hold. Before each test function and each data row, init
 * makes new fakes, a new temporary directory and a neutral display class; makeWindow then builds a
 * window on those fakes and points its directory tree at a path. Message boxes, pointer, help and
 * directory listings go through m_fakes, which records calls and can be told how to behave, while
 * the renamed files are real ones in m_tmp. Answers to message boxes are queued before the action
 * that asks. The slots ending in _data supply the rows that QFETCH reads by column name.
 */
#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "common/fake_rename_window_services.h"
#include "common/test_tree.h"
#include "platform/posix_system_api.h"
#include "renamer/frmMain.h"
#include "resources/strings.h"
#include "shell/display.h"
#include "shell/screen_rules.h"
#include "sysinfo/frmSystemInfo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace qm;
using qm::test::FakeMessageBoxes;

namespace {

using qm::test::touch;

// Gives the rows as displayed, top to bottom. Names with control characters come back in their
// escaped form, and directories do not appear, so tests that need the stored name or its directory
// ask selection() instead.
QStringList listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// What the file list shows, row by row, as the view draws it.
QStringList listed(const FileListBox *files)
{
    QStringList out;
    // Reads each row through the model's display role, so the result is the text the view would
    // paint and not the stored names that names() returns.
    for (int i = 0; i < files->count(); ++i)
        out << files->model()->index(i, 0).data().toString();
    return out;
}

// Reads the directory again at each call, sorted by name so that it can be compared with a fixed
// list. Hidden files are included, so an unexpected dot file would fail the comparison;
// subdirectories are left out.
QStringList onDisk(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Leaves exactly the given rows highlighted, whatever was highlighted before. Each row must exist,
// because item() returns null for a row outside the list.
void highlightRows(QListWidget *list, const QList<int> &rows)
{
    list->clearSelection();
    for (int r : rows)
        list->item(r)->setSelected(true);
}

// The same contract for the file list: the old highlight is dropped first, so the rows passed in
// are the whole highlight afterwards.
void highlightRows(FileListBox *files, const QList<int> &rows)
{
    files->clearHighlight();
    for (int r : rows)
        files->setHighlighted(r, true);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and pairs a slot with the one of
// the same name plus _data. The windows are locals of the test functions, so they are destroyed
// before cleanup removes the directory and before the next init replaces the fakes they were built
// on.
class RenameWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void screenIs96Dpi();
    void layoutPerDisplayClass_data();
    void layoutPerDisplayClass();
    void linesHiddenPerClass_data();
    void linesHiddenPerClass();
    void captionsAndDesignState();
    void menus_data();
    void menus();
    void optionsMenuOrder();
    void commandStates();
    void selectTwiceAddsOnce();
    void selectNothingEnablesClearOnly();
    void doubleClickSelects();
    void sameNameFromAnotherDirectoryIsSkipped();
    void unselectAdjacentKeepsDirectoriesPaired();
    void unselectOnEmptySelectionChangesNothing();
    void clearViaMenuAndButton();
    void newNameStarDisablesIndexOptions();
    void startNumberField_data();
    void startNumberField();
    void extensionOptions();
    void optionsChosenWithArrowKeysMoveTheCaret_data();
    void optionsChosenWithArrowKeysMoveTheCaret();
    void quitQuestion_data();
    void quitQuestion();
    void renameRealFiles();
    void namesWithLineBreaksShowOnOneRow();
    void emptyNewNameKeepsSelection();
    void filterCommands_data();
    void filterCommands();
    void typedPatternFilters();
    void menuKeysWinOverFields();
    void hiddenFilesAndDirectoriesAreNotListed();
    void unreadableDriveFallsBack();
    void stalledDriveIsNotReadUntilChosen();
    void driveNamesShowControlCharactersEscaped();
    void treeRefusesUnreadableDirectory();
    void selectionLimit();
    void statusTexts_data();
    void statusTexts();
    // Shares the rows of statusTexts, so that a synthetic enter event and a real pointer move are
    // held to the same table of texts.
    void statusTextsUnderRealMoves_data() { statusTexts_data(); }
    void statusTextsUnderRealMoves();
    void bannerSwap();
    void bannerStaysLitWhilePointerMovesOverIt();
    void backgroundClickDropsHighlight();
    void helpOpensContents();
    void systemInfoOpensModally();

private:
    std::unique_ptr<frmMain> makeWindow(const QString &directory);

    // Replaced in init. It has to outlive any window made from its services, so a window must not
    // be kept in a member beyond its test function.
    std::unique_ptr<qm::test::FakeRenameWindowServices> m_fakes;
    std::unique_ptr<QTemporaryDir> m_tmp;
};

// Runs before each test function and again before each data row, so boxes, pointer counts and
// queued answers start empty for each row. If a check fails in here, Qt Test does not run the test
// function itself.
void RenameWindowTest::init()
{
    m_fakes = std::make_unique<qm::test::FakeRenameWindowServices>();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // The display class is shared state outside this class, and the layout tests change it without
    // putting it back. Without this reset the next test would build its window in the layout of
    // the row before it.
    setDisplayClass(DisplayClass::None);
}

// Destroying the QTemporaryDir deletes the directory with its contents. This also happens after a
// failed test, so no files carry over.
void RenameWindowTest::cleanup()
{
    m_tmp.reset();
}

// Builds the window on the current fakes and hands it to the caller, who owns it. The directory is
// set through the tree after construction, so the file list gets it the same way as from a later
// change of directory.
std::unique_ptr<frmMain> RenameWindowTest::makeWindow(const QString &directory)
{
    auto w = std::make_unique<frmMain>(m_fakes->services());
    // An empty path leaves the window in the directory it opened with. The result of setPath is
    // dropped here; tests that depend on a change of directory check it themselves or compare the
    // path afterwards.
    if (!directory.isEmpty())
        w->Dir1->setPath(directory);
    return w;
}

// An inch has 1440 twips, so at 96 dots per inch a pixel is 1440 / 96 = 15 twips. At 120 it would
// be 12, and the expected rectangles of the layout test would be wrong.
void RenameWindowTest::screenIs96Dpi()
{
    // The layout rows below divide twips by 15, which holds at 96 DPI only.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
}

// Each row names a control by its object name and gives its place in twips. Positions are relative
// to the parent widget, so controls inside a frame, such as Label1 or Option3, have small offsets
// from that frame's corner and not from the window's.
void RenameWindowTest::layoutPerDisplayClass_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");  // left, top, width, height

    QTest::newRow("1024 List2") << DisplayClass::Screen1024 << "List2" << QRect(5325, 375, 8960, 6655);
    QTest::newRow("1024 RENAME") << DisplayClass::Screen1024 << "Command3" << QRect(12575, 9350, 1095, 555);
    // Command5 sits 45 twips (3 pixels) left of and above RENAME and is 90 twips wider and higher:
    // 12575 - 45 = 12530 and 1095 + 90 = 1185. It therefore shows as an even 3 pixel border, and
    // the two rows have to be changed together.
    QTest::newRow("1024 Command5 frames RENAME") << DisplayClass::Screen1024 << "Command5" << QRect(12530, 9305, 1185, 645);
    QTest::newRow("1024 Dir1") << DisplayClass::Screen1024 << "Dir1" << QRect(180, 650, 3255, 3115);
    QTest::newRow("1024 Frame1") << DisplayClass::Screen1024 << "Frame1" << QRect(8030, 9025, 3885, 960);
    QTest::newRow("1024 Label1 in Frame1") << DisplayClass::Screen1024 << "Label1" << QRect(440, 270, 3205, 525);
    QTest::newRow("1024 Image2") << DisplayClass::Screen1024 << "Image2" << QRect(4810, 8040, 4545, 540);
    QTest::newRow("800 List2") << DisplayClass::Screen800 << "List2" << QRect(5325, 375, 6360, 4655);
    QTest::newRow("800 Option6 design+40") << DisplayClass::Screen800 << "Option6" << QRect(225, 1260, 2050, 315);
    QTest::newRow("800 Text4 design+40") << DisplayClass::Screen800 << "Text4" << QRect(540, 1660, 1230, 285);
    QTest::newRow("800 Frame2") << DisplayClass::Screen800 << "Frame2" << QRect(2655, 6525, 3345, 960);
    QTest::newRow("800 Command4") << DisplayClass::Screen800 << "Command4" << QRect(10485, 5000, 1200, 285);
    QTest::newRow("800 Line3") << DisplayClass::Screen800 << "Line3" << QRect(0, 5310, 11745, 15);
    QTest::newRow("640 File1") << DisplayClass::Screen640 << "File1" << QRect(180, 1710, 3255, 2040);
    QTest::newRow("640 Label2") << DisplayClass::Screen640 << "Label2" << QRect(1205, 225, 2100, 240);
    QTest::newRow("640 RENAME") << DisplayClass::Screen640 << "Command3" << QRect(8370, 5300, 1195, 555);
    // The top margin here is 50 twips and the left one 45, yet both come to 3 pixels after
    // rounding: 5300 / 15 gives 353 and 5250 / 15 gives 350.
    QTest::newRow("640 Command5") << DisplayClass::Screen640 << "Command5" << QRect(8325, 5250, 1285, 645);
    // Two pixels higher than first drawn: descenders keep clear of the list.
    QTest::newRow("640 Label3") << DisplayClass::Screen640 << "Label3" << QRect(5355, 15, 4545, 330);
    QTest::newRow("640 Command2") << DisplayClass::Screen640 << "Command2" << QRect(3480, 3200, 1815, 450);
    // This row takes its class from displayClassForResolution, not from a fixed value, so it also
    // covers the mapping of a resolution that has no layout of its own.
    QTest::newRow("unknown class List2") << displayClassForResolution(QStringLiteral("1280x1024")) << "List2" << QRect(5325, 375, 4020, 4155);
    QTest::newRow("unknown class RENAME") << displayClassForResolution(QStringLiteral("1280x1024")) << "Command3" << QRect(8400, 5220, 1095, 555);
    QTest::newRow("empty class Frame3") << DisplayClass::None << "Frame3" << QRect(135, 3510, 2310, 2040);
    QTest::newRow("design Option3 in Frame3") << DisplayClass::None << "Option3" << QRect(240, 300, 1890, 240);
}

// Sets the class before the window is built and reads the geometry straight after construction, so
// the layout must be complete by then without the window being shown.
void RenameWindowTest::layoutPerDisplayClass()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    setDisplayClass(displayClass);
    auto w = makeWindow(m_tmp->path());
    QWidget *c = w->findChild<QWidget *>(control);
    QVERIFY(c);
    // Left, top, width and height are rounded separately, as the layout is expected to do. For
    // List2 at 1024, 8960 / 15 = 597.33 gives 597 and 6655 / 15 = 443.67 gives 444. Cutting off
    // the fraction would give 443 and fail.
    const QRect expected(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0), qRound(twips.width() / 15.0),
                         qRound(twips.height() / 15.0));
    QCOMPARE(c->geometry(), expected);
}

void RenameWindowTest::linesHiddenPerClass_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("640") << DisplayClass::Screen640 << false;
    QTest::newRow("800") << DisplayClass::Screen800 << true;
    QTest::newRow("1024") << DisplayClass::Screen1024 << true;
    QTest::newRow("design") << DisplayClass::None << false;
}

void RenameWindowTest::linesHiddenPerClass()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(bool, hidden);
    setDisplayClass(displayClass);
    auto w = makeWindow(m_tmp->path());
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for each
    // line here, because the window is never shown.
    QCOMPARE(w->Line1->isHidden(), hidden);
    QCOMPARE(w->Line4->isHidden(), hidden);
    QVERIFY(!w->Line3->isHidden());
}

// Captions are compared letter for letter with the text on the controls, so a change to a caption
// in the program has to be made here as well. The second half checks the state of a window nobody
// has touched yet.
void RenameWindowTest::captionsAndDesignState()
{
    auto w = makeWindow(m_tmp->path());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark 3.0  (Rename)"));
    QCOMPARE(w->findChild<QPushButton *>("Command1")->text(), QStringLiteral("> SELECT >"));
    QCOMPARE(w->findChild<QPushButton *>("Command2")->text(), QStringLiteral("< UNSELECT <"));
    QCOMPARE(w->findChild<QPushButton *>("Command3")->text(), QStringLiteral("RENAME"));
    QCOMPARE(w->findChild<QPushButton *>("Command4")->text(), QStringLiteral("Clear the list"));
    QCOMPARE(w->findChild<QPushButton *>("Command5")->text(), QStringLiteral("Command5"));
    QCOMPARE(w->findChild<QLabel *>("Label3")->text(), QStringLiteral("Filenames to Rename"));
    QCOMPARE(w->findChild<QGroupBox *>("Frame3")->title(), QStringLiteral("Filename Index"));
    QCOMPARE(w->findChild<QGroupBox *>("Frame2")->title(), QStringLiteral("Keep File Extension on files?"));
    QCOMPARE(w->findChild<QRadioButton *>("Option3")->text(), QStringLiteral("0001 (Deafult)"));
    QCOMPARE(w->findChild<QRadioButton *>("Option4")->text(), QStringLiteral("001"));
    QCOMPARE(w->findChild<QRadioButton *>("Option5")->text(), QStringLiteral("01"));
    QCOMPARE(w->findChild<QRadioButton *>("Option6")->text(), QStringLiteral("Other Start Number"));
    QCOMPARE(w->findChild<QRadioButton *>("Option1")->text(), QStringLiteral("Yes"));
    QCOMPARE(w->findChild<QRadioButton *>("Option2")->text(), QStringLiteral("No"));
    QCOMPARE(w->findChild<QLabel *>("Label2")->text(), QStringLiteral("New extension?"));
    QCOMPARE(w->findChild<QLabel *>("Label1")->text(), QStringLiteral("ENTER NEW FILENAME"));
    QCOMPARE(w->findChild<QLineEdit *>("Text1")->text(), QStringLiteral("*.*"));
    QCOMPARE(w->statusPanel->text(), QStringLiteral("Quillmark 3.0"));
    QCOMPARE(w->findChild<QStatusBar *>("StatusBar1"), w->statusBar());

    QVERIFY(w->Option3->isChecked());
    QVERIFY(w->Option1->isChecked());
    // The start number and the new extension belong to choices that are not checked at first
    // (Option6 and Option2), so their fields begin disabled.
    QVERIFY(!w->Text4->isEnabled());
    QVERIFY(!w->Text2->isEnabled());
    QVERIFY(!w->Label2->isEnabled());
    QVERIFY(w->Text3->text().isEmpty());
    QVERIFY(w->Text4->text().isEmpty());
    // The limit of four characters matters to the rules of this field: it cuts longer input, and
    // it leaves no room to type once a refusal has put "0000" there.
    QCOMPARE(w->Text4->maxLength(), 4);
    QVERIFY(w->List2->count() == 0);
    QVERIFY(!w->Image1->isHidden());
    QVERIFY(w->Image2->isHidden());
    QVERIFY(w->Label3->font().pointSizeF() > 14.0);
}

// The first column is the object name, which often differs from the caption: the action "clear"
// reads "New". An empty QKeySequence means that the action must have no shortcut.
void RenameWindowTest::menus_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("clear") << "clear" << "New" << QKeySequence("Ctrl+N");
    QTest::newRow("quit") << "quit" << "quit" << QKeySequence("Ctrl+Q");
    QTest::newRow("Allaaah") << "Allaaah" << "Select All (Files)" << QKeySequence("Ctrl+A");
    QTest::newRow("exe") << "exe" << "Select EXE -files" << QKeySequence();
    QTest::newRow("PSD") << "PSD" << "Select PSD -files" << QKeySequence();
    QTest::newRow("ALLINT") << "ALLINT" << "All Internet type files" << QKeySequence();
    QTest::newRow("help") << "help" << "Help" << QKeySequence("F1");
    QTest::newRow("sys") << "sys" << "System Info" << QKeySequence();
}

void RenameWindowTest::menus()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    auto w = makeWindow(m_tmp->path());
    QAction *a = w->findChild<QAction *>(action);
    QVERIFY(a);
    // The words as designed; their access keys are the keyboard test's.
    QCOMPARE(withoutAccessKeys(a->text()), caption);
    QCOMPARE(a->shortcut(), shortcut);
    // The captions carry access key markers, so the menu titles are stripped of them before they
    // are compared, just like the action's text.
    QCOMPARE(withoutAccessKeys(w->f->title()), QStringLiteral("File"));
    QCOMPARE(withoutAccessKeys(w->optionsMenu->title()), QStringLiteral("Options"));
    QCOMPARE(withoutAccessKeys(w->h->title()), QStringLiteral("Help"));
}

void RenameWindowTest::optionsMenuOrder()
{
    auto w = makeWindow(m_tmp->path());
    QStringList names;
    // Separators are listed with a "-" before their object name, so the expected list fixes where
    // the groups are divided as well as the order of the commands.
    for (QAction *a : w->optionsMenu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") + a->objectName() : a->objectName());
    // The file type commands first, as designed; our own items after them.
    QCOMPARE(names, (QStringList{"Allaaah", "-uu",        "exe",      "all_prg",     "-gg",        "DOC",
                                 "TXT",     "RTF",        "PDF",      "alltxt",      "-ff",        "JPG",
                                 "GIF",     "BMP",        "PSD",      "ALLPIC",      "-dd",        "htm",
                                 "ALLINT",  "-mnuSafety", "mnuOrder", "mnuTemplate", "mnuPreview", "mnuUndo"}));
    QStringList file, help;
    for (QAction *a : w->f->actions())
        file << a->objectName();
    for (QAction *a : w->h->actions())
        help << a->objectName();
    QCOMPARE(file, (QStringList{"clear", "gs", "quit"}));
    QCOMPARE(help, (QStringList{"help", "ar", "sys"}));
}

// Follows the three states through a whole round. In a new window RENAME is enabled while "Clear
// the list" and "New" are not; SELECT enables those two; clearing disables all three, so a cleared
// window is not in the same state as a new one.
void RenameWindowTest::commandStates()
{
    touch(m_tmp->filePath("a.txt"));
    auto w = makeWindow(m_tmp->path());
    QVERIFY(w->Command3->isEnabled());
    QVERIFY(!w->Command4->isEnabled());
    QVERIFY(!w->clear->isEnabled());

    w->File1->highlightAll();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(w->Command3->isEnabled());
    QVERIFY(w->Command4->isEnabled());
    QVERIFY(w->clear->isEnabled());

    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QVERIFY(!w->Command3->isEnabled());
    QVERIFY(!w->Command4->isEnabled());
    QVERIFY(!w->clear->isEnabled());
    QCOMPARE(w->List2->count(), 0);
    QCOMPARE(w->selection().size(), 0);
}

// Pressing SELECT again with the same highlight must add nothing, because a name already in the
// list is skipped.
void RenameWindowTest::selectTwiceAddsOnce()
{
    for (const char *n : {"b.txt", "A.txt", "c.doc"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    QCOMPARE(w->File1->names(), (QStringList{"A.txt", "b.txt", "c.doc"}));
    w->File1->highlightAll();
    w->Command1->click();
    w->Command1->click();
    QCOMPARE(listed(w->List2), (QStringList{"A.txt", "b.txt", "c.doc"}));
    QCOMPARE(w->selection().size(), 3);
    for (const SelectionEntry &e : w->selection().entries())
        QCOMPARE(e.Directory, m_tmp->path());
    // The file list keeps its highlighting; the pointer went back after each run.
    QCOMPARE(w->File1->highlightedRows(), (QList<int>{0, 1, 2}));
    // Each press sets the wait pointer once and restores it once, including the second press,
    // which finds nothing to add.
    QCOMPARE(m_fakes->pointer.waits, 2);
    QCOMPARE(m_fakes->pointer.restores, 2);
    QVERIFY(m_fakes->boxes.shown.isEmpty());
}

void RenameWindowTest::selectNothingEnablesClearOnly()
{
    touch(m_tmp->filePath("a.txt"));
    auto w = makeWindow(m_tmp->path());
    w->ClearSelection();  // RENAME disabled, so "unchanged" is visible
    // Nothing is highlighted in the file list. SELECT still enables "Clear the list" and "New",
    // but leaves RENAME as it was, which is disabled here by ClearSelection.
    w->Command1->click();
    QCOMPARE(w->List2->count(), 0);
    QVERIFY(!w->Command3->isEnabled());
    QVERIFY(w->Command4->isEnabled());
    QVERIFY(w->clear->isEnabled());
}

void RenameWindowTest::doubleClickSelects()
{
    for (const char *n : {"a.txt", "b.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    // The window has to be on screen before rowRect is used, so that the row has its real position
    // when the clicks are aimed at it.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QPoint at = w->File1->rowRect(1).center();
    // Row 1 is b.txt. The single click comes first, as it does when a user double-clicks, and
    // highlights the row; the double click then takes what is highlighted.
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->File1->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(listed(w->List2), QStringList{"b.txt"});
    QCOMPARE(w->selection().at(0).Directory, m_tmp->path());
}

// A name can be in the selection once, whatever directory it comes from. The entry that came first
// wins and keeps its directory; the later one is passed over without a message.
void RenameWindowTest::sameNameFromAnotherDirectoryIsSkipped()
{
    QDir root(m_tmp->path());
    QVERIFY(root.mkdir("one") && root.mkdir("two"));
    touch(root.filePath("one/a.txt"));
    touch(root.filePath("two/a.txt"));
    touch(root.filePath("two/z.txt"));
    auto w = makeWindow(root.filePath("one"));
    w->File1->highlightAll();
    w->SelectFiles();
    // Changing the directory replaces the file list but not the selection, so entries from several
    // directories can stand side by side.
    QVERIFY(w->Dir1->setPath(root.filePath("two")));
    QCOMPARE(w->File1->path(), root.filePath("two"));
    w->File1->highlightAll();
    w->SelectFiles();
    QCOMPARE(listed(w->List2), (QStringList{"a.txt", "z.txt"}));
    QCOMPARE(w->selection().at(0).Directory, root.filePath("one"));
    QCOMPARE(w->selection().at(1).Directory, root.filePath("two"));
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    // Case counts: "A.TXT" is another name.
    touch(root.filePath("two/A.TXT"));
    // The new file was created after the directory was read, so the list has to be read again
    // before the name can be highlighted.
    w->refreshFileBrowser();
    w->File1->highlightAll();
    w->SelectFiles();
    // New entries go to the end in the order they are taken and are not sorted in: a.txt and z.txt
    // are skipped as present, and A.TXT lands in third place.
    QCOMPARE(listed(w->List2), (QStringList{"a.txt", "z.txt", "A.TXT"}));
}

// Each entry is a file name together with its directory, and removing some must not shift one
// against the other.
void RenameWindowTest::unselectAdjacentKeepsDirectoriesPaired()
{
    QDir root(m_tmp->path());
    QVERIFY(root.mkdir("one") && root.mkdir("two"));
    for (const char *n : {"a", "b", "c"})
        touch(root.filePath(QStringLiteral("one/") + n));
    for (const char *n : {"d", "e"})
        touch(root.filePath(QStringLiteral("two/") + n));
    auto w = makeWindow(root.filePath("one"));
    w->File1->highlightAll();
    w->SelectFiles();
    w->Dir1->setPath(root.filePath("two"));
    w->File1->highlightAll();
    w->SelectFiles();
    QCOMPARE(listed(w->List2), (QStringList{"a", "b", "c", "d", "e"}));

    // The rows b, c and d lie next to each other and span both directories. Removing 1, 2 and 3 in
    // turn from a shrinking list would take b, then d, then nothing, and leave a, c, e. The right
    // result is a, e, with e moving from index 4 to 1 and keeping directory "two".
    highlightRows(w->List2, {1, 2, 3});
    w->Command2->click();
    QCOMPARE(listed(w->List2), (QStringList{"a", "e"}));
    QCOMPARE(w->selection().size(), 2);
    QCOMPARE(w->selection().at(0).FileName, QStringLiteral("a"));
    QCOMPARE(w->selection().at(0).Directory, root.filePath("one"));
    QCOMPARE(w->selection().at(1).FileName, QStringLiteral("e"));
    QCOMPARE(w->selection().at(1).Directory, root.filePath("two"));
    QVERIFY(w->Command3->isEnabled() && w->Command4->isEnabled() && w->clear->isEnabled());
    // A removed name can be selected again.
    QVERIFY(!w->AlreadySelected(QStringLiteral("b")));
    QVERIFY(w->AlreadySelected(QStringLiteral("e")));

    highlightRows(w->List2, {0, 1});
    // Taking out the last entries one way or the other ends in the same state as clearing: all
    // three commands disabled.
    w->UnselectEntries();
    QCOMPARE(w->List2->count(), 0);
    QVERIFY(!w->Command3->isEnabled() && !w->Command4->isEnabled() && !w->clear->isEnabled());
}

// UNSELECT on an empty selection must return before it touches anything. RENAME stays enabled as
// in a new window, whereas an UNSELECT that empties the list would disable it, and the wait
// pointer is never set.
void RenameWindowTest::unselectOnEmptySelectionChangesNothing()
{
    auto w = makeWindow(m_tmp->path());
    w->Command2->click();
    QVERIFY(w->Command3->isEnabled());
    QVERIFY(!w->Command4->isEnabled());
    QVERIFY(!w->clear->isEnabled());
    QCOMPARE(m_fakes->pointer.waits, 0);
}

void RenameWindowTest::clearViaMenuAndButton()
{
    touch(m_tmp->filePath("a"));
    auto w = makeWindow(m_tmp->path());
    w->File1->highlightAll();
    w->SelectFiles();
    // A disabled QAction ignores trigger(), so this check makes sure that the next step really
    // runs the command.
    QVERIFY(w->clear->isEnabled());
    w->clear->trigger();
    QCOMPARE(w->List2->count(), 0);
    QCOMPARE(w->selection().size(), 0);
    QVERIFY(!w->clear->isEnabled() && !w->Command3->isEnabled() && !w->Command4->isEnabled());
}

// A new name of exactly "*" turns off the index options and the start field; any other text turns
// them on again.
void RenameWindowTest::newNameStarDisablesIndexOptions()
{
    auto w = makeWindow(m_tmp->path());
    // An option other than the default is chosen first, to show that disabling the group does not
    // change which one is checked.
    w->Option5->click();
    QTest::keyClicks(w->Text3, "*");
    for (QWidget *c : {static_cast<QWidget *>(w->Option3), static_cast<QWidget *>(w->Option4),
                       static_cast<QWidget *>(w->Option5), static_cast<QWidget *>(w->Option6),
                       static_cast<QWidget *>(w->Text4)})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(w->Option5->isChecked());
    QTest::keyClicks(w->Text3, "x");  // "*x" is not the marker
    for (QWidget *c : {static_cast<QWidget *>(w->Option3), static_cast<QWidget *>(w->Option4),
                       static_cast<QWidget *>(w->Option5), static_cast<QWidget *>(w->Option6),
                       static_cast<QWidget *>(w->Text4)})
        QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(!w->Option6->isChecked());  // the start field is enabled all the same
    QVERIFY(m_fakes->boxes.shown.isEmpty());
}

// The rows marked as pasted reach the change handler once with the whole text, the others once for
// each key. That decides the outcome for a sign: "-5" as a whole is accepted, but typed it begins
// with "-", which is refused and replaced by "0000"; the 5 then finds the field full and is
// dropped.
void RenameWindowTest::startNumberField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");  // set at once instead of key by key
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("finalText");
    QTest::newRow("letter") << "a" << false << true << "0000";
    QTest::newRow("digits then letter") << "12x" << false << true << "0000";
    QTest::newRow("fraction") << "1.5" << false << true << "0000";
    QTest::newRow("digits") << "0048" << false << false << "0048";
    // The keys 5 and 6 are dropped by the field's length limit, not by the number check, so no
    // message box appears.
    QTest::newRow("too many characters cut") << "123456" << false << false << "1234";
    // Key by key the lone sign is checked first and refused.
    QTest::newRow("negative typed") << "-5" << false << true << "0000";
    QTest::newRow("negative pasted") << "-5" << true << false << "-5";
    QTest::newRow("blank before digits pasted") << " 7" << true << false << " 7";
    // This text would parse as a floating point number, so the row shows that the rule looks for
    // plain digits and not for anything that converts to a number.
    QTest::newRow("exponent pasted") << "4e4" << true << true << "0000";
}

void RenameWindowTest::startNumberField()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(bool, refused);
    QFETCH(QString, finalText);
    auto w = makeWindow(m_tmp->path());
    w->Option6->click();
    // Choosing Option6 enables the start field; in a new window it is disabled and would not take
    // the keys.
    QVERIFY(w->Text4->isEnabled());
    if (pasted)
        w->Text4->setText(typed);
    else
        QTest::keyClicks(w->Text4, typed);
    QCOMPARE(w->Text4->text(), finalText);
    if (refused) {
        // Looks at the first box and does not count them, because further keys after a refusal run
        // the check again.
        QVERIFY(!m_fakes->boxes.shown.isEmpty());
        const auto &box = m_fakes->boxes.shown.first();
        QCOMPARE(box.text, QStringLiteral("Only numbers in this field"));
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.title, applicationTitle());
    } else {
        QVERIFY(m_fakes->boxes.shown.isEmpty());
    }
    // Clearing the field is accepted.
    const int shown = m_fakes->boxes.shown.size();
    // An empty field has to pass without a box. Otherwise a user could not delete the old number
    // before typing a new one.
    w->Text4->clear();
    QCOMPARE(m_fakes->boxes.shown.size(), shown);
}

// Choosing "No" opens the extension field and "Yes" closes and empties it. After typing "png" and
// going through "Yes" and back to "No", the field is enabled but blank, so an old extension cannot
// come back unnoticed.
void RenameWindowTest::extensionOptions()
{
    auto w = makeWindow(m_tmp->path());
    w->Option2->click();
    QVERIFY(w->Text2->isEnabled());
    QVERIFY(w->Label2->isEnabled());
    QTest::keyClicks(w->Text2, "png");
    QCOMPARE(w->currentSettings().NewExtension, QStringLiteral("png"));
    QVERIFY(!w->currentSettings().KeepExtension);
    w->Option1->click();
    QVERIFY(w->Text2->text().isEmpty());
    QVERIFY(!w->Text2->isEnabled());
    QVERIFY(!w->Label2->isEnabled());
    w->Option2->click();
    QVERIFY(w->Text2->text().isEmpty());
    QVERIFY(w->Text2->isEnabled());
}

// Gives the option to start from, the arrow key, the option that key reaches, and the line edit
// that must then have the caret.
void RenameWindowTest::optionsChosenWithArrowKeysMoveTheCaret_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("field");
    QTest::newRow("01 then Down: Other Start Number") << "Option5" << int(Qt::Key_Down) << "Option6" << "Text4";
    QTest::newRow("Yes then Right: No") << "Option1" << int(Qt::Key_Right) << "Option2" << "Text2";
}

void RenameWindowTest::optionsChosenWithArrowKeysMoveTheCaret()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, chosen);
    QFETCH(QString, field);
    auto w = makeWindow(m_tmp->path());
    w->show();
    w->activateWindow();
    // Keyboard focus is given to widgets of the active window, so without this wait focusWidget()
    // could not be relied on.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *start = w->findChild<QRadioButton *>(from);
    start->setChecked(true);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QVERIFY(w->findChild<QRadioButton *>(chosen)->isChecked());
    auto *target = w->findChild<QLineEdit *>(field);
    QVERIFY(target->isEnabled());
    // QTRY_COMPARE keeps processing events until the comparison holds or times out, so the focus
    // may also be moved after the key event has returned.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // The same with the mouse.
    start->setChecked(true);
    start->setFocus();
    QTest::mouseClick(w->findChild<QRadioButton *>(chosen), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), target);
}

void RenameWindowTest::quitQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("stillOpen");
    // Four ways of quitting with two answers each give eight rows. Each way must ask the same
    // question.
    for (const char *how : {"escape", "escape from file list", "close box", "menu"}) {
        QTest::addRow("%s, Cancel", how) << how << MsgAnswer::Cancel << true;
        QTest::addRow("%s, OK", how) << how << MsgAnswer::Ok << false;
    }
}

void RenameWindowTest::quitQuestion()
{
    QFETCH(QString, how);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, stillOpen);
    touch(m_tmp->filePath("a"));
    auto w = makeWindow(m_tmp->path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->File1->highlightAll();
    w->SelectFiles();
    QTest::keyClicks(w->Text3, "Name");
    // The answer is queued before the window is asked to close, because the fake box replies at
    // once while that call is still running.
    m_fakes->boxes.answers = {answer};
    if (how == QLatin1String("escape"))
        QTest::keyClick(w->Text3, Qt::Key_Escape);  // from a field, it reaches the window
    else if (how == QLatin1String("escape from file list"))
        QTest::keyClick(w->File1, Qt::Key_Escape);
    else if (how == QLatin1String("close box"))
        w->close();
    else
        w->quit->trigger();
    // The count matters as much as the text: a route that ends in closing the window must not ask
    // a second time on the way.
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text, QStringLiteral("Quit Quillmark Now?"));
    QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("Quit?"));
    QCOMPARE(m_fakes->boxes.shown.first().buttons, MsgButtons::OkCancel);
    QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::Question);
    QCOMPARE(w->isVisible(), stillOpen);
    // Cancel changes nothing.
    QCOMPARE(w->selection().size(), 1);
    // These checks run for both answers. After OK the window is no longer visible, but the object
    // still exists, because w owns it.
    QCOMPARE(w->Text3->text(), QStringLiteral("Name"));
}

void RenameWindowTest::renameRealFiles()
{
    for (const char *n : {"beach.jpg", "Sun.Set.JPG", "README", "other.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    // The list is sorted without regard to case: README stands between other.txt and Sun.Set.JPG.
    // The row numbers used below depend on this order.
    QCOMPARE(w->File1->names(), (QStringList{"beach.jpg", "other.txt", "README", "Sun.Set.JPG"}));
    highlightRows(w->File1, {0, 2, 3});
    w->SelectFiles();
    QTest::keyClicks(w->Text3, "Holiday");
    // Two answers, since a run that goes through shows two boxes: the question before it and the
    // notice at the end.
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    QTest::mouseClick(w->Command3, Qt::LeftButton);

    // Numbers follow the order of the selection, and the part kept starts at the first dot:
    // beach.jpg becomes Holiday0001.jpg and Sun.Set.JPG becomes Holiday0003.Set.JPG. README has no
    // dot, so its whole name is kept as the extension. other.txt was not highlighted and stays as
    // it is.
    QCOMPARE(onDisk(m_tmp->path()),
             (QStringList{"Holiday0001.jpg", "Holiday0002.README", "Holiday0003.Set.JPG", "other.txt"}));
    QCOMPARE(m_fakes->boxes.shown.size(), 2);
    QCOMPARE(m_fakes->boxes.shown.at(0).text, QStringLiteral("Rename the selected file(s)?"));
    QCOMPARE(m_fakes->boxes.shown.at(1).text, QStringLiteral("Renaiming Complete"));
    // The browser shows the new names, the selection is empty, the settings stay.
    QCOMPARE(w->File1->names(),
             (QStringList{"Holiday0001.jpg", "Holiday0002.README", "Holiday0003.Set.JPG", "other.txt"}));
    QCOMPARE(w->List2->count(), 0);
    QVERIFY(!w->Command3->isEnabled());
    QCOMPARE(w->Text3->text(), QStringLiteral("Holiday"));

    // A second run onto a name that exists stops with 58; nothing is replaced.
    {
        // This file gets contents, unlike the empty ones made by touch, so the size check at the
        // end can tell whether it replaced Holiday0001.jpg.
        QFile f(m_tmp->filePath("new.jpg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("new");
    }
    w->refreshFileBrowser();
    highlightRows(w->File1, {int(w->File1->names().indexOf("new.jpg"))});
    w->SelectFiles();
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    m_fakes->boxes.shown.clear();
    // Numbering starts at 0001 again and the field still holds "Holiday", so new.jpg is to become
    // Holiday0001.jpg, which exists from the first run.
    w->RenameSelection();
    QCOMPARE(m_fakes->boxes.shown.size(), 2);
    QCOMPARE(m_fakes->boxes.shown.at(1).title, QStringLiteral("Error 58"));
    QCOMPARE(m_fakes->boxes.shown.at(1).icon, MsgIcon::Critical);
    QVERIFY(QFile::exists(m_tmp->filePath("new.jpg")));
    QCOMPARE(QFileInfo(m_tmp->filePath("Holiday0001.jpg")).size(), 0);
    // The selection is emptied after a run that stopped with an error too, not just after one that
    // completed.
    QCOMPARE(w->List2->count(), 0);
}

// A name holding a line feed or a backslash shows escaped, one row each, in
// the file list and the selection, and is renamed by its real name.
void RenameWindowTest::namesWithLineBreaksShowOnOneRow()
{
    // The first name holds one backslash on disk, written as two in the source. It is shown with
    // two, which makes four in the expected string. The second holds a real line feed and is shown
    // as a backslash followed by n.
    for (const char *n : {"back\\slash.txt", "new\nline.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    QCOMPARE(listed(w->File1), (QStringList{"back\\\\slash.txt", "new\\nline.txt"}));
    w->File1->highlightAll();
    w->SelectFiles();
    QCOMPARE(listed(w->List2), (QStringList{"back\\\\slash.txt", "new\\nline.txt"}));
    w->UnselectEntries();  // nothing highlighted there: the list is rebuilt as it was
    QCOMPARE(listed(w->List2), (QStringList{"back\\\\slash.txt", "new\\nline.txt"}));
    QTest::keyClicks(w->Text3, "Holiday");
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w->RenameSelection();
    QCOMPARE(onDisk(m_tmp->path()), (QStringList{"Holiday0001.txt", "Holiday0002.txt"}));
}

void RenameWindowTest::emptyNewNameKeepsSelection()
{
    touch(m_tmp->filePath("a"));
    auto w = makeWindow(m_tmp->path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->File1->highlightAll();
    w->SelectFiles();
    // No answer is queued: an empty new name is refused before the question is asked, so the only
    // box is the refusal.
    w->Command3->click();
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text, str(197));
    // This box has the name of the running program as its title, which here is the test's own
    // executable.
    QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("tst_window_frmMain"));
    QCOMPARE(w->List2->count(), 1);
    QVERIFY(QFile::exists(m_tmp->filePath("a")));
    // After the refusal the caret goes to the new-name field, so the user can type right away.
    QCOMPARE(QApplication::focusWidget(), w->Text3);
}

// Each row names the menu command, the pattern it puts in the pattern field and the files it
// should list out of the seven the test creates. Matching ignores case, so "*.DOC" finds
// report.doc and "*.exe;*.bat;*.com" finds tool.BAT.
void RenameWindowTest::filterCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"index.HTML", "notes.txt", "page.htm", "Photo.JPG", "report.doc", "setup.exe",
                          "tool.BAT"};
    QTest::newRow("Allaaah") << "Allaaah" << "*.*" << all;
    QTest::newRow("DOC lists report.doc") << "DOC" << "*.DOC" << QStringList{"report.doc"};
    QTest::newRow("exe") << "exe" << "*.EXE" << QStringList{"setup.exe"};
    QTest::newRow("all_prg") << "all_prg" << "*.exe;*.bat;*.com" << QStringList{"setup.exe", "tool.BAT"};
    QTest::newRow("alltxt") << "alltxt" << "*.doc;*.txt;*.rtf;*.pdf" << QStringList{"notes.txt", "report.doc"};
    QTest::newRow("JPG") << "JPG" << "*.JPG" << QStringList{"Photo.JPG"};
    QTest::newRow("htm") << "htm" << "*.htm;*.html" << QStringList{"index.HTML", "page.htm"};
    // A pattern without a match is still written to the field; it gives an empty list, no
    // highlight and no message.
    QTest::newRow("PSD matches nothing") << "PSD" << "*.PSD" << QStringList{};
    QTest::newRow("PDF matches nothing") << "PDF" << "*.PDF" << QStringList{};
}

void RenameWindowTest::filterCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, pattern);
    QFETCH(QStringList, shown);
    for (const char *n : {"report.doc", "notes.txt", "Photo.JPG", "page.htm", "index.HTML", "setup.exe",
                          "tool.BAT"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    w->Text1->setText(QStringLiteral("*.txt"));  // so that even "*.*" has to change the field
    w->findChild<QAction *>(action)->trigger();
    QCOMPARE(w->Text1->text(), pattern);
    QCOMPARE(listed(w->File1), shown);
    // The command also highlights what it lists, so the expected highlight is each row from 0 to
    // the size of the list.
    QList<int> everyRow;
    for (int i = 0; i < shown.size(); ++i)
        everyRow << i;
    QCOMPARE(w->File1->highlightedRows(), everyRow);
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    // SELECT takes them over like any other highlighted files.
    w->SelectFiles();
    QCOMPARE(listed(w->List2), shown);
    // The same command again reads the directory again and highlights all.
    touch(m_tmp->filePath("late.doc"));
    w->findChild<QAction *>(action)->trigger();
    // Compares the highlight with the current row count instead of a fixed list, because late.doc
    // matches some of the commands and not others.
    QCOMPARE(w->File1->highlightedRows().size(), w->File1->count());
}

void RenameWindowTest::typedPatternFilters()
{
    for (const char *n : {"a.doc", "b.TXT", "c.jpg"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    w->Text1->clear();
    // An empty pattern matches nothing; it does not stand for "all files".
    QCOMPARE(w->File1->count(), 0);
    QTest::keyClicks(w->Text1, "*.doc;*.txt");
    QCOMPARE(listed(w->File1), (QStringList{"a.doc", "b.TXT"}));
    w->Text1->clear();
    QTest::keyClicks(w->Text1, "*.xyz");
    QCOMPARE(w->File1->count(), 0);
}

// A line edit normally takes Ctrl+A itself, to mark its own text. In this window the menu's
// shortcuts must win even while a field has the focus.
void RenameWindowTest::menuKeysWinOverFields()
{
    for (const char *n : {"a.TXT", "b.doc", "c.jpg"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(m_tmp->path());
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The user narrows the list, then asks for every file with Ctrl+A while
    // the pattern field still has the focus.
    w->Text1->setFocus();
    w->Text1->clear();
    QTest::keyClicks(w->Text1, "*.TXT");
    QCOMPARE(listed(w->File1), QStringList{"a.TXT"});
    // Had the field kept the key, the pattern would still read "*.TXT" and one row would be
    // listed. Instead the command resets the pattern to "*.*" and highlights all three files.
    QTest::keyClick(w->Text1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->Text1->text(), QStringLiteral("*.*"));
    QCOMPARE(w->File1->highlightedRows(), (QList<int>{0, 1, 2}));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(listed(w->List2), (QStringList{"a.TXT", "b.doc", "c.jpg"}));
    // Ctrl+N ("New") and Ctrl+Q ("quit") reach the menu from the new-name field too.
    w->Text3->setFocus();
    QTest::keyClick(w->Text3, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w->List2->count(), 0);
    // Cancel keeps the window open, so the box itself is the proof that Ctrl+Q reached the menu.
    m_fakes->boxes.answers << MsgAnswer::Cancel;
    QTest::keyClick(w->Text3, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QVERIFY(w->isVisible());
}

void RenameWindowTest::hiddenFilesAndDirectoriesAreNotListed()
{
    touch(m_tmp->filePath(".secret"));
    touch(m_tmp->filePath("shown"));
    QVERIFY(QDir(m_tmp->path()).mkdir("sub"));
    QVERIFY(QDir(m_tmp->path()).mkdir(".cache"));
    auto w = makeWindow(m_tmp->path());
    QCOMPARE(listed(w->File1), QStringList{"shown"});
    // The current item of the tree is the open directory and its children are the subdirectories;
    // .cache must be missing among them just as .secret is missing from the file list.
    QTreeWidgetItem *current = w->Dir1->currentItem();
    QVERIFY(current);
    QStringList children;
    for (int i = 0; i < current->childCount(); ++i)
        children << current->child(i)->text(0);
    QCOMPARE(children, QStringList{"sub"});
    // A change of directory in the tree moves the file list.
    touch(m_tmp->filePath("sub/inner"));
    w->Dir1->setCurrentItem(current->child(0));
    QCOMPARE(w->Dir1->path(), m_tmp->filePath("sub"));
    QCOMPARE(listed(w->File1), QStringList{"inner"});
}

// Choosing a drive that cannot be read must put the drive list back and leave directory and files
// alone, without a message.
void RenameWindowTest::unreadableDriveFallsBack()
{
    const QString media = m_tmp->filePath("media");
    const QString empty = m_tmp->filePath("nomedium");
    QVERIFY(QDir().mkpath(media + "/photos"));
    QVERIFY(QDir().mkpath(empty));
    touch(media + "/photos/p.jpg");
    m_fakes->lister.driveList = {"/", empty, media};
    m_fakes->lister.unreadable = {empty};
    auto w = makeWindow(media + "/photos");
    // Both "/" and media contain the start directory. The drive shown is the one nearest to it,
    // media, at index 2.
    QCOMPARE(w->Drive1->currentText(), media);
    QCOMPARE(w->Drive1->count(), 3);

    w->Drive1->setFocus();
    // Up goes from index 2 to index 1, the unreadable drive. The window returns to media and also
    // stays in its subdirectory photos, not at the root of that drive.
    QTest::keyClick(w->Drive1, Qt::Key_Up);  // the user picks the drive without a medium
    QCOMPARE(w->Drive1->currentText(), media);
    QCOMPARE(w->Dir1->path(), media + "/photos");
    QCOMPARE(listed(w->File1), QStringList{"p.jpg"});
    QVERIFY(m_fakes->boxes.shown.isEmpty());

    // Home goes to index 0. A drive that can be read opens at its own root, and tree, drive list
    // and file list all follow.
    QTest::keyClick(w->Drive1, Qt::Key_Home);  // a readable drive
    QCOMPARE(w->Dir1->path(), QStringLiteral("/"));
    QCOMPARE(w->Drive1->currentText(), QStringLiteral("/"));
    QCOMPARE(w->File1->path(), QStringLiteral("/"));
}

// A drive that does not respond may stand in the drive list without holding up the window, as long
// as nobody chooses it.
void RenameWindowTest::stalledDriveIsNotReadUntilChosen()
{
    QVERIFY(QDir().mkpath(m_tmp->filePath("work")));
    touch(m_tmp->filePath("work/a.txt"));
    m_fakes->lister.driveList = {"/", "/mnt/stalled", m_tmp->path()};
    m_fakes->lister.stalled = {"/mnt/stalled"};
    QElapsedTimer timer;
    timer.start();
    auto w = makeWindow(m_tmp->filePath("work"));
    // Opening the window and changing directory never read the stalled drive.
    QVERIFY(QDir().mkpath(m_tmp->filePath("work/sub")));
    QVERIFY(w->Dir1->setPath(m_tmp->filePath("work/sub")));
    // The fake notes each read of a stalled drive, so an empty list shows directly that none took
    // place. The time limit below checks the same from the user's side.
    QCOMPARE(m_fakes->lister.stalledReads, QStringList());
    QVERIFY(timer.elapsed() < 2500);
    QCOMPARE(w->Drive1->count(), 3);
    QCOMPARE(listed(w->File1), QStringList());
}

void RenameWindowTest::driveNamesShowControlCharactersEscaped()
{
    const QString odd = m_tmp->filePath("two\nlines");
    QVERIFY(QDir().mkpath(odd));
    touch(odd + "/p.jpg");
    m_fakes->lister.driveList = {"/", odd};
    auto w = makeWindow(QStringLiteral("/"));
    // The list shows the escaped text, while drive() and the tree's path must give the real name
    // with its line feed. Using the shown text as a path would lead to a directory that does not
    // exist.
    QCOMPARE(w->Drive1->itemText(1), m_tmp->filePath("two\\nlines"));
    w->Drive1->setFocus();
    QTest::keyClick(w->Drive1, Qt::Key_End); // the user picks it by what it shows
    QCOMPARE(w->Dir1->path(), odd);
    QCOMPARE(w->Drive1->drive(), odd);
    QCOMPARE(w->Drive1->currentText(), m_tmp->filePath("two\\nlines"));
    QCOMPARE(listed(w->File1), QStringList{"p.jpg"});
}

// The directory is an ordinary one on disk; the fake lister reports it as unreadable. It still has
// its item in the tree, but choosing it must bring back the old path, the old current item and the
// old file list, without a message.
void RenameWindowTest::treeRefusesUnreadableDirectory()
{
    QVERIFY(QDir(m_tmp->path()).mkdir("locked"));
    touch(m_tmp->filePath("a"));
    m_fakes->lister.unreadable = {m_tmp->filePath("locked")};
    auto w = makeWindow(m_tmp->path());
    QTreeWidgetItem *here = w->Dir1->currentItem();
    QCOMPARE(here->childCount(), 1);
    w->Dir1->setCurrentItem(here->child(0));  // as a click on it does
    QCOMPARE(w->Dir1->path(), m_tmp->path());
    QCOMPARE(w->Dir1->currentItem(), here);
    QCOMPARE(listed(w->File1), QStringList{"a"});
    QVERIFY(m_fakes->boxes.shown.isEmpty());
}

// Fills the selection past its limit of 32767 entries, using listings held in memory so that no
// files have to be created.
void RenameWindowTest::selectionLimit()
{
    DirectoryEntries big;
    // Three names more than fit. The number is padded to five digits so that sorting by name gives
    // numeric order, and row n is the file with number n.
    for (int i = 0; i < SelectionList::kMaxEntries + 3; ++i)
        big.files << QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0'));
    m_fakes->lister.memory.insert("/big", big);
    // Starts from the real root listing and adds "big", so that the tree can find a way from "/"
    // down to the directory that exists in memory alone.
    DirectoryEntries root = *PosixDirectoryLister().list("/");
    root.directories << "big";
    m_fakes->lister.memory.insert("/", root);
    auto w = makeWindow("/big");
    QCOMPARE(w->File1->count(), SelectionList::kMaxEntries + 3);
    // Two rows are taken first, so the second SELECT meets both duplicates and the limit. Of 32770
    // highlighted names 2 are already there, 32765 fit and 3 are left over.
    highlightRows(w->File1, {0, 1});
    w->SelectFiles();
    w->File1->highlightAll();
    w->SelectFiles();
    QCOMPARE(w->selection().size(), SelectionList::kMaxEntries);
    QCOMPARE(w->List2->count(), SelectionList::kMaxEntries);
    QCOMPARE(w->selection().at(0).FileName, QStringLiteral("f00000"));
    QCOMPARE(w->selection().at(1).FileName, QStringLiteral("f00001"));
    // The last index holding f32766 shows that the skipped duplicates used up no places and that
    // names were taken in list order.
    QCOMPARE(w->selection().at(SelectionList::kMaxEntries - 1).FileName, QStringLiteral("f32766"));
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QVERIFY(m_fakes->boxes.shown.first().text.contains(QStringLiteral("32767")));
    QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::Information);
    QCOMPARE(m_fakes->boxes.shown.first().buttons, MsgButtons::Ok);
    QCOMPARE(m_fakes->boxes.shown.first().title, applicationTitle());
    // Running into the limit must not leave the wait pointer on.
    QCOMPARE(m_fakes->pointer.waits, m_fakes->pointer.restores);

    // Room for one after UNSELECT: of the three left over, the first fits.
    highlightRows(w->List2, {5});
    // Removing f00005 leaves 32766 entries, and those after it move up by one.
    w->UnselectEntries();
    QCOMPARE(w->selection().size(), SelectionList::kMaxEntries - 1);
    highlightRows(w->File1, {SelectionList::kMaxEntries, SelectionList::kMaxEntries + 1,
                             SelectionList::kMaxEntries + 2});
    w->SelectFiles();
    QCOMPARE(w->selection().size(), SelectionList::kMaxEntries);
    // f32767 takes the last place, at index 32766; f00005 is not highlighted and does not return.
    // The other two names do not fit, which brings up the second box.
    QCOMPARE(w->selection().at(SelectionList::kMaxEntries - 1).FileName, QStringLiteral("f32767"));
    QCOMPARE(w->List2->item(SelectionList::kMaxEntries - 1)->text(), QStringLiteral("f32767"));
    QCOMPARE(m_fakes->boxes.shown.size(), 2);
}

// The control column holds object names; "background" stands for the bare area between the
// controls. Texts given through str() are looked up by number, the others are spelled out.
void RenameWindowTest::statusTexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Command1") << "Command1" << str(224);
    QTest::newRow("Command2") << "Command2" << str(230);
    QTest::newRow("Command3") << "Command3"
                              << "Click here to rename your selected files. Don't forget to write a new filename. ";
    QTest::newRow("Command4") << "Command4" << "Opens a path to cyberspace and lets you in(?) or as it says";
    QTest::newRow("List2") << "List2" << "Files to Rename goes here";
    QTest::newRow("Option1") << "Option1" << str(235);
    QTest::newRow("Option2") << "Option2" << str(236);
    QTest::newRow("Option3") << "Option3" << str(231);
    QTest::newRow("Option4") << "Option4" << str(232);
    QTest::newRow("Option5") << "Option5" << str(233);
    QTest::newRow("Option6") << "Option6" << str(234);
    QTest::newRow("Text2") << "Text2" << "New extension goes here, usually 3 characters sometimes 4 or 5";
    QTest::newRow("Text3") << "Text3" << str(237);
    QTest::newRow("Text4") << "Text4" << "Your own start number. Example: 0048, 0334 or any other 4 digit number";
    QTest::newRow("background") << "background" << "Quillmark 3";
}

void RenameWindowTest::statusTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, expected);
    auto w = makeWindow(m_tmp->path());
    QWidget *c = w->findChild<QWidget *>(control);
    QVERIFY(c);
    // The enter event is made by hand and sent straight to the control, so the window does not
    // have to be shown and the pointer's place has no effect.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(c, &enter);
    QCOMPARE(w->statusPanel->text(), expected);
    // Controls not in the table write nothing: the text stays.
    QCoreApplication::sendEvent(w->Text1, &enter);
    QCOMPARE(w->statusPanel->text(), expected);
}

// A real move over a control that takes no moves reaches the background,
// which must show the control's text, not its own.
void RenameWindowTest::statusTextsUnderRealMoves()
{
    QFETCH(QString, control);
    QFETCH(QString, expected);
    auto w = makeWindow(m_tmp->path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QWidget *c = w->findChild<QWidget *>(control);
    QVERIFY(c);
    // Real moves need a control that is on screen, and some are hidden in the layout used here;
    // those rows are skipped rather than failed.
    if (!c->isVisible())
        QSKIP("not shown in this layout");
    QWidget *background = w->findChild<QWidget *>(QStringLiteral("background"));
    // From a bare spot of the background onto the control, in small steps.
    QPoint from = background->mapFromGlobal(c->mapToGlobal(QPoint(-4, c->height() / 2)));
    // The first choice is a spot 4 pixels left of the control at half its height. If another
    // widget lies there, the path starts 4 pixels above the control instead.
    if (background->childAt(from))
        from = background->mapFromGlobal(c->mapToGlobal(QPoint(c->width() / 2, -4)));
    QTest::mouseMove(background, from);
    const QPoint to = background->mapFromGlobal(c->mapToGlobal(c->rect().center()));
    // Covers the way to the centre in quarters, all sent to the background, so that the
    // background's own handler runs near and over the control.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(background, from + (to - from) * i / 4);
    // One pixel right of the centre, so the position differs from the last step of the loop and
    // counts as a move.
    QTest::mouseMove(c, c->rect().center() + QPoint(1, 0));
    QCOMPARE(w->statusPanel->text(), expected);
}

// Entering Image1 swaps it for Image2, and a move over the background swaps them back and writes
// the background's own text. The window is never shown, so the checks use isHidden().
void RenameWindowTest::bannerSwap()
{
    auto w = makeWindow(m_tmp->path());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w->Image1, &enter);
    QVERIFY(w->Image1->isHidden());
    QVERIFY(!w->Image2->isHidden());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->findChild<QWidget *>("background"), &move);
    QVERIFY(!w->Image1->isHidden());
    QVERIFY(w->Image2->isHidden());
    QCOMPARE(w->statusPanel->text(), QStringLiteral("Quillmark 3"));
}

void RenameWindowTest::bannerStaysLitWhilePointerMovesOverIt()
{
    auto w = makeWindow(m_tmp->path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A marker text: if one of the moves below were handled by the background, it would overwrite
    // this with its own text.
    w->statusPanel->setText(QStringLiteral("hint"));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w->Image1, &enter);
    QVERIFY(w->Image2->isVisible());
    // Every move over the lit banner goes to it, not to the background.
    for (int x = 2; x < 6; ++x) {
        // Qt hands a mouse event that a widget ignores on to its parent. The banner therefore has
        // to accept its moves, or it would go out while the pointer is still on it.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 2), w->Image2->mapToGlobal(QPointF(x, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->Image2, &move);
        QVERIFY(w->Image2->isVisible());
        QVERIFY(w->Image1->isHidden());
    }
    QCOMPARE(w->statusPanel->text(), QStringLiteral("hint"));
}

void RenameWindowTest::backgroundClickDropsHighlight()
{
    touch(m_tmp->filePath("a"));
    touch(m_tmp->filePath("b"));
    auto w = makeWindow(m_tmp->path());
    w->File1->highlightAll();
    // A click on a bare spot near the corner of the background drops the highlight in the file
    // list; the rows themselves stay.
    QTest::mouseClick(w->findChild<QWidget *>("background"), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(w->File1->highlightedRows().isEmpty());
    QCOMPARE(m_fakes->pointer.saves, 1);
    // A click on the file list itself keeps the list (same directory).
    w->File1->highlightAll();
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      w->File1->rowRect(0).center());
    QCOMPARE(w->File1->count(), 2);
    // Ctrl+click toggles row 0 off and leaves row 1 highlighted. If the click were also treated as
    // one on the background, nothing would be highlighted.
    QCOMPARE(w->File1->highlightedRows(), QList<int>{1});
}

// The fake records the path and the owner window instead of opening anything, so the test can
// check that help opens once, with this window as owner.
void RenameWindowTest::helpOpensContents()
{
    auto w = makeWindow(m_tmp->path());
    w->help->trigger();
    QCOMPARE(m_fakes->help.paths, QStringList{helpFilePath()});
    QCOMPARE(m_fakes->help.owners, QList<QWidget *>{w.get()});
}

void RenameWindowTest::systemInfoOpensModally()
{
    // Declared before the window so that it outlives it: the window is given a pointer to it. The
    // window is built directly here, because makeWindow passes the services without this entry.
    PosixSystemApi systemApi;
    frmMain w(m_fakes->services({.systemApi = &systemApi}));
    w.Dir1->setPath(m_tmp->path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString seen;
    bool modal = false;
    QWidget *parent = nullptr;
    // trigger() below does not return until the dialog is closed, so the check has to be queued
    // first; it then runs inside the dialog's event loop. Capturing the locals by reference is
    // sound because they stay in scope until trigger() returns.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Without a dialog the variables keep their starting values, and the comparisons below
        // fail instead of a null pointer being used.
        if (dialog) {
            seen = QString::fromLatin1(dialog->metaObject()->className());
            modal = dialog->isModal();
            parent = dialog->parentWidget();
            dialog->close();
        }
    });
    w.sys->trigger();  // returns when the window is closed
    QCOMPARE(seen, QStringLiteral("qm::frmSystemInfo"));
    QVERIFY(modal);
    QCOMPARE(parent, &w);
    // The closed dialog must not stay behind as a child of the window, or each opening would add
    // another.
    QVERIFY(w.findChildren<frmSystemInfo *>().isEmpty());
}

// Creates a QApplication, which widgets need, and runs the slots of the class. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(RenameWindowTest)
#include "tst_window_frmMain.moc"
