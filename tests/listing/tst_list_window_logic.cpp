// The list window's rules below its widgets, over fakes of its ports: the
// command states at load and after edits, the listing builder and Clear
// List, the Edit commands, the key and mouse rules, the font dialog, the
// picture-mode guard and the file type commands.

#include "common/list_window_logic_harness.h"

#include <QTest>

using namespace qm;
using namespace qm::test;
using C = ListControl;

namespace {

// A thin layer over the shared harness: on() reads a control's state from the window fake, and
// select() drives the file list fake. Nearly every test builds its own instance, so no document
// text, history or control state carries over from one test, or one data row, to the next.
struct Harness : ListWindowLogicHarness<>
{
    bool on(C c) const { return window.isEnabled(c); }
    // Replaces the selection instead of adding to it: each row is set on or off by whether its
    // name is in the list. A name that matches no row is passed over silently, so a misspelt one
    // shows up only in the checks that follow.
    void select(const QStringList &names)
    {
        for (int i = 0; i < files.count(); ++i)
            files.setSelected(i, names.contains(files.name(i)));
    }
};

using Controls = QList<ListControl>;

} // namespace

Q_DECLARE_METATYPE(ListControl)

class TestListWindowLogic : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration. A slot whose name ends in _data is not
    // a test: it fills the rows for the slot of the same name without the suffix, which then runs
    // once per row. The pairs are tied by name alone, so both must be renamed together.
    void controlTable();
    void stateAtLoad();
    void checker2_data();
    void checker2();
    void addToListLines_data();
    void addToListLines();
    void addToListIsOneUndoableChange();
    void addToListWithNothingSelectedOverAPassage();
    void twoAdditionsInARow();
    void addToListStates();
    void addToListSetsEachControlOnce();
    void statesComputedOncePerCommand_data();
    void statesComputedOncePerCommand();
    void clearListThenUndo();
    void pasteOverASelectionRecordsTwoSnapshots();
    void copyCutAndDelete();
    void keyRule_data();
    void keyRule();
    void mouseUp();
    void fontDialog_data();
    void fontDialog();
    void fontDialogKeepsWhatIsNotPreset();
    void fontDialogWithoutColourKeepsEachRunsColour();
    void pictureModeGuard_data();
    void pictureModeGuard();
    void filterTable();
    void filterCommands_data();
    void filterCommands();
    void changeSearchAfterExe();
    void loadedFileIsNoStep();
};

void TestListWindowLogic::controlTable()
{
    QCOMPARE(listControlName(C::Command5), QStringLiteral("Command5"));
    QCOMPARE(listControlName(C::mnuSelectAll), QStringLiteral("mnuSelectAll"));
    // Positions count from 1, which leaves 0 free to mean that the control is not on the toolbar,
    // as for ccll. toolbarButton() goes the other way, from position to control.
    QCOMPARE(toolbarPosition(C::ToolbarButton6), 6);
    QCOMPARE(toolbarPosition(C::ccll), 0);
    QCOMPARE(toolbarButton(2), C::ToolbarButton2);
    // As the window is described: only these four start disabled, and our
    // own Print Preview with Print.
    Controls off;
    // Collects in the order of the enum, and the comparison below is sensitive to order. The
    // expected list must therefore follow the enum too, and moving an enumerator can break this
    // check though no state has changed.
    for (int i = 0; i < kListControlCount; ++i)
        if (!enabledAtCreation(ListControl(i)))
            off << ListControl(i);
    QCOMPARE(off, (Controls{C::savess, C::newss, C::printerss, C::mnuPrintPreview, C::ccll}));
}

void TestListWindowLogic::stateAtLoad()
{
    Harness h;
    // The history is never empty: it starts with one snapshot of the empty document, the state
    // that the first undo returns to. Later counts include it, so a count of 1 means that there is
    // nothing to undo.
    QCOMPARE(h.logic.UndoList().count(), 1);
    QCOMPARE(h.logic.UndoList().at(0), (UndoElement{0, 0, QString()}));
    QCOMPARE(h.logic.RedoList().count(), 0);
    QVERIFY(h.logic.RecordUndo());
    // The failure message joins the name and the toolbar position, so that a failing toolbar
    // button can be told from its neighbours.
    for (C c : {C::cmdUndo,  C::cmdRedo,   C::mnuUndo,         C::mnuRedo,        C::ToolbarButton5, C::ToolbarButton6,
                C::Command5, C::Command2,  C::Command3,        C::ToolbarButton2, C::ToolbarButton3, C::ToolbarButton4,
                C::savess,   C::printerss, C::mnuPrintPreview, C::newss,          C::fontss,         C::ccll,
                C::mnuCut,   C::mnuCopy,   C::mnuDelete,       C::mnuPaste,       C::mnuSelectAll,   C::Command1})
        QVERIFY2(!h.on(c), qPrintable(listControlName(c) + QString::number(toolbarPosition(c))));
    // The other side of the state at load: opening and these toolbar buttons need neither text nor
    // files to be on.
    for (C c : {C::openss, C::ToolbarButton1, C::ToolbarButton7, C::ToolbarButton8, C::ToolbarButton9})
        QVERIFY(h.on(c));
}

// The undo and redo columns are states put on the two command buttons by hand, not results of
// edits. The rows combine them freely with text and files to show that the three groups of
// controls do not depend on each other.
void TestListWindowLogic::checker2_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("redo");
    QTest::newRow("empty, no files") << "" << 0 << false << false;
    QTest::newRow("text, files") << "a" << 2 << true << false;
    QTest::newRow("empty, undo and redo") << "" << 1 << true << true;
    QTest::newRow("text only redo") << "x\r\ny" << 0 << false << true;
}

void TestListWindowLogic::checker2()
{
    QFETCH(QString, text);
    QFETCH(int, files);
    QFETCH(bool, undo);
    QFETCH(bool, redo);
    Harness h;
    h.doc.giveHints = false;
    h.doc.load(text);
    QStringList names;
    for (int i = 0; i < files; ++i)
        names << QStringLiteral("f%1.txt").arg(i);
    h.files.setFiles(names);
    // These have to be set before checker2() runs, since it copies cmdUndo to ToolbarButton5 and
    // cmdRedo to ToolbarButton6. The expected values are what was put here, whatever the history
    // holds.
    h.window.setEnabled(C::cmdUndo, undo);
    h.window.setEnabled(C::cmdRedo, redo);
    h.logic.checker2();
    QCOMPARE(h.on(C::ToolbarButton5), undo);
    QCOMPARE(h.on(C::ToolbarButton6), redo);
    // All of these follow one question, whether the document has any text. Undo, redo and the
    // files have no say in them.
    for (C c :
         {C::ToolbarButton2, C::ToolbarButton3, C::ToolbarButton4, C::savess, C::printerss, C::mnuPrintPreview,
          C::newss, C::Command5, C::Command2, C::Command3, C::mnuCut, C::mnuCopy, C::mnuDelete, C::ccll, C::fontss})
        QCOMPARE(h.on(c), !text.isEmpty());
    // Having files in the list is enough for Command1; this test selects none of them.
    QCOMPARE(h.on(C::Command1), files > 0);
}

// In the block column a bar stands for CR LF, so "a.txt|c.txt|" is two full lines. The bar at the
// end matters: the last name gets its line break too, which is what lets a second addition start
// on a line of its own.
void TestListWindowLogic::addToListLines_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("includePath");
    QTest::addColumn<QString>("block");
    QTest::newRow("names alone") << "/docs" << false << "a.txt|c.txt|";
    QTest::newRow("with the directory") << "/docs" << true << "/docs/a.txt|/docs/c.txt|";
    // Joining with a separator regardless would give "//a.txt" here, and "/docs//a.txt" in the
    // next row. The separator is added only where the directory does not end in one.
    QTest::newRow("at the root: one separator") << "/" << true << "/a.txt|/c.txt|";
    QTest::newRow("directory ending in a separator") << "/docs/" << true << "/docs/a.txt|/docs/c.txt|";
}

void TestListWindowLogic::addToListLines()
{
    QFETCH(QString, directory);
    QFETCH(bool, includePath);
    QFETCH(QString, block);
    Harness h;
    h.files.dir = directory;
    h.files.setFiles({"a.txt", "b.txt", "c.txt"});
    // b.txt is left out from the middle, so the expected block shows both that only selected rows
    // are taken and that they keep the order of the list.
    h.select({"a.txt", "c.txt"});
    h.window.path = includePath;
    h.logic.addToList();
    QCOMPARE(QString(h.doc.text()).replace("\r\n", "|"), block);
    QCOMPARE(h.doc.selStart(), h.doc.textLength()); // caret after the block
    // The scratch text has to be empty again once the command is over, and the log below has to
    // show the wait pointer set once and put back once.
    QCOMPARE(h.scratch.text(), QString());
    QCOMPARE(h.pointer.log, (QStringList{"wait", "restore"}));
    QCOMPARE(h.window.focusLog.last(), QStringLiteral("document"));
    // Names alone: the rows are asked for with no facts, so none is read.
    QCOMPARE(h.files.factsAsked, QList<FileFactSet>{FileFactSet()});
}

void TestListWindowLogic::addToListIsOneUndoableChange()
{
    Harness h;
    // A name that is not valid UTF-8 on disk reaches the document as the
    // codec shows it.
    const QString odd = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".txt");
    // U+DCE9 is a low surrogate without its partner, so this string is not well-formed UTF-16. It
    // has to pass through the document, the snapshot, undo and redo unchanged; a conversion
    // through UTF-8 on the way could replace it.
    h.files.setFiles({"a.txt", odd});
    h.logic.selectAllFiles();
    const int changes = h.doc.changeCount;
    h.logic.addToList();
    // Two names go in as one change of the document. One change gives one snapshot, hence the
    // count of 2 below: the one from load and this one. Inserting line by line would make the user
    // undo a single command in several steps.
    QCOMPARE(h.doc.changeCount, changes + 1);
    QCOMPARE(h.doc.text(), "a.txt\r\n" + odd + "\r\n");
    QCOMPARE(h.logic.UndoList().count(), 2);
    QVERIFY(h.on(C::cmdUndo));
    h.logic.undo();
    QCOMPARE(h.doc.text(), QString());
    h.logic.redo();
    QCOMPARE(h.doc.text(), "a.txt\r\n" + odd + "\r\n");
}

void TestListWindowLogic::addToListWithNothingSelectedOverAPassage()
{
    Harness h;
    h.doc.setSelText("keep this away");
    h.files.setFiles({"a.txt"});
    h.window.setEnabled(C::Command5, false);
    // Characters 5 to 9 of "keep this away" are "this " with its space. With no file selected the
    // block is empty, and it still replaces the passage, so the command acts as a deletion. That
    // deletion is recorded like any other change, and undo brings the passage back.
    h.doc.setSelStart(5);
    h.doc.setSelLength(5);
    h.logic.addToList();
    QCOMPARE(h.doc.text(), QStringLiteral("keep away"));
    QCOMPARE(h.logic.UndoList().newest().Text, QStringLiteral("keep away"));
    h.logic.undo();
    QCOMPARE(h.doc.text(), QStringLiteral("keep this away"));
}

void TestListWindowLogic::twoAdditionsInARow()
{
    Harness h;
    h.files.setFiles({"a.txt", "b.txt"});
    h.select({"a.txt"});
    h.logic.addToList();
    // select() drops a.txt here, so the second call adds b.txt alone. It lands after the first
    // block because addToList() leaves the caret there.
    h.select({"b.txt"});
    h.logic.addToList();
    QCOMPARE(h.doc.text(), QStringLiteral("a.txt\r\nb.txt\r\n"));
    // With the caret inside, the block lands there.
    h.doc.setSelStart(0);
    h.select({"a.txt", "b.txt"});
    h.logic.addToList();
    QCOMPARE(h.doc.text(), QStringLiteral("a.txt\r\nb.txt\r\na.txt\r\nb.txt\r\n"));
    // Each name with its CR LF takes 7 characters, so the caret after a block of two is at 14,
    // between the new lines and the old ones.
    QCOMPARE(h.doc.selStart(), 14);
    // The snapshot from load and one for each of the three additions.
    QCOMPARE(h.logic.UndoList().count(), 4);
}

void TestListWindowLogic::addToListStates()
{
    Harness h;
    h.files.setFiles({"a.txt"});
    // Put on by hand, so that finding it off further down can only be the work of addToList().
    h.window.setEnabled(C::openss, true);
    h.logic.addToList(); // nothing selected
    // Step 1 happens anyway; the change handling then runs only if the
    // document changed, and here it did not.
    for (C c : {C::savess, C::printerss, C::mnuPrintPreview, C::mnuUndo, C::newss, C::ToolbarButton2, C::ToolbarButton3,
                C::ToolbarButton4, C::ToolbarButton5})
        QVERIFY(h.on(c));
    // Command5, Command3 and Command2 depend on the document having text, and it is still empty,
    // so the first step leaves them off although it has already switched savess and the printing
    // controls on.
    for (C c : {C::mnuRedo, C::openss, C::ToolbarButton6, C::Command5, C::Command3, C::Command2})
        QVERIFY(!h.on(c));
    // Now there is a name to insert, the document does change, and the change handling switches on
    // the controls that the first call left off.
    h.logic.selectAllFiles();
    h.logic.addToList();
    for (C c : {C::Command5, C::Command3, C::Command2, C::fontss, C::cmdUndo})
        QVERIFY(h.on(c));
}

void TestListWindowLogic::addToListSetsEachControlOnce()
{
    Harness h;
    h.files.setFiles({"a.txt", "b.txt", "c.txt"});
    h.logic.selectAllFiles();
    // Reset only after the selection has been made, so that what selectAllFiles() does to the
    // controls is not counted against addToList().
    h.window.resetCounts();
    const int runs = h.logic.checker2Runs();
    h.logic.addToList();
    QCOMPARE(h.doc.text(), QStringLiteral("a.txt\r\nb.txt\r\nc.txt\r\n"));
    // One value handed over, read at most at the start and before it goes.
    QCOMPARE(h.window.applications, 1);
    QVERIFY2(h.window.stateReads <= 2, qPrintable(QString::number(h.window.stateReads)));
    QCOMPARE(h.logic.checker2Runs() - runs, 1);
    // Every control that differs from the state at load changed once; the
    // rest not at all.
    const Controls unchanged{C::cmdRedo, C::mnuRedo, C::mnuPaste, C::ToolbarButton1, C::ToolbarButton6,
                             C::ToolbarButton7, C::ToolbarButton8, C::ToolbarButton9};
    // Exact counts are compared, not just final states: a control that went off and on again would
    // end up right but show 2 here, and the user would see it flicker.
    for (int i = 0; i < kListControlCount; ++i) {
        const C c = ListControl(i);
        QVERIFY2(h.window.changes[std::size_t(i)] == (unchanged.contains(c) ? 0 : 1),
                 qPrintable(listControlName(c) + QString::number(toolbarPosition(c)) + QLatin1Char(' ')
                            + QString::number(h.window.changes[std::size_t(i)])));
    }
    // Both controls are in the group that changed exactly once, so these final values also give
    // the direction: openss went from on to off, Command1 from off to on.
    QVERIFY(!h.on(C::openss));
    QVERIFY(h.on(C::Command1));
}

// However many changes of the document a command makes, its states are
// computed once and handed to the window once.
void TestListWindowLogic::statesComputedOncePerCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text"); // the document after it
    // The selection made in the test covers the second line, so "b.txt" gives way to "there". This
    // is the row where one command changes the document twice, first removing the selection and
    // then inserting.
    QTest::newRow("paste over a selection") << "paste" << "a.txt\r\nthere\r\nc.txt\r\n";
    QTest::newRow("clear list") << "clear" << "";
    QTest::newRow("undo") << "undo" << "";
    QTest::newRow("redo") << "redo" << "a.txt\r\nb.txt\r\nc.txt\r\n";
    QTest::newRow("directory change") << "directory" << "a.txt\r\nb.txt\r\nc.txt\r\n";
}

void TestListWindowLogic::statesComputedOncePerCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    Harness h;
    h.files.setFiles({"a.txt", "b.txt", "c.txt"});
    h.logic.selectAllFiles();
    h.logic.addToList();
    // Undo the addition first, or there would be nothing to redo. In this row the document is
    // therefore empty when the command starts.
    if (command == QLatin1String("redo"))
        h.logic.undo();
    h.clipboard.content = "there\r\n";
    // "a.txt" and its CR LF fill positions 0 to 6, so 7 characters from 7 are exactly "b.txt" and
    // its line break.
    h.doc.setSelStart(7);
    h.doc.setSelLength(7);
    // Everything above is preparation and changes controls as well; the counts must start right
    // before the command under test.
    h.window.resetCounts();
    const int runs = h.logic.checker2Runs();
    if (command == QLatin1String("paste"))
        h.logic.paste();
    else if (command == QLatin1String("clear"))
        h.logic.clearList();
    else if (command == QLatin1String("undo"))
        h.logic.undo();
    else if (command == QLatin1String("redo"))
        h.logic.redo();
    else
        h.logic.directoryChanged();
    QCOMPARE(h.doc.text(), text);
    QCOMPARE(h.logic.checker2Runs() - runs, 1);
    QCOMPARE(h.window.applications, 1);
    // At most one change and not exactly one, because which controls a command has to touch
    // differs from row to row.
    for (int i = 0; i < kListControlCount; ++i)
        QVERIFY2(h.window.changes[std::size_t(i)] <= 1, qPrintable(listControlName(ListControl(i))));
    // The states are those of the document the command left, and checker2
    // copied the undo buttons as this same pass computed them.
    QCOMPARE(h.on(C::Command3), !text.isEmpty());
    // More than one snapshot means a step to undo. In the undo row only the one from load is left
    // and the button is off; in the other rows it is on, after clearing the list as well, since
    // that is itself a step.
    QCOMPARE(h.on(C::ToolbarButton5), h.logic.UndoList().count() > 1);
    QCOMPARE(h.on(C::ToolbarButton5), h.on(C::cmdUndo));
    QCOMPARE(h.on(C::ToolbarButton6), h.on(C::cmdRedo));
    // Redo is available only right after an undo. In the redo row the one step has just been used
    // up, and the remaining commands leave nothing to redo.
    QCOMPARE(h.on(C::cmdRedo), command == QLatin1String("undo"));
}

void TestListWindowLogic::clearListThenUndo()
{
    Harness h;
    h.files.setFiles({"a.txt", "b.txt"});
    h.logic.selectAllFiles();
    h.logic.addToList();
    // Off before the command, so that finding it on afterwards shows clearList() switching it
    // back.
    h.window.setEnabled(C::openss, false);
    h.logic.clearList();
    QCOMPARE(h.doc.text(), QString());
    QVERIFY(h.on(C::openss));
    QVERIFY(!h.on(C::Command3));
    h.logic.undo();
    QCOMPARE(h.doc.text(), QStringLiteral("a.txt\r\nb.txt\r\n"));
    QCOMPARE(h.doc.selLength(), h.doc.textLength()); // restored text selected
    // On an empty document it changes nothing.
    h.logic.clearList();
    // Counted after the first of the two calls, which still had the restored text to clear and
    // recorded that. The second finds an empty document and must add no snapshot, or undo would
    // gain a step that does nothing.
    const int snapshots = h.logic.UndoList().count();
    h.logic.clearList();
    QCOMPARE(h.logic.UndoList().count(), snapshots);
}

void TestListWindowLogic::pasteOverASelectionRecordsTwoSnapshots()
{
    Harness h;
    h.doc.setSelText("hello world");
    h.clipboard.content = "there\r\n";
    // Five characters from 6 are "world".
    h.doc.setSelStart(6);
    h.doc.setSelLength(5);
    h.logic.paste();
    QCOMPARE(h.doc.text(), QStringLiteral("hello there\r\n"));
    // The four are the one at load, "hello world", "hello " with the selection removed, and "hello
    // there" with its line break. A paste over a selection is thus two steps, and the two undos
    // below walk back through the state in between.
    QCOMPARE(h.logic.UndoList().count(), 4);
    h.logic.undo();
    QCOMPARE(h.doc.text(), QStringLiteral("hello "));
    h.logic.undo();
    QCOMPARE(h.doc.text(), QStringLiteral("hello world"));
    QVERIFY(h.on(C::mnuPaste));
    // Emptying the clipboard is followed by a move of the caret before the item is looked at
    // again; the state of mnuPaste is tied to the clipboard having text, not to the document.
    h.clipboard.content.clear();
    h.doc.setSelStart(1);
    QVERIFY(!h.on(C::mnuPaste));
}

void TestListWindowLogic::copyCutAndDelete()
{
    Harness h;
    h.doc.setSelText("one two");
    h.clipboard.content = "old";
    h.logic.copy(); // nothing selected: the clipboard keeps its text
    QCOMPARE(h.clipboard.content, QStringLiteral("old"));
    h.logic.deleteSelection(); // nothing selected: nothing happens
    QCOMPARE(h.doc.text(), QStringLiteral("one two"));
    h.doc.setSelStart(0);
    h.doc.setSelLength(3);
    h.logic.copy();
    QCOMPARE(h.clipboard.content, QStringLiteral("one"));
    // Copying leaves the selection in place, so cut() still acts on "one". What remains is " two"
    // with its leading space, the 4 characters selected next.
    h.logic.cut();
    QCOMPARE(h.doc.text(), QStringLiteral(" two"));
    h.logic.selectAllText();
    QCOMPARE(h.doc.selLength(), 4);
    h.logic.deleteSelection();
    QCOMPARE(h.doc.text(), QString());
}

// Only Ctrl by itself discards the key; with Shift or Alt added it goes through. Qt sets
// KeypadModifier for a key on the keypad, not for another key held down, so it must be masked out
// before comparing or Ctrl on the keypad would slip past the rule.
void TestListWindowLogic::keyRule_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("discarded");
    QTest::newRow("no modifier") << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl on the keypad") << int(Qt::ControlModifier | Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false;
}

void TestListWindowLogic::keyRule()
{
    QFETCH(int, modifiers);
    QFETCH(bool, discarded);
    Harness h;
    // True means that the key is swallowed and does not reach the document.
    QCOMPARE(h.logic.documentKeyDown(Qt::KeyboardModifiers(modifiers)), discarded);
    // In picture view the rule is off and no combination is discarded, not even Ctrl alone.
    h.window.picture = true;
    QVERIFY(!h.logic.documentKeyDown(Qt::KeyboardModifiers(modifiers)));
}

void TestListWindowLogic::mouseUp()
{
    Harness h;
    h.files.setFiles({"a.txt"});
    // Releasing the left button shows no menu but still refreshes the states: Command1 was off at
    // load and comes on because the list now has a file.
    h.logic.documentMouseUp(Qt::LeftButton, QPoint(5, 6));
    QVERIFY(h.window.menusShown.isEmpty());
    QVERIFY(h.on(C::Command1)); // checker2 ran
    h.logic.documentMouseUp(Qt::RightButton, QPoint(7, 8));
    // The menu opens once, at the point handed in, and the earlier left click has added nothing to
    // the list.
    QCOMPARE(h.window.menusShown, (QList<QPoint>{QPoint(7, 8)}));
}

using FontAnswer = std::function<std::optional<FontDialogState>(const FontDialogState &)>;
// Lets a test column hold a function: addColumn() and QFETCH pass values through QVariant, which
// needs the type declared. The same goes for Action further down.
Q_DECLARE_METATYPE(FontAnswer)

void TestListWindowLogic::fontDialog_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<FontAnswer>("answer");
    QTest::addColumn<QString>("presetName"); // as shown; empty: no presets
    QTest::addColumn<QString>("fontAfter");  // first and last letter; "mixed"
    QTest::addColumn<bool>("boldAfter");

    // Edits a copy of the state it was shown, as a user would who changes three settings and
    // confirms. Whatever it does not touch goes back just as the dialog presented it.
    auto serifBold = [](const FontDialogState &s) {
        FontDialogState c = s;
        c.name = "Serif";
        c.size = 12;
        c.bold = true;
        return std::optional<FontDialogState>(c);
    };
    QTest::newRow("confirmed") << false << FontAnswer(serifBold) << "Arial" << "Serif" << true;
    // An empty optional is how the dialog reports Cancel, as distinct from confirming without a
    // change.
    QTest::newRow("cancelled applies nothing")
        << false << FontAnswer([](const FontDialogState &) { return std::optional<FontDialogState>(); }) << "Arial"
        << "Arial" << false;
    QTest::newRow("mixed selection: no presets, still applied") << true << FontAnswer(serifBold) << "" << "Serif" << true;
}

void TestListWindowLogic::fontDialog()
{
    QFETCH(bool, mixed);
    QFETCH(FontAnswer, answer);
    QFETCH(QString, presetName);
    QFETCH(QString, fontAfter);
    QFETCH(bool, boldAfter);
    Harness h;
    h.doc.setSelText("abcd");
    // Gives only the first letter another font, so that the selection of all four made below has
    // no single font name.
    if (mixed) {
        h.doc.setSelStart(0);
        h.doc.setSelLength(1);
        h.doc.setSelFontName("Mono");
    }
    h.doc.setSelStart(0);
    h.doc.setSelLength(4);
    h.fonts.answer = answer;
    h.logic.fontDialog();
    QCOMPARE(h.fonts.shown.size(), 1);
    QCOMPARE(h.fonts.flags, QList<int>{65795});
    // For the mixed selection the name shown is empty. The size is checked only where presets are
    // expected.
    QCOMPARE(h.fonts.shown[0].name, presetName);
    if (!presetName.isEmpty())
        QCOMPARE(h.fonts.shown[0].size, 8.25);
    // selFontName() has a value only if the whole selection shares one font. Reading "Serif"
    // therefore proves that all four letters got it, including in the row that began with two
    // fonts.
    QCOMPARE(h.doc.selFontName().value_or("mixed"), fontAfter);
    QCOMPARE(h.doc.selBold().value_or(false), boldAfter);
}

void TestListWindowLogic::fontDialogKeepsWhatIsNotPreset()
{
    Harness h;
    h.doc.setSelText("ab");
    h.doc.setSelStart(0);
    h.doc.setSelLength(1);
    // Only the first letter is selected, so "a" becomes italic and "b" does not.
    h.doc.setSelItalic(true);
    h.fonts.answer = [](const FontDialogState &s) {
        FontDialogState c = s;
        c.color = 0xFF0000;
        return std::optional<FontDialogState>(c);
    };
    h.logic.fontDialog();
    // The tick comes from the selection, not from the answer, which changes nothing but the
    // colour.
    QVERIFY(h.fonts.shown[0].italic);
    QCOMPARE(h.doc.selColor(), std::optional<std::uint32_t>(0xFF0000));
    // The second letter is not italic, but the dialog keeps its tick; an
    // empty selection clears bold. The colour shown is the selection's.
    h.doc.setSelStart(2);
    h.fonts.answer = nullptr;
    // Read before the dialog opens, so that the same value serves to check both what is shown and
    // that the document still has it afterwards.
    const std::optional<std::uint32_t> colourAtTheCaret = h.doc.selColor();
    h.logic.fontDialog();
    // Index 1 is the second call; the fake adds one entry each time the dialog is shown. Italic is
    // carried over from the first call, while bold is set anew from the selection.
    QVERIFY(h.fonts.shown[1].italic);
    QVERIFY(!h.fonts.shown[1].bold);
    QCOMPARE(h.fonts.shown[1].color, colourAtTheCaret);
    QCOMPARE(h.doc.selColor(), colourAtTheCaret);
}

// A selection of mixed colours shows none; left so, every run keeps its
// own colour, and a colour chosen goes to them all.
void TestListWindowLogic::fontDialogWithoutColourKeepsEachRunsColour()
{
    Harness h;
    // Builds two runs, "ab" and "cd", each with a colour of its own, and then selects both.
    h.doc.setSelText("abcd");
    h.doc.setSelStart(0);
    h.doc.setSelLength(2);
    h.doc.setSelColor(0xFF0000);
    h.doc.setSelStart(2);
    h.doc.setSelLength(2);
    h.doc.setSelColor(0x0000FF);
    h.doc.setSelStart(0);
    h.doc.setSelLength(4);
    h.fonts.answer = [](const FontDialogState &s) {
        FontDialogState c = s;
        // Bold is set while the colour is left empty, so one answer tests both sides: a setting
        // with a value is applied to the whole selection, and one without a value must be skipped
        // and not written as some default.
        c.bold = true;
        c.color.reset();
        return std::optional<FontDialogState>(c);
    };
    h.logic.fontDialog();
    QCOMPARE(h.fonts.shown[0].color, std::optional<std::uint32_t>()); // mixed: none shown
    QCOMPARE(h.doc.selBold(), std::optional<bool>(true));
    QCOMPARE(h.doc.selColor(), std::optional<std::uint32_t>());  // still mixed
    // Each run has to be selected by itself, at 0 and at 2, since over all four letters the colour
    // reads as empty and would not show whether the runs kept theirs.
    for (const auto &[at, colour] : {std::pair{0, 0xFF0000u}, std::pair{2, 0x0000FFu}}) {
        h.doc.setSelStart(at);
        h.doc.setSelLength(2);
        QCOMPARE(h.doc.selColor(), std::optional<std::uint32_t>(colour));
    }
    h.doc.setSelStart(0);
    h.doc.setSelLength(4);
    // This answer does carry a colour, and after it the whole selection reads as one value: both
    // runs were overwritten.
    h.fonts.answer = [](const FontDialogState &s) {
        FontDialogState c = s;
        c.color = 0x008000;
        return std::optional<FontDialogState>(c);
    };
    h.logic.fontDialog();
    QCOMPARE(h.doc.selColor(), std::optional<std::uint32_t>(0x008000));
}

using Action = std::function<void(Harness &)>;
Q_DECLARE_METATYPE(Action)

void TestListWindowLogic::pictureModeGuard_data()
{
    // Each row is one action that picture view must block. A new command of the window needs a row
    // here, since the test body compares all the state at once and needs no change for it.
    QTest::addColumn<Action>("action");
    QTest::newRow("undo") << Action([](Harness &h) { h.logic.undo(); });
    QTest::newRow("redo") << Action([](Harness &h) { h.logic.redo(); });
    // The one row that goes straight to the document and not through the logic. The text does
    // change; what must hold still is the history and the controls.
    QTest::newRow("typing records nothing") << Action([](Harness &h) { h.doc.setSelText("x"); });
    QTest::newRow("copy") << Action([](Harness &h) { h.logic.copy(); });
    QTest::newRow("cut") << Action([](Harness &h) { h.logic.cut(); });
    QTest::newRow("delete") << Action([](Harness &h) { h.logic.deleteSelection(); });
    QTest::newRow("paste") << Action([](Harness &h) { h.logic.paste(); });
    QTest::newRow("select all text") << Action([](Harness &h) { h.logic.selectAllText(); });
    QTest::newRow("font dialog") << Action([](Harness &h) { h.logic.fontDialog(); });
    QTest::newRow("add to list") << Action([](Harness &h) { h.logic.addToList(); });
    QTest::newRow("clear list") << Action([](Harness &h) { h.logic.clearList(); });
    QTest::newRow("select all files") << Action([](Harness &h) { h.logic.selectAllFiles(); });
    QTest::newRow("background click") << Action([](Harness &h) { h.logic.deselectAllFiles(); });
    QTest::newRow("include path") << Action([](Harness &h) { h.logic.toggleIncludePath(); });
    QTest::newRow("status bar") << Action([](Harness &h) { h.logic.toggleStatusBar(); });
    QTest::newRow("checker2") << Action([](Harness &h) { h.logic.checker2(); });
    // The right button, because it is the one that would otherwise open a menu.
    QTest::newRow("mouse up") << Action([](Harness &h) { h.logic.documentMouseUp(Qt::RightButton, {}); });
}

void TestListWindowLogic::pictureModeGuard()
{
    QFETCH(Action, action);
    Harness h;
    h.doc.setSelText("ab cd");
    h.doc.setSelText("!");
    // The preparation gives every kind of action something to work on: a step to undo and one to
    // redo, a selected passage, one file of two selected and text on the clipboard. Without it a
    // command could pass simply by having nothing to do.
    h.logic.undo(); // one snapshot in RedoList
    h.doc.setSelStart(1);
    h.doc.setSelLength(2);
    h.files.setFiles({"a.txt", "b.txt"});
    h.files.setSelected(0, true);
    h.clipboard.content = "clip";

    h.window.picture = true; // Check1 ticked
    // Taken after picture view is switched on, so that the comparison covers the action alone.
    const QString text = h.doc.text();
    const auto enabled = h.window.enabled;
    const int undoCount = h.logic.UndoList().count(), redoCount = h.logic.RedoList().count();
    const QList<bool> selected = h.files.selected;
    const int start = h.doc.selStart(), length = h.doc.selLength();
    action(h);
    // Compares the contents of the row's name, so the string has to match the one in the data
    // function. If the row is renamed there only, its text check starts to run and fails.
    const bool typed = QTest::currentDataTag() == QByteArray("typing records nothing");
    if (!typed) {
        QCOMPARE(h.doc.text(), text);
        QCOMPARE(h.doc.selStart(), start);
        QCOMPARE(h.doc.selLength(), length);
    }
    QCOMPARE(h.logic.UndoList().count(), undoCount);
    QCOMPARE(h.logic.RedoList().count(), redoCount);
    QVERIFY(h.window.enabled == enabled);
    QCOMPARE(h.files.selected, selected);
    QCOMPARE(h.clipboard.content, QStringLiteral("clip"));
    // The defaults of the two settings: the path is off and the status bar on, so a toggle that
    // got through would flip one of them.
    QVERIFY(!h.window.path);
    QVERIFY(h.window.statusBar);
    QVERIFY(h.fonts.shown.isEmpty());
    QVERIFY(h.window.menusShown.isEmpty());
    QVERIFY(h.pointer.log.isEmpty());

    // The histories survive picture view unchanged, and recording picks up
    // again afterwards.
    h.window.picture = false;
    h.doc.setSelStart(h.doc.textLength());
    h.doc.setSelText("Z");
    // A snapshot holds the whole text. In the typing row it therefore also takes in the letter
    // typed during picture view, which got no snapshot of its own.
    QCOMPARE(h.logic.UndoList().newest().Text, h.doc.text());
}

void TestListWindowLogic::filterTable()
{
    const ListFilterTable &t = listWindowFilters();
    QStringList names, patterns, refresh;
    for (const ListFilterCommand &c : t) {
        names << c.command.objectName;
        patterns << c.command.pattern;
        if (c.refreshAfter)
            refresh << c.command.objectName;
        // No entry brings a keyboard shortcut, and patterns are kept in lower case.
        QVERIFY(c.command.shortcut.isEmpty());
        QCOMPARE(c.command.pattern, c.command.pattern.toLower());
    }
    // The order is part of the table: the checks by index below rely on it, as do the separators,
    // each of which follows a particular entry.
    QCOMPARE(names, (QStringList{"selects", "exe", "Allprg", "DOC", "TXT", "RTF", "pdfiles", "alltxt", "JPG", "GIF",
                                 "BMP", "psdfiles", "iconz", "cursor", "Allpicture", "htm", "Allinternet"}));
    // JPG is absent although the other single picture types are here: it alone of them does not
    // run checker2() afterwards.
    QCOMPARE(refresh, (QStringList{"GIF", "BMP", "psdfiles", "iconz", "cursor", "Allpicture"}));
    // Index 11 is psdfiles. Its pattern is *.wmf, so go by the pattern and not by the object name.
    QCOMPARE(t[11].command.pattern, QStringLiteral("*.wmf"));
    QCOMPARE(t[11].command.stringId, 220);
    // Index 14, Allpicture, joins the patterns of the six single picture entries, JPG to cursor,
    // with semicolons. A change to one of those has to be made here as well.
    QCOMPARE(t[14].command.pattern, QStringLiteral("*.jpg;*.gif;*.bmp;*.wmf;*.ico;*.cur"));
    QStringList separators;
    for (const ListFilterCommand &c : t)
        if (!c.command.separatorAfter.isEmpty())
            separators << c.command.objectName;
    QCOMPARE(separators, (QStringList{"selects", "Allprg", "alltxt", "Allpicture"}));
    QCOMPARE(listWindowFilterCommands().size(), 17);
}

void TestListWindowLogic::filterCommands_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("refreshed"); // checker2 ran (Command3 follows the text)
    QTest::addColumn<int>("command1");   // 1 on, 0 off, -1 as it was (on)

    const QStringList dir{"a.gif", "b.GIF", "c.txt", "d.exe", "e.jpg", "f.htm", "g.html", "h.ico"};
    const ListFilterTable &t = listWindowFilters();
    // Looks an entry up by its object name, so the rows stay right if the table is reordered. The
    // match is exact, case included; an unknown name gives -1, which is no entry of the table.
    auto index = [&](const char *name) {
        for (int i = 0; i < t.size(); ++i)
            if (t[i].command.objectName == QLatin1String(name))
                return i;
        return -1;
    };
    // The field holds "*.*" already: writing it again changes nothing, so the
    // highlight stays.
    QTest::newRow("selects: same pattern") << index("selects") << dir << dir << false << false << -1;
    // Program, text and internet entries highlight every match and leave the focus alone. The
    // picture entries below highlight the first match only and move the focus to the file list.
    QTest::newRow("exe: all") << index("exe") << dir << QStringList{"d.exe"} << false << false << 1;
    QTest::newRow("alltxt: all") << index("alltxt") << dir << QStringList{"c.txt"} << false << false << 1;
    // With no match nothing stays highlighted and Command1 goes off, as there is nothing to add.
    QTest::newRow("RTF: none there") << index("RTF") << dir << QStringList() << false << false << 0;
    QTest::newRow("JPG: first, no refresh") << index("JPG") << dir << QStringList{"e.jpg"} << true << false << 1;
    QTest::newRow("GIF: first, refresh") << index("GIF") << dir << QStringList{"a.gif"} << true << true << 1;
    QTest::newRow("Allpicture: first of three")
        << index("Allpicture") << dir << QStringList{"a.gif"} << true << true << 1;
    // Focus and refresh do not depend on a match: both happen here although the list has no
    // picture.
    QTest::newRow("Allpicture: none there")
        << index("Allpicture") << QStringList{"c.txt"} << QStringList() << true << true << 0;
    QTest::newRow("iconz") << index("iconz") << dir << QStringList{"h.ico"} << true << true << 1;
    QTest::newRow("Allinternet: all") << index("Allinternet") << dir << QStringList{"f.htm", "g.html"} << false
                                      << false << 1;
}

// After "Select EXE -files", "Change File search to *.*" shows every file
// again, none of them highlighted, and leaves Add to List as it was.
void TestListWindowLogic::changeSearchAfterExe()
{
    Harness h;
    h.files.setFiles({"a.txt", "b.exe", "c.exe"});
    const ListFilterTable &t = listWindowFilters();
    // The return type is spelled out so that the entry is returned by reference; a plain lambda
    // would hand back a copy. qFatal() ends the program, so no return is needed after it.
    auto find = [&](const char *name) -> const ListFilterCommand & {
        for (const ListFilterCommand &c : t)
            if (c.command.objectName == QLatin1String(name))
                return c;
        qFatal("no %s", name);
    };
    h.logic.runFilter(find("exe"));
    QCOMPARE(h.files.selectedNames(), (QStringList{"b.exe", "c.exe"}));
    QVERIFY(h.on(C::Command1));
    // Here the pattern in force is that of exe, so writing "*.*" is a real change: the list is
    // filled again and the highlight goes. When the field holds "*.*" already, the same command
    // keeps the highlight.
    h.logic.runFilter(find("selects"));
    QCOMPARE(h.files.shown, (QStringList{"a.txt", "b.exe", "c.exe"}));
    QCOMPARE(h.files.selectedNames(), QStringList());
    // Still on with nothing highlighted, since this entry does not touch Command1.
    QVERIFY(h.on(C::Command1));
}

void TestListWindowLogic::filterCommands()
{
    QFETCH(int, item);
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(bool, focused);
    QFETCH(bool, refreshed);
    QFETCH(int, command1);
    Harness h;
    h.files.setFiles(files);
    // Starting with everything highlighted tells the cases apart: a command that leaves the
    // selection alone keeps all rows, and one that selects must first have dropped them.
    h.logic.selectAllFiles();
    h.window.setEnabled(C::Command1, true);
    h.window.setEnabled(C::Command3, true); // checker2 would switch it off (no text)
    const ListFilterCommand &command = listWindowFilters().at(item);
    h.logic.runFilter(command);
    QCOMPARE(h.files.pattern, command.command.pattern);
    QCOMPARE(h.files.selectedNames(), selected);
    QCOMPARE(h.files.focusCount, focused ? 1 : 0);
    // Command3 serves as the trace of checker2(): the document is empty, so a run switches it off,
    // and if it is still on no run took place.
    QCOMPARE(h.on(C::Command3), !refreshed);
    // Only 0 expects it off. Both 1 and -1 expect it on, as it was put on before the command.
    QCOMPARE(h.on(C::Command1), command1 != 0);

    // In picture view the picture items do not refresh.
    h.window.setEnabled(C::Command3, true);
    h.window.picture = true;
    h.logic.runFilter(command);
    QVERIFY(h.on(C::Command3));
}

void TestListWindowLogic::loadedFileIsNoStep()
{
    // The load's snapshot becomes the history's first: the load is no step
    // to undo, what came before it is not undone into the loaded text, and
    // the next change is measured from the loaded text.
    Harness h;
    h.doc.setSelText("abc");
    h.doc.load("loaded\r\ntext");
    // The three are the snapshot at load, "abc" and the loaded text. startHistoryAtLoad() keeps
    // just the newest, which takes over as the state that undo cannot go behind.
    QCOMPARE(h.logic.UndoList().count(), 3);
    h.logic.startHistoryAtLoad();
    QCOMPARE(h.logic.UndoList().count(), 1);
    QCOMPARE(h.logic.UndoList().newest().Text, QStringLiteral("loaded\r\ntext"));
    QVERIFY(h.logic.RedoList().isEmpty());
    // Position 6 is the end of "loaded", in front of the line break.
    h.doc.setSelStart(6);
    h.doc.setSelText("!");
    QCOMPARE(h.logic.UndoList().newest().Text, QStringLiteral("loaded!\r\ntext"));
    h.logic.undo();
    QCOMPARE(h.doc.text(), QStringLiteral("loaded\r\ntext"));
    // Nothing before the load is undone into it.
    h.logic.undo();
    QCOMPARE(h.doc.text(), QStringLiteral("loaded\r\ntext"));
    // The undo that found nothing must not have disturbed the redo list either: the "!" is still
    // there to be brought back.
    h.logic.redo();
    QCOMPARE(h.doc.text(), QStringLiteral("loaded!\r\ntext"));
}

// Supplies main() with an application object and runs the slots. The include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header, so its
// generated code has to be compiled in here.
QTEST_MAIN(TestListWindowLogic)
#include "tst_list_window_logic.moc"
