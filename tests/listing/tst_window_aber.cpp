// The list window through its named controls, offscreen, on real files in
// temporary directories, with scripted message boxes.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/fake_list_window_services.h"
#include "common/fake_message_boxes.h"
#include "common/fake_window_ports.h"
#include "common/image_match.h"
#include "common/languages.h"
#include "common/test_tree.h"
#include "common/wmf_player_path.h"
#include "document/rich_text_box.h"
#include "document/rich_text_document.h"
#include "listing/aber.h"
#include "listing/list_window_logic.h"
#include "listing/picture_view_logic.h"
#include "platform/posix_system_api.h"
#include "platform/qt_font_dialog.h"
#include "platform/qt_picture_loader.h"
#include "platform/qt_printer.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/Form2.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/user_name_source.h"
#include "sysinfo/frmSystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <array>
#include <memory>

using namespace qm;
using qm::test::FakeMessageBoxes;

// Lets ListControl be a column type in the test tables, as commandStatesAtLoad_data uses it. The
// macro specialises a Qt template, so it has to stand at global scope, ahead of the unnamed
// namespace and of the first addColumn that names the type.
Q_DECLARE_METATYPE(ListControl)

namespace {

using qm::test::touch;

// Gives the window the same user name on every machine. The expected texts "Username: anna" on
// Label5 and "Is your name anna?" in the status bar both come from this constant, so a change here
// has to be made in those tests too.
class FixedUser : public UserNameSource
{
public:
    std::optional<QString> userName() override { return QStringLiteral("anna"); }
};

// The highlighted rows as numbers in the filtered list that File1 shows now. Tests compare the
// result with lists such as {0, 2}, so they rely on the rows coming in ascending order.
QList<int> rows(const FileListBox *files)
{
    return files->highlightedRows();
}

// Replaces the highlight with exactly the named files. A failing QVERIFY2 here returns from this
// helper only: the test is marked as failed, but its caller goes on with the rows highlighted up
// to then.
void highlight(FileListBox *files, const QStringList &names)
{
    files->clearHighlight();
    for (const QString &n : names) {
        const int row = int(files->names().indexOf(n));
        // indexOf gives -1 for a name the list does not show, for instance because the pattern
        // filters it out. The check stops before such a number reaches highlightRow, and the
        // message is the name that was looked for.
        QVERIFY2(row >= 0, qPrintable(n));
        files->highlightRow(row);
    }
}

// The document's progress dialog while it shows.
QProgressDialog *shownProgress(const QWidget &window)
{
    // A progress dialog may exist as a child of the window without being on screen, so finding one
    // by its object name is not enough; the first visible one counts.
    for (QProgressDialog *progress : window.findChildren<QProgressDialog *>(QStringLiteral("DocumentProgress")))
        if (progress->isVisible())
            return progress;
    // Null covers both cases, no dialog at all and only hidden ones. The long-transfer test relies
    // on this to see that the dialog has gone when the work has ended.
    return nullptr;
}

// How often each of the window's controls changed its enabled state.
class EnabledChanges : public QObject
{
public:
    // Counting starts with construction, so changes made while the window loaded are left out. A
    // control is either an action, which has a signal for the change, or a widget, which only gets
    // an event; hence the two ways of listening.
    explicit EnabledChanges(const aber &w)
    {
        for (int i = 0; i < kListControlCount; ++i) {
            QObject *c = w.control(ListControl(i));
            if (auto *action = qobject_cast<QAction *>(c)) {
                // With this as the context object the connection ends when the counter is
                // destroyed, so an action that outlives the counter cannot write into counts
                // afterwards.
                connect(action, &QAction::enabledChanged, this, [this, i] { ++counts[std::size_t(i)]; });
            } else {
                // The event filter is handed only the watched object, so the map leads from it
                // back to the ListControl number that indexes counts.
                m_index.insert(c, i);
                c->installEventFilter(this);
            }
        }
    }
    // Indexed by the ListControl value; the braces set every count to zero, which is what a
    // control that never changed still shows at the end.
    std::array<int, kListControlCount> counts{};

protected:
    // Counts the enabled changes of the widgets; the actions are counted by their signal instead.
    // Qt sends EnabledChange when the effective state flips, so setting a widget to the state it
    // already has adds nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && m_index.contains(watched))
            ++counts[std::size_t(m_index.value(watched))];
        // False passes the event on to the widget. True would swallow it, and the counter would
        // then alter the window it is meant to observe.
        return false;
    }

private:
    QHash<QObject *, int> m_index;
};

// The document text expected for a list of lines. Each line gets its ending, the last one too:
// {"a.txt"} becomes "a.txt" plus CR LF, an empty list becomes an empty text, and an empty string
// at the end of the list adds one blank line.
QString crlf(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

// What a modal window opened by the next call is, and whether it was modal
// and owned by the list window; the window is closed at once.
struct ModalSeen
{
    // Stays empty when no modal window came up, which is how toolbarDispatch tells that a key
    // opened nothing.
    QString className;
    bool modal = false;
    QWidget *parent = nullptr;
    // A guarded pointer, because the window may be deleted after it closes: it turns null by
    // itself then, and the About test uses that to see that no window is left behind.
    QPointer<QWidget> dialog;
};

// Has to be called before the action that opens the window, because that action does not return
// while the modal window runs. The struct passed in must live until the timer has fired, since the
// lambda writes through the pointer.
void closeNextModal(ModalSeen *seen)
{
    // A zero timer fires on the next pass of an event loop. When a modal window opens, that is the
    // window's own loop, so the lambda runs while the opening call is still waiting.
    QTimer::singleShot(0, [seen] {
        QWidget *dialog = QApplication::activeModalWidget();
        // No modal window is a normal outcome here: the struct keeps its initial values and the
        // caller judges by them.
        if (!dialog)
            return;
        seen->className = QString::fromLatin1(dialog->metaObject()->className());
        seen->modal = dialog->isModal();
        seen->parent = dialog->parentWidget();
        seen->dialog = dialog;
        // Closing ends the modal loop, and only then does the call that opened the window return
        // to the test. Everything wanted from the dialog is therefore read before this line.
        dialog->close();
    });
}

} // namespace

// Each test builds its own window with makeWindow on a fresh temporary directory. Files are
// created first, since the window lists the directory while it is being built. The test then works
// the named controls as a user would and reads the results from the controls, from the logic's
// undo history and from the fakes in m_list. Qt Test runs init and cleanup around every data row,
// so no row sees the files, answers or records of an earlier one.
class ListWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsAndDesignState();
    void menus_data();
    void menus();
    void menuOrder();
    void commandStatesAtLoad_data();
    void commandStatesAtLoad();
    void loadLeavesOneSnapshotOfTheEmptyDocument();
    void emptyDirectoryDisablesAddToList();
    void toolbarButtons_data();
    void toolbarButtons();
    void toolbarPicturesDropTheMaskColour();
    void toolbarDispatch_data();
    void toolbarDispatch();
    void layoutPerDisplayClass_data();
    void layoutPerDisplayClass();
    void captionsFit_data();
    void captionsFit();
    void addToList_data();
    void addToList();
    void addToListChangesEachControlOnce();
    void addToListAtTheRoot_data();
    void addToListAtTheRoot();
    void longTransferCanBeCancelled_data();
    void longTransferCanBeCancelled();
    void longUndoIsNotCancelled();
    void addNothingOverASelectedPassage();
    void twoAdditionsInARow();
    void doubleClickAddsEverySelectedFile();
    void clearListThenUndo();
    void undoRedoThroughButtonsMenuAndToolbar();
    void pictureModeGuards();
    void quitQuestion_data();
    void quitQuestion();
    void menuKeysWinOverTheFields_data();
    void menuKeysWinOverTheFields();
    void ctrlKeysDoNotReachTheDocument();
    void filterItems_data();
    void filterItems();
    void directoryChangeRefreshesCommands();
    void includePathAndStatusBarOptions();
    void hints_data();
    void hints();
    void startTextStaysUntilTheMouseMoves_data();
    void startTextStaysUntilTheMouseMoves();
    void fontDialogColour_data();
    void fontDialogColour();
    void bannerSwapWithoutFlicker();
    void backgroundClickDeselects();
    void helpOpensContents();
    void radicalSelectOpensThroughItsOpener();
    void aboutAndSystemInfoAreModalAndFresh_data();
    void aboutAndSystemInfoAreModalAndFresh();
    void rightClickShowsTheEditMenu();

private:
    std::unique_ptr<aber> makeWindow(const QString &directory);
    // Usable only between init and cleanup, as m_tmp is null outside them. The functions that fill
    // the data tables run before init, so they cannot call this.
    QString dir() const { return m_tmp->path(); }

    // Owns the fakes that the references below are bound to. Members are initialised in the order
    // they are declared, so this one has to stay ahead of them.
    qm::test::FakeListWindowServices m_list;
    // This and the next three references are shortcuts into m_list, so what a test scripts or
    // reads here is the very object the window was given.
    FakeMessageBoxes &m_boxes = m_list.boxes;
    qm::test::CountingPointer &m_pointer = m_list.pointer;
    qm::test::RecordingHelpViewer &m_help = m_list.help;
    qm::test::ScriptedLister &m_lister = m_list.lister;
    // The real printer device rather than a fake; init directs its output into a PDF file, so a
    // test can check that something was printed by looking at that file.
    QtPrinterDevice m_printer;
    QtPictureLoader m_pictureLoader{0, 0, qm::test::wmfPlayerPath()};
    // Null except in fontDialogColour, which points it to a dialog of its own before it builds the
    // window and sets it back to null at the end.
    FontDialogPort *m_fontDialog = nullptr;  // the fake's stand-in when set
    FixedUser m_user;
    PosixSystemApi m_systemApi;
    // Held by pointer so that cleanup can delete the directory at a chosen moment, after the
    // process has left it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_startDir;
};

void ListWindowTest::initTestCase()
{
    // The expected captions, hints and questions are English. Tests that need another language
    // switch it only while a window is being built and switch back at once.
    setProgramLanguage(Language::English);
    // makeWindow changes the current directory of the whole process; cleanup returns to this one.
    m_startDir = QDir::currentPath();
    // The layout rows below divide twips by 15, which holds at 96 DPI only.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
}

// Runs before every data row. The fakes are reset by assigning fresh objects to them, not by
// replacing them, so the references in this class and the pointers taken from them stay valid.
void ListWindowTest::init()
{
    m_boxes = FakeMessageBoxes();
    m_pointer = qm::test::CountingPointer();
    m_help = qm::test::RecordingHelpViewer();
    m_lister = qm::test::ScriptedLister();
    m_list.clipboard = qm::test::FakeClipboard();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // Save and open requests are counted from zero in each row, which is what lets toolbarDispatch
    // expect exactly one save request.
    m_list.fileDialogs = qm::test::ScriptedFileDialogs();
    // Prints go into a PDF file outside the listed directory.
    m_printer.setPdfOutput(m_tmp->path() + QStringLiteral(".pdf"));
    // The check for a printed page is that this file has a size above zero, so a file already
    // there under that name must not be able to satisfy it.
    QFile::remove(m_tmp->path() + QStringLiteral(".pdf"));
    // Back to the design layout. The layout tests set a screen class, and the setting is global,
    // so it would otherwise carry over into the next test's window.
    setDisplayClass(DisplayClass::None);
}

// Runs after a failed row too, so a test that returns early still hands on a clean state. The
// order matters: makeWindow made the temporary directory the current one, and the process has to
// leave it before reset deletes it.
void ListWindowTest::cleanup()
{
    QDir::setCurrent(m_startDir);
    m_tmp.reset();
}

// The font dialog's colour, through the real dialog's controls: a choice
// of the sixteen standard colours among its effects, showing the
// selection's colour (blank when it mixes colours). Left as it is, every
// run keeps its own colour; a colour chosen goes to the whole selection;
// Cancel applies nothing.
void ListWindowTest::fontDialogColour_data()
{
    QTest::addColumn<bool>("mixed");     // red and blue, else all green
    QTest::addColumn<QString>("choose"); // the colour's name; empty: left alone
    QTest::addColumn<bool>("confirm");
    // Colours written as 0xRRGGBB, first that of "red" (characters 0 to 2), then that of "blue"
    // (characters 4 to 7). The blank between them is not checked.
    QTest::addColumn<QList<uint>>("after"); // of the two halves
    QTest::newRow("mixed, left alone: each keeps its own")
        << true << QString() << true << QList<uint>{0xFF0000, 0x0000FF};
    // The colour is given by its displayed name because the test looks it up in the combo box by
    // text. The name is fetched in the program's current language, which is English here as it is
    // when the dialog opens.
    QTest::newRow("mixed, Fuchsia chosen: all of it")
        << true << str(sid::ColourFuchsia) << true << QList<uint>{0xFF00FF, 0xFF00FF};
    QTest::newRow("one colour shown, left alone") << false << QString() << true << QList<uint>{0x008000, 0x008000};
    QTest::newRow("chosen, then cancelled")
        << true << str(sid::ColourYellow) << false << QList<uint>{0xFF0000, 0x0000FF};
}

// Colours the two words, selects both, opens the real font dialog through the menu entry and works
// it from a timer while it is modal. Afterwards each word's colour is read back on its own. The
// dialog is declared before the window, so the window that points to it is destroyed first.
void ListWindowTest::fontDialogColour()
{
    QFETCH(bool, mixed);
    QFETCH(QString, choose);
    QFETCH(bool, confirm);
    QFETCH(QList<uint>, after);
    QtFontDialog dialog;
    // Has to be set before makeWindow, which hands the pointer on to the window with the other
    // services.
    m_fontDialog = &dialog;
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    dialog.setOwner(w.get());
    RichTextDocument &doc = w->RichTextBox2->content();
    doc.setSelText(QStringLiteral("red blue"));
    doc.setSelStart(0);
    // In the mixed rows 3 characters turn red and characters 4 to 7 blue below. Otherwise all 8
    // turn green here, and the second step colours the last word green once more, so the selection
    // is of one colour throughout.
    doc.setSelLength(mixed ? 3 : 8);
    doc.setSelColor(mixed ? 0xFF0000 : 0x008000);
    doc.setSelStart(4);
    doc.setSelLength(4);
    doc.setSelColor(mixed ? 0x0000FF : 0x008000);
    // The dialog is to start from the whole text, so the selection is widened again after the
    // single words were coloured.
    doc.setSelStart(0);
    doc.setSelLength(8);
    // Triggering a disabled action does nothing in Qt, so the entry is enabled by hand to make
    // sure that the dialog opens.
    w->fontss->setEnabled(true);
    QString family;
    QString shown;
    bool amongTheEffects = false;
    // Set up before the trigger below, which returns only once the dialog has closed. That is also
    // why the lambda may capture the locals by reference: they are still alive while it runs.
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return qobject_cast<QFontDialog *>(QApplication::activeModalWidget()); }, 10000);
        auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        // Without a dialog nothing is filled in, and the check on the empty family name after the
        // trigger reports it.
        if (!fonts)
            return;
        family = fonts->currentFont().family();
        if (auto *colour = fonts->findChild<QComboBox *>(QStringLiteral("fontColour"))) {
            // Read before a colour is chosen, so this is what the dialog showed for the selection
            // as it found it.
            shown = colour->currentText();
            // The colour box counts as one of the effects when its parent also holds check boxes,
            // as the font dialog's effects group does, and when it can be seen.
            amongTheEffects = colour->parentWidget() && !colour->parentWidget()->findChildren<QCheckBox *>().isEmpty()
                           && colour->isVisible();
            if (!choose.isEmpty())
                colour->setCurrentIndex(colour->findText(choose));
        }
        // Both ways end the modal loop. Without one of them the trigger below would never return.
        if (confirm)
            fonts->accept();
        else
            fonts->reject();
    });
    w->fontss->trigger();
    QVERIFY(!family.isEmpty());
    QVERIFY(amongTheEffects);
    // A selection of mixed colours must show a blank choice. If it showed one of the two colours,
    // confirming would be hard to tell from choosing that colour.
    QCOMPARE(shown, mixed ? QString() : str(sid::ColourGreen));
    // On OK the font itself is applied even where the colour was left alone, so the family the
    // dialog showed is now that of the whole selection.
    if (confirm)
        QCOMPARE(doc.selFontName(), std::optional<QString>(family));
    // The words are selected one at a time because the selection has a single colour to report
    // only where it does not mix them.
    doc.setSelStart(0);
    doc.setSelLength(3);
    QCOMPARE(doc.selColor(), std::optional<std::uint32_t>(after.at(0)));
    doc.setSelStart(4);
    doc.setSelLength(4);
    QCOMPARE(doc.selColor(), std::optional<std::uint32_t>(after.at(1)));
    // The dialog ends with this function, and the next makeWindow would pass on whatever pointer
    // is left here.
    m_fontDialog = nullptr;
}

// Builds the real window on the fakes of m_list, together with this class's user name, printer,
// picture loader and system interface. The window is not shown; tests that need focus, visibility
// or mouse moves show it themselves. It works with pointers to members of this object, so it has
// to be destroyed before the object is.
std::unique_ptr<aber> ListWindowTest::makeWindow(const QString &directory)
{
    // The window starts in the current directory, as the program does.
    QDir::setCurrent(directory);
    return std::make_unique<aber>(m_list.services({.userNames = &m_user,
                                                   .fontDialog = m_fontDialog,
                                                   .printer = &m_printer,
                                                   .pictureLoader = &m_pictureLoader,
                                                   .systemApi = &m_systemApi}));
}

void ListWindowTest::captionsAndDesignState()
{
    auto w = makeWindow(dir());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quillmark 3.0  (Print & Save)"));
    QCOMPARE(w->objectName(), QStringLiteral("aber"));
    QCOMPARE(w->Command1->text(), QStringLiteral(">>> Add to List >>>"));
    QCOMPARE(w->Check1->text(), QStringLiteral("View Picture Files"));
    QCOMPARE(w->Label1->text(), QStringLiteral("Filenames to print or Save"));
    QCOMPARE(w->cmdUndo->text(), QStringLiteral("Undo"));
    QCOMPARE(w->cmdRedo->text(), QStringLiteral("Redo"));
    QCOMPARE(w->Command4->text(), QStringLiteral("quit"));
    QCOMPARE(w->Command5->text(), QStringLiteral("Save to file"));
    QCOMPARE(w->Command2->text(), QStringLiteral("Print"));
    QCOMPARE(w->Command3->text(), QStringLiteral("Clear List"));
    QCOMPARE(w->cmdDummy->text(), QStringLiteral("dummy"));
    // The name comes from FixedUser and not from the account that runs the test.
    QCOMPARE(w->Label5->text(), QStringLiteral("Username: anna"));
    QCOMPARE(w->Text2->text(), QStringLiteral("*.*"));
    QCOMPARE(w->statusPanel->text(), QStringLiteral("Quillmark 3.0"));
    QVERIFY(w->statusPanel->font().bold());
    QCOMPARE(w->findChild<QStatusBar *>("StatusBar1"), w->statusBar());
    QCOMPARE(w->RichTextBox2->font().pointSizeF(), 8.25);
    QVERIFY(w->RichTextBox2->text().isEmpty());

    // Every control of the window under its own name.
    for (const char *name : {"Toolbar1", "StatusBar1", "Image1", "Image2", "Label5", "Drive1", "Dir1", "Text2",
                             "File1", "Command1", "Check1", "Label2", "Label3", "Image4", "Label1", "cmdUndo",
                             "cmdRedo", "cmdDummy", "RichTextBox2", "Image3", "RichTextBox3", "Command4",
                             "Command5", "Command2", "Command3"})
        QVERIFY2(w->findChild<QWidget *>(QLatin1String(name)), name);
    QVERIFY(w->findChild<QObject *>("ImageList1"));
    QVERIFY(w->findChild<QObject *>("CommonDialog1"));

    // Hidden at start: the picture-view controls, the lit banner, the scratch box.
    for (QWidget *hidden : std::initializer_list<QWidget *>{w->Image2, w->Label2, w->Label3, w->Image4, w->Image3,
                                                            w->RichTextBox3})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    // The window has not been shown, so isVisible would be false for every control. isHidden is
    // true only for a control that would stay away when the window appears, which is what these
    // lines ask.
    QVERIFY(!w->Image1->isHidden());
    QVERIFY(!w->Check1->isChecked());
    QVERIFY(!w->pathz->isChecked());
    QVERIFY(w->statusbar->isChecked());
    QCOMPARE(w->File1->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Our history is the only one.
    QVERIFY(!w->RichTextBox2->isUndoRedoEnabled());
    // The counter was reset in init, so the one saved pointer belongs to the building of this
    // window.
    QCOMPARE(m_pointer.saves, 1);
}

void ListWindowTest::menus_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    // An empty key sequence in a row means that the entry must have no shortcut; a shortcut added
    // by accident fails the comparison as well.
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("openss") << "openss" << "Open" << QKeySequence("Ctrl+O");
    QTest::newRow("savess") << "savess" << "Save As.." << QKeySequence("Ctrl+S");
    QTest::newRow("newss") << "newss" << "Close" << QKeySequence();
    QTest::newRow("printsetup") << "printsetup" << "Printer Setup" << QKeySequence();
    QTest::newRow("printerss") << "printerss" << "Print" << QKeySequence("Ctrl+P");
    QTest::newRow("mnuPrintPreview") << "mnuPrintPreview"
                                     << "Print Preview" << QKeySequence();
    QTest::newRow("quitter") << "quitter" << "quit" << QKeySequence("Ctrl+Q");
    QTest::newRow("view") << "view" << "View Picture Files" << QKeySequence("Ctrl+V");
    QTest::newRow("pathz") << "pathz" << "Include Path for files" << QKeySequence();
    QTest::newRow("statusbar") << "statusbar" << "StatusBar" << QKeySequence();
    QTest::newRow("mnuUndo") << "mnuUndo" << "Undo" << QKeySequence();
    QTest::newRow("mnuRedo") << "mnuRedo" << "Redo" << QKeySequence();
    QTest::newRow("mnuCopy") << "mnuCopy" << "Copy" << QKeySequence();
    QTest::newRow("mnuCut") << "mnuCut" << "Cut" << QKeySequence();
    QTest::newRow("mnuDelete") << "mnuDelete" << "Delete" << QKeySequence("Del");
    // The blank at the end belongs to the caption, and the comparison is exact.
    QTest::newRow("mnuPaste") << "mnuPaste" << "Paste " << QKeySequence();
    QTest::newRow("fontss") << "fontss" << "Font Properties" << QKeySequence("Ctrl+F");
    QTest::newRow("ccll") << "ccll" << "Clear List" << QKeySequence();
    QTest::newRow("mnuSelectAll") << "mnuSelectAll" << "Select All in RTF Doc" << QKeySequence();
    QTest::newRow("selectss") << "selectss" << "Select All in FileList" << QKeySequence("Ctrl+A");
    QTest::newRow("radi") << "radi" << "Radical Select" << QKeySequence();
    QTest::newRow("selects") << "selects" << "Change File search to *.* (all)" << QKeySequence();
    // Here the object name and what the entry does differ: it lists WMF files, as its row in
    // filterItems_data shows with the pattern "*.wmf".
    QTest::newRow("psdfiles") << "psdfiles" << "Select WMF -files" << QKeySequence();
    QTest::newRow("instr") << "instr" << "Help" << QKeySequence("F1");
    QTest::newRow("system") << "system" << "System Info" << QKeySequence();
    QTest::newRow("mnuAbout") << "mnuAbout" << "About Quillmark" << QKeySequence();
}

void ListWindowTest::menus()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    auto w = makeWindow(dir());
    QAction *a = w->findChild<QAction *>(action);
    QVERIFY(a);
    // The words as designed; their access keys are the keyboard test's.
    QCOMPARE(withoutAccessKeys(a->text()), caption);
    QCOMPARE(a->shortcut(), shortcut);
    // The titles of the five menus do not depend on the row; they are simply checked again with
    // each one.
    QCOMPARE(withoutAccessKeys(w->File->title()), QStringLiteral("File"));
    QCOMPARE(withoutAccessKeys(w->s->title()), QStringLiteral("Option"));
    QCOMPARE(withoutAccessKeys(w->mnuEdit->title()), QStringLiteral("Edit"));
    QCOMPARE(withoutAccessKeys(w->selecte->title()), QStringLiteral("Select"));
    QCOMPARE(withoutAccessKeys(w->help->title()), QStringLiteral("Help"));
}

void ListWindowTest::menuOrder()
{
    auto w = makeWindow(dir());
    // Describes a menu as a list of object names with "-" for a separator, so that one comparison
    // covers the entries, their order and their grouping.
    auto names = [](const QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return out;
    };
    QStringList bar;
    for (QAction *a : w->menuBar()->actions())
        bar << a->menu()->objectName();
    QCOMPARE(bar, (QStringList{"File", "s", "mnuEdit", "selecte", "help"}));
    // Export and Print Preview are our own, beside Save As and Print.
    QCOMPARE(names(w->File), (QStringList{"openss", "savess", "mnuExport", "newss", "-", "printsetup", "printerss",
                                          "mnuPrintPreview", "-", "quitter"}));
    QCOMPARE(names(w->s), (QStringList{"view", "-", "pathz", "statusbar"}));
    QCOMPARE(names(w->mnuEdit), (QStringList{"mnuUndo", "mnuRedo", "-", "mnuCopy", "mnuCut", "mnuDelete", "mnuPaste",
                                             "-", "fontss", "ccll", "-", "mnuSelectAll", "selectss"}));
    QCOMPARE(names(w->selecte),
             (QStringList{"radi", "-", "selects", "-", "exe", "Allprg", "-", "DOC", "TXT", "RTF", "pdfiles", "alltxt",
                          "-", "JPG", "GIF", "BMP", "psdfiles", "iconz", "cursor", "Allpicture", "-", "htm",
                          "Allinternet"}));
    // The About box's entry is our own, after the designed ones.
    QCOMPARE(names(w->help), (QStringList{"instr", "-", "system", "-", "mnuAbout"}));
}

void ListWindowTest::commandStatesAtLoad_data()
{
    QTest::addColumn<ListControl>("control");
    QTest::addColumn<bool>("enabled");
    using C = ListControl;
    // An empty document, a directory with files, nothing on the clipboard.
    const QList<std::pair<ListControl, bool>> table = {
        {C::Command1, true},        {C::Command2, false},        {C::Command3, false},
        {C::Command5, false},       {C::cmdUndo, false},         {C::cmdRedo, false},
        {C::openss, true},          {C::savess, false},          {C::newss, false},
        {C::printerss, false},      {C::mnuPrintPreview, false}, {C::mnuUndo, false},
        {C::mnuRedo, false},        {C::mnuCopy, false},         {C::mnuCut, false},
        {C::mnuDelete, false},      {C::mnuPaste, false},        {C::fontss, false},
        {C::ccll, false},           {C::mnuSelectAll, false},    {C::ToolbarButton1, true},
        {C::ToolbarButton2, false}, {C::ToolbarButton3, false},  {C::ToolbarButton4, false},
        {C::ToolbarButton5, false}, {C::ToolbarButton6, false},  {C::ToolbarButton7, true},
        {C::ToolbarButton8, true},  {C::ToolbarButton9, true},
    };
    // Names each row after its control. toolbarPosition is zero for anything but a toolbar button,
    // and the buttons are named by position, so ToolbarButton2 becomes "toolbar 2".
    for (const auto &[control, enabled] : table) {
        const QString name = toolbarPosition(control) ? QStringLiteral("toolbar %1").arg(toolbarPosition(control))
                                                      : listControlName(control);
        QTest::newRow(qPrintable(name)) << control << enabled;
    }
}

void ListWindowTest::commandStatesAtLoad()
{
    QFETCH(ListControl, control);
    QFETCH(bool, enabled);
    // One file is enough to enable Command1. With an empty directory that button starts disabled,
    // as emptyDirectoryDisablesAddToList checks.
    touch(m_tmp->filePath("a.txt"));
    auto w = makeWindow(dir());
    QObject *c = w->control(control);
    QVERIFY(c);
    // control() returns a plain QObject because the commands are partly widgets and partly
    // actions; the two share no isEnabled in Qt, so each kind is checked in its own branch.
    if (auto *widget = qobject_cast<QWidget *>(c)) {
        QCOMPARE(widget->objectName(), listControlName(control));
        QCOMPARE(widget->isEnabled(), enabled);
    } else {
        auto *action = qobject_cast<QAction *>(c);
        QVERIFY(action);
        // A toolbar button is recognised by its place in the toolbar, any other action by its
        // object name.
        if (const int position = toolbarPosition(control))
            QCOMPARE(action, w->toolbarButton(position));
        else
            QCOMPARE(action->objectName(), listControlName(control));
        QCOMPARE(action->isEnabled(), enabled);
    }
}

void ListWindowTest::loadLeavesOneSnapshotOfTheEmptyDocument()
{
    auto w = makeWindow(dir());
    const UndoHistoryView undo = w->logic().UndoList();
    // The history begins with the state before any edit. Undo is offered only when there is more
    // than one snapshot, so this first one is the floor that undo goes back to and never removes.
    QCOMPARE(undo.count(), 1);
    QCOMPARE(undo.newest(), (UndoElement{0, 0, QString()}));
    QVERIFY(w->logic().RedoList().isEmpty());
    QVERIFY(w->logic().RecordUndo());
    // With text on the clipboard Paste starts enabled.
    m_list.clipboard.content = QStringLiteral("x");
    // The clipboard is filled before the second window is built, because the state of Paste is
    // looked at while a window loads. The first window was built with nothing on the clipboard.
    auto w2 = makeWindow(dir());
    QVERIFY(w2->mnuPaste->isEnabled());
}

void ListWindowTest::emptyDirectoryDisablesAddToList()
{
    auto w = makeWindow(dir());
    QCOMPARE(w->File1->count(), 0);
    QVERIFY(!w->Command1->isEnabled());
}

void ListWindowTest::toolbarButtons_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<int>("picture");
    // Position, key and picture number are independent of each other: the first button has the key
    // "a" but picture 5, and the button with the key "i" is the second. Positions and pictures
    // both count from 1.
    QTest::newRow("1") << 1 << "a" << "Quit" << 5;
    QTest::newRow("2") << 2 << "i" << "Print" << 4;
    QTest::newRow("3") << 3 << "b" << "Save" << 6;
    QTest::newRow("4") << 4 << "c" << "Clear" << 1;
    QTest::newRow("5") << 5 << "d" << "Undo" << 8;
    QTest::newRow("6") << 6 << "e" << "Redo" << 9;
    QTest::newRow("7") << 7 << "f" << "System Info" << 7;
    QTest::newRow("8") << 8 << "g" << "About This program" << 3;
    QTest::newRow("9") << 9 << "h" << "Help" << 2;
}

void ListWindowTest::toolbarButtons()
{
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, tooltip);
    QFETCH(int, picture);
    auto w = makeWindow(dir());
    QCOMPARE(w->Toolbar1->actions().size(), 9);
    QAction *button = w->toolbarButton(position);
    QVERIFY(button);
    // Positions count from 1, the list of actions from 0, so the button at position 1 is action 0.
    QCOMPARE(w->Toolbar1->actions().at(position - 1), button);
    QCOMPARE(button->data().toString(), key);
    QCOMPARE(button->toolTip(), tooltip);
    // The tooltip is fixed: the same in German.
    setProgramLanguage(Language::German);
    auto german = makeWindow(dir());
    // English is set back before the comparison, which returns from the test when it fails and
    // would then leave the following tests in German. The window built in between keeps the texts
    // it was built with.
    setProgramLanguage(Language::English);
    QCOMPARE(german->toolbarButton(position)->toolTip(), tooltip);

    // Both pictures are brought to one pixel format first, so that a difference found is one of
    // colour or transparency and not of storage.
    const QImage shown = button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = w->ImageList1->picture(picture).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(16, 16));
    QM_COMPARE_IMAGES(shown, expected);
    // Each picture is its own.
    for (int other = 1; other <= 9; ++other) {
        if (other != picture)
            QVERIFY(w->ImageList1->picture(other).toImage().convertToFormat(QImage::Format_ARGB32) != expected);
    }
    // The places just outside 1 to 9 give null and not the nearest button.
    QVERIFY(w->toolbarButton(0) == nullptr && w->toolbarButton(10) == nullptr);
}

void ListWindowTest::toolbarPicturesDropTheMaskColour()
{
    // Four pixels, one per case: the mask colour itself, a colour one step of blue away from it,
    // black and white. The format has no alpha channel, so any transparency in the result was put
    // there by masked().
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(192, 192, 192));
    picture.setPixel(1, 0, qRgb(192, 192, 193));
    picture.setPixel(0, 1, qRgb(0, 0, 0));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    const QImage out = ImageList::masked(picture);
    QCOMPARE(qAlpha(out.pixel(0, 0)), 0);
    // qRgb yields a fully opaque value, so this also checks that the neighbouring colour stayed
    // opaque: the mask is matched exactly, with no tolerance.
    QCOMPARE(out.pixel(1, 0), qRgb(192, 192, 193));
    QCOMPARE(out.pixel(0, 1), qRgb(0, 0, 0));
    QCOMPARE(out.pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(ImageList::maskColor(), QColor(192, 192, 192));
    ImageList list;
    for (int i = 1; i <= 9; ++i) {
        const QPixmap p = list.picture(i);
        QCOMPARE(p.size(), QSize(16, 16));
        QVERIFY(p.hasAlpha());
    }
    // An index outside 1 to 9 gives a null picture.
    QVERIFY(list.picture(0).isNull() && list.picture(10).isNull());
}

void ListWindowTest::toolbarDispatch_data()
{
    QTest::addColumn<QString>("key");
    // The wording is a switch for toolbarDispatch, which compares it to choose its checks. A word
    // it does not know ends up in the last branch and is checked as "nothing"; one that begins
    // with "qm::" is the class name of the window expected.
    QTest::addColumn<QString>("effect");
    QTest::newRow("a quits") << "a" << "quit question";
    QTest::newRow("c clears") << "c" << "cleared";
    QTest::newRow("d undoes") << "d" << "undone";
    QTest::newRow("e redoes") << "e" << "redone";
    QTest::newRow("f system info") << "f" << "qm::frmSystemInfo";
    QTest::newRow("g About") << "g" << "qm::Form2";
    QTest::newRow("h help") << "h" << "help";
    QTest::newRow("i prints") << "i" << "printed";
    QTest::newRow("b saves") << "b" << "save dialog";
    QTest::newRow("unknown key") << "z" << "nothing";
    QTest::newRow("capital A is another key") << "A" << "nothing";
    QTest::newRow("empty key") << "" << "nothing";
}

// Puts one file name into the document, sends the key and then checks its effect. The same
// preparation serves every row, so that clearing, undoing, printing and saving all have something
// to work on.
void ListWindowTest::toolbarDispatch()
{
    QFETCH(QString, key);
    QFETCH(QString, effect);
    touch(m_tmp->filePath("a.txt"));
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->File1->highlightAll();
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text(), crlf({"a.txt"}));
    // Redo needs something that was undone. The document is therefore empty before the click in
    // this row, which the "redone" branch checks through the text kept in before.
    if (key == QLatin1String("e"))
        w->cmdUndo->click();
    const QString before = w->RichTextBox2->text();
    // Answers the quit question with Cancel, so the window is still there for the checks. In the
    // other rows no question comes up and the answer stays unused.
    m_boxes.answers = {MsgAnswer::Cancel};
    ModalSeen seen;
    closeNextModal(&seen);

    // Through the toolbar itself, as a click on the button does.
    QAction *button = nullptr;
    for (QAction *a : w->Toolbar1->actions()) {
        if (a->data().toString() == key)
            button = a;
    }
    if (button) {
        // A disabled action ignores trigger. What is tested is where the key leads, not whether
        // the button happens to be enabled in this state.
        button->setEnabled(true);
        button->trigger();
    } else {
        // Keys that no button carries cannot come from a click, so they go straight to the handler
        // that the buttons lead to.
        w->toolbarButtonClick(key);
    }
    // In rows that open no modal window the timer of closeNextModal is still waiting. It runs
    // here, while the struct it writes to still exists.
    QCoreApplication::processEvents();

    const QString text = w->RichTextBox2->text();
    if (effect == QLatin1String("quit question")) {
        QCOMPARE(m_boxes.shown.size(), 1);
        QCOMPARE(m_boxes.shown.first().text, QStringLiteral("Quit Quillmark Now?"));
        QVERIFY(w->isVisible());
    } else if (effect == QLatin1String("cleared")) {
        QVERIFY(text.isEmpty());
    } else if (effect == QLatin1String("undone")) {
        QVERIFY(text.isEmpty());
        QVERIFY(w->cmdRedo->isEnabled());
    } else if (effect == QLatin1String("redone")) {
        QVERIFY(before.isEmpty());
        QCOMPARE(text, crlf({"a.txt"}));
    } else if (effect == QLatin1String("help")) {
        QCOMPARE(m_help.paths.size(), 1);
    } else if (effect == QLatin1String("printed")) {
        // At once, without the confirmation dialog.
        QVERIFY(seen.className.isEmpty());
        // init made sure that there was no file under this name, so its size shows that this click
        // printed.
        QVERIFY(QFileInfo(m_tmp->path() + QStringLiteral(".pdf")).size() > 0);
    } else if (effect == QLatin1String("save dialog")) {
        QCOMPARE(m_list.fileDialogs.saveRequests.size(), 1);
        // Asking where to save must leave the document as it was.
        QCOMPARE(text, before);
    } else if (effect.startsWith(QLatin1String("qm::"))) {
        QCOMPARE(seen.className, effect);
        QVERIFY(seen.modal);
        QCOMPARE(seen.parent, w.get());
    } else {
        QCOMPARE(text, before);
        QVERIFY(m_boxes.shown.isEmpty());
        QVERIFY(m_help.paths.isEmpty());
        QVERIFY(seen.className.isEmpty());
    }
    // Quitting is the only one of these commands that may ask; no other row may have shown a
    // message box.
    if (effect != QLatin1String("quit question"))
        QVERIFY(m_boxes.shown.isEmpty());
}

void ListWindowTest::layoutPerDisplayClass_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<QString>("control");
    // Position and size in twips, carried in a QRect for convenience. At 96 DPI a pixel is 1440 /
    // 96 = 15 twips, so the first row's 5340, 1560, 4215, 3855 means 356, 104, 281, 257 pixels.
    QTest::addColumn<QRect>("twips");
    using D = DisplayClass;
    QTest::newRow("640 document") << D::Screen640 << "RichTextBox2" << QRect(5340, 1560, 4215, 3855);
    QTest::newRow("800 document") << D::Screen800 << "RichTextBox2" << QRect(5340, 1560, 6285, 5580);
    QTest::newRow("1024 document") << D::Screen1024 << "RichTextBox2" << QRect(5340, 1560, 9735, 7230);
    QTest::newRow("640 preview") << D::Screen640 << "Image3" << QRect(5340, 1560, 4215, 3855);
    // 5595 twips are 373 pixels, one more than the 372 of the document box in the same class, so
    // the two rows tell a shared height from a separate one.
    QTest::newRow("800 preview keeps its height") << D::Screen800 << "Image3" << QRect(5340, 1560, 6285, 5595);
    QTest::newRow("640 File1") << D::Screen640 << "File1" << QRect(375, 2835, 2655, 2625);
    QTest::newRow("800 File1") << D::Screen800 << "File1" << QRect(375, 3780, 2655, 3210);
    QTest::newRow("640 Dir1") << D::Screen640 << "Dir1" << QRect(375, 1560, 2655, 1215);
    QTest::newRow("640 Check1") << D::Screen640 << "Check1" << QRect(3180, 1560, 2115, 480);
    QTest::newRow("800 Drive1") << D::Screen800 << "Drive1" << QRect(405, 1170, 1800, 315);
    QTest::newRow("640 Label1") << D::Screen640 << "Label1" << QRect(5400, 900, 4590, 390);
    QTest::newRow("640 Label5") << D::Screen640 << "Label5" << QRect(5400, 495, 3420, 255);
    // Not every measure divides evenly: 12800 / 15 is 853.33 and becomes 853, and 1100 / 15 is
    // 73.33 and becomes 73.
    QTest::newRow("1024 cmdUndo") << D::Screen1024 << "cmdUndo" << QRect(12800, 1260, 1100, 255);
    QTest::newRow("800 cmdRedo") << D::Screen800 << "cmdRedo" << QRect(9800, 1260, 1100, 255);
    QTest::newRow("640 Command5") << D::Screen640 << "Command5" << QRect(5350, 5520, 1500, 375);
    QTest::newRow("1024 Command5") << D::Screen1024 << "Command5" << QRect(10000, 9300, 1600, 375);
    QTest::newRow("800 Command3") << D::Screen800 << "Command3" << QRect(9200, 7265, 1215, 375);
    QTest::newRow("640 Image4") << D::Screen640 << "Image4" << QRect(4275, 5300, 600, 600);
    QTest::newRow("800 Image4 keeps the design") << D::Screen800 << "Image4" << QRect(4275, 6525, 600, 600);
    QTest::newRow("1024 Command1") << D::Screen1024 << "Command1" << QRect(3225, 6175, 1935, 315);
    // The negative left edge is intended by the layout: the banner begins 21 pixels left of the
    // window's edge.
    QTest::newRow("banner") << D::Screen1024 << "Image1" << QRect(-315, 540, 4545, 540);
    QTest::newRow("design Command4") << D::None << "Command4" << QRect(900, 9180, 1335, 375);
    QTest::newRow("design document") << D::None << "RichTextBox2" << QRect(5340, 1560, 9735, 7230);
    QTest::newRow("scratch box") << D::Screen640 << "RichTextBox3" << QRect(5310, 7290, 375, 465);
}

void ListWindowTest::layoutPerDisplayClass()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    // The layout is chosen while the window is built, so the class has to be set before
    // makeWindow.
    setDisplayClass(displayClass);
    auto w = makeWindow(dir());
    QWidget *c = w->findChild<QWidget *>(control);
    QVERIFY(c);
    // The divisor is a floating-point number so that qRound sees the fraction. Each of the four
    // values is rounded on its own: 6175 twips give 411.67 and so 412, where integer division
    // would give 411.
    const QRect expected(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0), qRound(twips.width() / 15.0),
                         qRound(twips.height() / 15.0));
    QCOMPARE(c->geometry(), expected);
    // The toolbar runs along the top edge at its design height.
    QCOMPARE(w->Toolbar1->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w->Toolbar1->height(), 28);
}

void ListWindowTest::captionsFit_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<Language>("language");
    // Every screen class is combined with every language, since a caption that fits in one
    // language may be too long in another, and the room differs by class.
    for (const DisplayClass c : {DisplayClass::Screen640, DisplayClass::Screen800, DisplayClass::Screen1024}) {
        for (const auto &[name, language] : test::kLanguages)
            QTest::addRow("%d %s", int(c), name) << c << language;
    }
}

void ListWindowTest::captionsFit()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(Language, language);
    setDisplayClass(displayClass);
    setProgramLanguage(language);
    auto w = makeWindow(dir());
    // Set back right after the window is built and before any check can return early. The captions
    // measured below are still those of the row's language.
    setProgramLanguage(Language::English);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The space a button keeps free inside its frame is asked of the style in use, so the check
    // follows the style instead of assuming a number of pixels.
    const int margin = w->Command1->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w->Command1);
    for (QPushButton *b : std::initializer_list<QPushButton *>{w->Command1, w->Command2, w->Command3, w->Command4,
                                                               w->Command5, w->cmdUndo, w->cmdRedo}) {
        // A tall button may show its caption on two lines: the wider one counts.
        const int needed = QFontMetrics(b->font()).size(0, b->text()).width();
        // The margin is taken off twice, once for each side of the caption.
        QVERIFY2(needed <= b->width() - 2 * margin,
                 qPrintable(QStringLiteral("%1 \"%2\" needs %3 of %4").arg(b->objectName(), b->text())
                                .arg(needed).arg(b->width() - 2 * margin)));
    }
    const QStyle *style = w->Check1->style();
    // The tick box and the gap after it take up part of the control's width; only the rest is left
    // for the caption.
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w->Check1)
                          + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w->Check1);
    QVERIFY(QFontMetrics(w->Check1->font()).horizontalAdvance(w->Check1->text()) <= w->Check1->width() - indicator);
    for (QLabel *label : {w->Label1, w->Label5}) {
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        // Not under the Undo button, not past the window's edge.
        QVERIFY2(needed <= labelCaptionRoom(label),
                 qPrintable(QStringLiteral("%1 \"%2\" needs %3 of %4").arg(label->objectName(), label->text())
                                .arg(needed).arg(labelCaptionRoom(label))));
        // A caption without width would pass the check above even with no room at all, so the room
        // itself has to be positive too.
        QVERIFY(labelCaptionRoom(label) > 0);
    }
    // The whole window fits the screen of its class.
    const QRect document = w->RichTextBox2->geometry();
    // The enumerator's number serves as the screen width in pixels. For the 640 class the document
    // starts at 356 and is 281 wide, so its last column is 636.
    QVERIFY(document.right() < int(displayClass));
}

void ListWindowTest::addToList_data()
{
    QTest::addColumn<bool>("includePath");
    QTest::addColumn<QStringList>("selected");
    // The directory is filled in by the test itself: this table is built before init has made the
    // temporary directory, so its path is not known here.
    QTest::addColumn<QStringList>("lines");  // with %1 for the directory
    QTest::newRow("names") << false << QStringList{"a.txt", "c.txt"} << QStringList{"a.txt", "c.txt"};
    QTest::newRow("with path") << true << QStringList{"a.txt", "c.txt"} << QStringList{"%1/a.txt", "%1/c.txt"};
    // The two names are highlighted in reverse, but the lines must follow the order of the file
    // list.
    QTest::newRow("file-list order, not selection order") << false << QStringList{"c.txt", "a.txt"}
                                                          << QStringList{"a.txt", "c.txt"};
    QTest::newRow("a name with blanks") << true << QStringList{"b b.txt"} << QStringList{"%1/b b.txt"};
}

void ListWindowTest::addToList()
{
    QFETCH(bool, includePath);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, lines);
    for (const char *n : {"a.txt", "b b.txt", "c.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    QCOMPARE(w->File1->names(), (QStringList{"a.txt", "b b.txt", "c.txt"}));
    // The option starts unticked, so a single trigger ticks it; the check after it confirms this
    // for both kinds of row.
    if (includePath)
        w->pathz->trigger();
    QCOMPARE(w->pathz->isChecked(), includePath);
    highlight(w->File1, selected);
    w->Command1->click();
    QStringList expected;
    // Taken by value because replace changes the string in place, while lines is to stay as
    // fetched.
    for (QString l : lines)
        expected << l.replace(QStringLiteral("%1"), dir());
    QCOMPARE(w->RichTextBox2->text(), crlf(expected));
    // RichTextBox3 is the scratch box; adding to the list must leave nothing behind in it.
    QVERIFY(w->RichTextBox3->text().isEmpty());
    // One change: one snapshot beside the load's.
    QCOMPARE(w->logic().UndoList().count(), 2);
    for (QWidget *on : std::initializer_list<QWidget *>{w->Command5, w->Command3, w->Command2, w->cmdUndo})
        QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
    QVERIFY(w->fontss->isEnabled());
    // The open entry is disabled as soon as the document has text; clearListThenUndo checks that
    // clearing enables it again.
    QVERIFY(!w->openss->isEnabled());
    QVERIFY(!w->cmdRedo->isEnabled());
    // One wait pointer and one restore: the pointer must not stay in its waiting shape, nor be
    // switched more than once for a single addition.
    QCOMPARE(m_pointer.waits, 1);
    QCOMPARE(m_pointer.restores, 1);
}

void ListWindowTest::addToListChangesEachControlOnce()
{
    const QStringList names{"a.txt", "b.txt", "c.txt"};
    for (const QString &n : names)
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    highlight(w->File1, names);
    // Built after the highlighting and just before the click, so the counts hold nothing but what
    // the click caused.
    const EnabledChanges changes(*w);
    // The counter has been running since the window loaded, so only its growth over the click is
    // compared: one refresh for the whole addition, not one per file or per step.
    const int runs = w->logic().checker2Runs();
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text(), crlf(names));
    QCOMPARE(w->logic().checker2Runs() - runs, 1);
    // A control that is switched off and on again ends in the right state but counts 2, and on
    // screen it would flicker. That is why the changes are counted, not just the final states
    // compared.
    for (int i = 0; i < kListControlCount; ++i)
        QVERIFY2(changes.counts[std::size_t(i)] <= 1, qPrintable(listControlName(ListControl(i))));
    // What the load left disabled for an empty document is enabled now, once.
    for (ListControl c : {ListControl::Command5, ListControl::Command3, ListControl::Command2, ListControl::cmdUndo,
                          ListControl::savess, ListControl::fontss, ListControl::openss, ListControl::ToolbarButton3})
        QVERIFY2(changes.counts[std::size_t(c)] == 1, qPrintable(listControlName(c)));
}

void ListWindowTest::longTransferCanBeCancelled_data()
{
    QTest::addColumn<QString>("how"); // how the user calls it off, if at all
    QTest::newRow("Cancel pressed") << "button";
    QTest::newRow("Esc pressed") << "Esc";
    QTest::newRow("left to finish") << "";
}

// Adds 3000 files over a selected word while a timer looks for the progress dialog and, depending
// on the row, cancels it by its button, by Esc or not at all. The result must be all or nothing.
void ListWindowTest::longTransferCanBeCancelled()
{
    // Names long enough that their lines go in by more than one step: the
    // progress dialog shows, and its Cancel leaves the document, its
    // selection and the undo history as they were.
    QFETCH(QString, how);
    const bool cancel = !how.isEmpty();
    QStringList names;
    // Each name has 4 digits, an underscore, 190 letters and ".txt", 199 characters in all. With
    // the line endings the block comes to 3000 times 201, or 603000 characters. The leading zeros
    // make the list's order that of the numbers.
    const QString tail(190, QLatin1Char('n'));
    for (int i = 0; i < 3000; ++i)
        names << QStringLiteral("%1_%2.txt").arg(i, 4, 10, QLatin1Char('0')).arg(tail);
    for (const QString &n : std::as_const(names))
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    QCOMPARE(w->File1->count(), 3000);
    // In the document each line break counts as two characters, CR LF. "first" takes 0 to 4, the
    // break 5 and 6, so "second" starts at 7 and the selection below covers its 6 letters.
    w->RichTextBox2->setSelText(QStringLiteral("first\nsecond\n"));
    w->RichTextBox2->setSelStart(7);
    w->RichTextBox2->setSelLength(6);
    const int snapshots = w->logic().UndoList().count();
    w->File1->highlightAll();

    int shown = 0;
    QTimer watch;
    // An interval of zero fires each time events are processed, which the transfer does while its
    // dialog is up.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog *progress = shownProgress(*w);
        if (!progress)
            return;
        // Counts the passes on which the dialog was seen, not the number of dialogs.
        ++shown;
        // The timer can fire again before the transfer has noticed the request, so a dialog that
        // was already cancelled is left alone.
        if (cancel && !progress->wasCanceled()) {
            if (how == QLatin1String("Esc"))
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    // Started before the click because the click returns only when the transfer has finished or
    // was called off.
    watch.start();
    w->Command1->click();
    watch.stop();

    // Without this the row could pass with no dialog at all, and cancelling would not have been
    // tried.
    QVERIFY(shown > 0);
    if (cancel) {
        // Cancelled: the replaced word is back, and the selection and the number of snapshots are
        // as they were before the click.
        QCOMPARE(w->RichTextBox2->text(), QStringLiteral("first\r\nsecond\r\n"));
        QCOMPARE(w->RichTextBox2->selStart(), 7);
        QCOMPARE(w->RichTextBox2->selLength(), 6);
        QCOMPARE(w->logic().UndoList().count(), snapshots);
    } else {
        // The block replaces "second" but not the line break after it. The text is therefore
        // "first", all the names with their endings, and then that old break as a blank line,
        // which the empty string at the end of the list stands for.
        QStringList lines{QStringLiteral("first")};
        lines << names;
        lines << QString();
        QCOMPARE(w->RichTextBox2->text(), crlf(lines));
        // One change, one snapshot, however many steps it took.
        QCOMPARE(w->logic().UndoList().count(), snapshots + 1);
    }
    QVERIFY(m_boxes.shown.isEmpty());
    // However it ended, the dialog must be off the screen when the click returns.
    QVERIFY(!shownProgress(*w));
}

void ListWindowTest::longUndoIsNotCancelled()
{
    // Undo that puts a long text back shows its progress, without Cancel: an
    // undo left half-done would not match the history.
    auto w = makeWindow(dir());
    QString big;
    // Grows until it holds at least two steps' worth of characters, so putting it back takes more
    // than one step and gives the dialog time to show. The lines already end in CR LF, so the text
    // read back can be compared with big as it is.
    for (int i = 0; big.size() < 2 * RichTextDocument::kStepCharacters; ++i)
        big += QStringLiteral("/home/anna/pictures/IMG_%1.JPG\r\n").arg(i);
    w->RichTextBox2->setSelText(big);
    w->Command3->click(); // Clear List
    QCOMPARE(w->RichTextBox2->textLength(), 0);
    int shown = 0;
    bool hadCancel = false;
    bool stayedUp = true;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog *progress = shownProgress(*w);
        if (!progress)
            return;
        ++shown;
        // Any push button in the dialog would be a way to cancel. The flag remembers one seen on
        // any pass, even if it was gone later.
        hadCancel = hadCancel || progress->findChild<QPushButton *>();
        // Esc would cancel an ordinary progress dialog. It is sent on every pass, and the dialog
        // has to remain visible each time.
        QTest::keyClick(progress, Qt::Key_Escape);
        stayedUp = stayedUp && progress->isVisible();
    });
    watch.start();
    w->cmdUndo->click();
    watch.stop();
    QVERIFY(shown > 0);
    QVERIFY(!hadCancel);
    QVERIFY(stayedUp);
    QCOMPARE(w->RichTextBox2->text(), big);
    QCOMPARE(w->logic().RedoList().count(), 1);
}

void ListWindowTest::addToListAtTheRoot_data()
{
    QTest::addColumn<bool>("includePath");
    QTest::addColumn<QString>("line");
    // The root's path already ends in a slash, so simply joining path, slash and name would give
    // "//a.txt".
    QTest::newRow("one separator") << true << "/a.txt";
    QTest::newRow("name alone") << false << "a.txt";
}

void ListWindowTest::addToListAtTheRoot()
{
    QFETCH(bool, includePath);
    QFETCH(QString, line);
    // The real root, with its listing served from memory: the test does not
    // write into the system's root directory.
    DirectoryEntries root;
    root.files = QStringList{"a.txt", "b.txt"};
    // The entry has to be there before makeWindow, because the window reads its directory while it
    // is built.
    m_lister.memory.insert(QStringLiteral("/"), root);
    auto w = makeWindow(QStringLiteral("/"));
    QCOMPARE(w->Dir1->path(), QStringLiteral("/"));
    QCOMPARE(w->File1->names(), (QStringList{"a.txt", "b.txt"}));
    if (includePath)
        w->pathz->trigger();
    highlight(w->File1, {"a.txt"});
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text(), crlf({line}));
}

void ListWindowTest::addNothingOverASelectedPassage()
{
    touch(m_tmp->filePath("a.txt"));
    auto w = makeWindow(dir());
    // Typed through the keyboard, so the history holds a snapshot per letter. The selection made
    // next, from 6 with length 5, is the word "world".
    QTest::keyClicks(w->RichTextBox2, "hello world");
    w->RichTextBox2->setSelStart(6);
    w->RichTextBox2->setSelLength(5);
    w->File1->clearHighlight();
    w->Command3->setEnabled(false);  // to see that the builder leaves these alone
    const int snapshots = w->logic().UndoList().count();
    w->Command1->click();
    // The empty block still replaces the passage, as one undoable change.
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("hello "));
    // Replacing five letters with nothing is still a change, so it gets exactly one snapshot, and
    // a single undo below brings the word back.
    QCOMPARE(w->logic().UndoList().count(), snapshots + 1);
    QVERIFY(!w->openss->isEnabled());
    QVERIFY(w->savess->isEnabled());
    // The command state refresh of the change has run: there is text.
    QVERIFY(w->Command3->isEnabled());
    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("hello world"));
}

void ListWindowTest::twoAdditionsInARow()
{
    for (const char *n : {"a.txt", "b.txt", "c.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    highlight(w->File1, {"a.txt"});
    w->Command1->click();
    highlight(w->File1, {"b.txt", "c.txt"});
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text(), crlf({"a.txt", "b.txt", "c.txt"}));
    // The caret stands after the inserted block, which is why the second addition followed the
    // first instead of landing in front of it.
    QCOMPARE(w->RichTextBox2->selStart(), w->RichTextBox2->textLength());
    // With the caret inside the document the block lands at the caret.
    w->RichTextBox2->setSelStart(0);
    highlight(w->File1, {"c.txt"});
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text(), crlf({"c.txt", "a.txt", "b.txt", "c.txt"}));
    // The window is not shown in this test, so the focus can be judged only if the window happens
    // to be active; otherwise the comparison holds by its second half.
    QCOMPARE(QApplication::focusWidget() == w->RichTextBox2 || !w->isActiveWindow(), true);
}

void ListWindowTest::doubleClickAddsEverySelectedFile()
{
    for (const char *n : {"a.txt", "b.txt", "c.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    highlight(w->File1, {"a.txt"});
    const QPoint at = w->File1->rowRect(2).center();
    // With Ctrl held the click adds row 2 to the highlighted row 0 instead of replacing it. The
    // click goes to the viewport because that is the widget the rows are drawn in.
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(rows(w->File1), (QList<int>{0, 2}));
    QTest::mouseDClick(w->File1->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    // The double-click's second press may flip the row again; whatever is
    // selected then is what goes in, in list order.
    QStringList expected;
    for (int row : rows(w->File1))
        expected << w->File1->names().at(row);
    // No click touches the row of a.txt, so it must be selected whatever became of the other one;
    // this also keeps the comparison below from passing on an empty list.
    QVERIFY(expected.contains("a.txt"));
    QCOMPARE(w->RichTextBox2->text(), crlf(expected));
}

void ListWindowTest::clearListThenUndo()
{
    for (const char *n : {"a.txt", "b.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->File1->highlightAll();
    w->Command1->click();
    const QString listed = w->RichTextBox2->text();
    QCOMPARE(listed, crlf({"a.txt", "b.txt"}));
    QVERIFY(w->ccll->isEnabled());
    // Put into the wrong state by hand, so that the check after the click shows that clearing
    // enabled the entry.
    w->openss->setEnabled(false);
    w->Command3->click();
    QVERIFY(w->RichTextBox2->text().isEmpty());
    QVERIFY(w->openss->isEnabled());
    QVERIFY(m_boxes.shown.isEmpty());  // no confirmation
    for (QWidget *off : std::initializer_list<QWidget *>{w->Command5, w->Command3, w->Command2})
        QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    QVERIFY(!w->ccll->isEnabled());
    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->text(), listed);
    QVERIFY(w->cmdRedo->isEnabled());
    // Clear List on an empty document changes nothing visible.
    auto empty = makeWindow(dir());
    // Called on the logic because Command3 is disabled while the document is empty and would
    // ignore a click.
    empty->logic().clearList();
    QVERIFY(empty->RichTextBox2->text().isEmpty());
}

// Goes back and forth over the same addition, each time by another way: menu, menu, toolbar,
// button. All three have to work on one history, so an undo from the menu must be open to redo
// from the button.
void ListWindowTest::undoRedoThroughButtonsMenuAndToolbar()
{
    for (const char *n : {"a.txt", "b.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->File1->highlightAll();
    w->Command1->click();
    QVERIFY(w->mnuUndo->isEnabled());
    QVERIFY(w->toolbarButton(5)->isEnabled());
    w->mnuUndo->trigger();
    QVERIFY(w->RichTextBox2->text().isEmpty());
    QVERIFY(w->mnuRedo->isEnabled() && w->cmdRedo->isEnabled() && w->toolbarButton(6)->isEnabled());
    // Only the snapshot made at load is left, so there is nothing more to undo, and every control
    // for it has to say so.
    QVERIFY(!w->cmdUndo->isEnabled() && !w->toolbarButton(5)->isEnabled());
    w->mnuRedo->trigger();
    QCOMPARE(w->RichTextBox2->text(), crlf({"a.txt", "b.txt"}));
    w->toolbarButton(5)->trigger();
    QVERIFY(w->RichTextBox2->text().isEmpty());
    w->cmdRedo->click();
    QCOMPARE(w->RichTextBox2->text(), crlf({"a.txt", "b.txt"}));
    // A new change empties the redo history.
    w->cmdUndo->click();
    // Typing after an undo starts a new branch. The undone addition can no longer be reached, and
    // the redo controls have to be disabled with it.
    QTest::keyClicks(w->RichTextBox2, "x");
    QVERIFY(!w->cmdRedo->isEnabled());
    QVERIFY(w->logic().RedoList().isEmpty());
}

// In picture view the document and the list's options must not change, even through a control that
// is still enabled. Each command is tried in turn against the text and the snapshot count taken
// before, and at the end the list view has to work as usual again.
void ListWindowTest::pictureModeGuards()
{
    for (const char *n : {"a.jpg", "b.jpg"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    highlight(w->File1, {"a.jpg"});
    w->Command1->click();
    const QString text = w->RichTextBox2->text();
    const int snapshots = w->logic().UndoList().count();

    w->Check1->click();
    QVERIFY(w->pictureView());
    // A text that no hint contains, so any hint written by the moves below would show.
    w->statusPanel->setText(QStringLiteral("before"));

    w->File1->highlightAll();
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text(), text);
    w->Command3->click();
    // Enabled by hand, because a disabled action would ignore the trigger and the row would show
    // nothing about the command's own check for picture view. cmdUndo is treated the same way
    // further down.
    w->ccll->setEnabled(true);
    w->ccll->trigger();
    w->toolbarButtonClick(QStringLiteral("c"));
    QCOMPARE(w->RichTextBox2->text(), text);
    w->File1->clearHighlight();
    w->selectss->trigger();
    QVERIFY(rows(w->File1).isEmpty());
    // This time everything is highlighted first: in list view a click on the background clears the
    // highlight, and here it must not.
    w->File1->highlightAll();
    QTest::mouseClick(w->findChild<QWidget *>("background"), Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(rows(w->File1), (QList<int>{0, 1}));
    w->pathz->trigger();
    QVERIFY(!w->pathz->isChecked());
    w->statusbar->trigger();
    QVERIFY(w->statusbar->isChecked());
    QVERIFY(!w->StatusBar1->isHidden());
    w->cmdUndo->setEnabled(true);
    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->text(), text);
    QCOMPARE(w->logic().UndoList().count(), snapshots);
    // Hints over the buttons are not written; the others are.
    for (QWidget *button : std::initializer_list<QWidget *>{w->Command1, w->Command5, w->Command2, w->Command3,
                                                            w->Command4, w->Check1}) {
        // Two positions one pixel apart, so the button sees the pointer move over it and not
        // merely arrive.
        QTest::mouseMove(button, button->rect().center());
        QTest::mouseMove(button, button->rect().center() + QPoint(1, 0));
    }
    QCOMPARE(w->statusPanel->text(), QStringLiteral("before"));
    // The label is not one of the silenced buttons. Its hint also shows that the mouse moves do
    // reach the window, so the unchanged text above means something.
    QTest::mouseMove(w->Label5, w->Label5->rect().center());
    QCOMPARE(w->statusPanel->text(), QStringLiteral("Is your name anna?"));
    // Ctrl+A selects nothing in the file list, nor in the pattern field.
    w->File1->clearHighlight();
    w->File1->setFocus();
    QTest::keyClick(w->File1, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(rows(w->File1).isEmpty());
    w->Text2->setFocus();
    // Any selection the field may have had is removed first, so one found after the key could only
    // come from Ctrl+A.
    w->Text2->deselect();
    QTest::keyClick(w->Text2, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!w->Text2->hasSelectedText());
    // Help, the About box and quitting still work.
    w->instr->trigger();
    QCOMPARE(m_help.paths.size(), 1);
    m_boxes.answers = {MsgAnswer::Cancel};
    w->Command4->click();
    QCOMPARE(m_boxes.shown.size(), 1);

    // Back in list view everything works again.
    w->Check1->click();
    QVERIFY(!w->pictureView());
    w->Command3->click();
    QVERIFY(w->RichTextBox2->text().isEmpty());
    // The view entry ticks the box too.
    w->view->trigger();
    QVERIFY(w->Check1->isChecked());
}

void ListWindowTest::quitQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("stillOpen");
    // Eight ways of quitting, each answered both ways, make sixteen rows. Every way must ask the
    // same question and obey the answer.
    for (const char *how : {"Esc in the document", "Esc in the file list", "Esc in the pattern field", "Command4",
                            "quitter", "Ctrl+Q", "toolbar a", "close box"}) {
        QTest::addRow("%s, Cancel", how) << how << MsgAnswer::Cancel << true;
        QTest::addRow("%s, OK", how) << how << MsgAnswer::Ok << false;
    }
}

void ListWindowTest::quitQuestion()
{
    QFETCH(QString, how);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, stillOpen);
    touch(m_tmp->filePath("a.txt"));
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The menu's shortcuts such as Ctrl+Q are matched by Qt only in the active window.
    QApplication::setActiveWindow(w.get());
    w->File1->highlightAll();
    w->Command1->click();
    const QString text = w->RichTextBox2->text();
    m_boxes.answers = {answer};
    if (how == QLatin1String("Esc in the document"))
        QTest::keyClick(w->RichTextBox2, Qt::Key_Escape);
    else if (how == QLatin1String("Esc in the file list"))
        QTest::keyClick(w->File1, Qt::Key_Escape);
    else if (how == QLatin1String("Esc in the pattern field"))
        QTest::keyClick(w->Text2, Qt::Key_Escape);
    else if (how == QLatin1String("Command4"))
        QTest::mouseClick(w->Command4, Qt::LeftButton);
    else if (how == QLatin1String("quitter"))
        w->quitter->trigger();
    else if (how == QLatin1String("Ctrl+Q")) {
        w->RichTextBox2->setFocus();
        QTest::keyClick(w->RichTextBox2, Qt::Key_Q, Qt::ControlModifier);
    } else if (how == QLatin1String("toolbar a"))
        w->toolbarButton(1)->trigger();
    else
        w->close();
    // Exactly one question, also after OK: the command then closes the window, and that close must
    // not ask a second time.
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown.first().text, QStringLiteral("Quit Quillmark Now?"));
    QCOMPARE(m_boxes.shown.first().title, QStringLiteral("Quit?"));
    QCOMPARE(m_boxes.shown.first().buttons, MsgButtons::OkCancel);
    QCOMPARE(m_boxes.shown.first().icon, MsgIcon::Question);
    QCOMPARE(w->isVisible(), stillOpen);
    // Cancel changes nothing.
    QCOMPARE(w->RichTextBox2->text(), text);
}

void ListWindowTest::menuKeysWinOverTheFields_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key");
    QTest::newRow("Ctrl+A in the pattern field") << "Text2" << "Ctrl+A";
    QTest::newRow("Ctrl+A in the document") << "RichTextBox2" << "Ctrl+A";
    QTest::newRow("Ctrl+A in the file list") << "File1" << "Ctrl+A";
    QTest::newRow("Ctrl+V in the document") << "RichTextBox2" << "Ctrl+V";
    QTest::newRow("Ctrl+V in the pattern field") << "Text2" << "Ctrl+V";
    QTest::newRow("Del in the document") << "RichTextBox2" << "Del";
}

// Gives the key to a field that has a meaning of its own for it and checks that the menu entry
// acted instead. The document holds "hello world" with "hello " selected, and the clipboard holds
// a word, so a select-all or a paste by the field itself would show.
void ListWindowTest::menuKeysWinOverTheFields()
{
    QFETCH(QString, focus);
    QFETCH(QString, key);
    for (const char *n : {"a.txt", "b.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::setActiveWindow(w.get());
    QTest::keyClicks(w->RichTextBox2, "hello world");
    w->RichTextBox2->setSelStart(0);
    w->RichTextBox2->setSelLength(6);
    m_list.clipboard.content = QStringLiteral("pasted");
    QWidget *target = w->findChild<QWidget *>(focus);
    target->setFocus();
    // The focus may arrive only after some events have been processed, so the test waits for it
    // instead of reading it once.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const QKeySequence sequence(key);
    QTest::keySequence(target, sequence);

    if (key == QLatin1String("Ctrl+A")) {
        // Select All in FileList, not the field's own select-all.
        QCOMPARE(rows(w->File1), (QList<int>{0, 1}));
        // A select-all in the document would have made this 11, the length of the whole text.
        QCOMPARE(w->RichTextBox2->selLength(), 6);
        QVERIFY(!w->Text2->hasSelectedText());
    } else if (key == QLatin1String("Ctrl+V")) {
        // Picture view, not paste.
        QVERIFY(w->Check1->isChecked());
        // Had the document handled the key itself, "pasted" would now stand in place of the
        // selected "hello ".
        QCOMPARE(w->RichTextBox2->text(), QStringLiteral("hello world"));
        // The switch wrote the picture pattern; nothing was pasted.
        QCOMPARE(w->Text2->text(), picture_text::pattern);
    } else {
        // The Delete entry: recorded like any edit.
        QCOMPARE(w->RichTextBox2->text(), QStringLiteral("world"));
        // The deletion has to be in the window's history, so one undo brings the six characters
        // back.
        w->cmdUndo->click();
        QCOMPARE(w->RichTextBox2->text(), QStringLiteral("hello world"));
    }
}

void ListWindowTest::ctrlKeysDoNotReachTheDocument()
{
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::setActiveWindow(w.get());
    w->RichTextBox2->setFocus();
    QTest::keyClicks(w->RichTextBox2, "abc");
    w->RichTextBox2->setSelStart(0);
    w->RichTextBox2->setSelLength(3);
    m_list.clipboard.content.clear();
    QTest::keyClick(w->RichTextBox2, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w->RichTextBox2, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("abc"));
    // The number of writes is checked and not just the content, so that even writing an empty text
    // would be noticed.
    QCOMPARE(m_list.clipboard.writes, 0);
    // The Copy entry copies, through the clipboard port.
    w->mnuCopy->trigger();
    QCOMPARE(m_list.clipboard.content, QStringLiteral("abc"));
    // Exactly Ctrl is discarded: Ctrl+Left does not move the caret. With
    // Shift as well the document handles the key and selects the word.
    w->RichTextBox2->setSelStart(3);
    QTest::keyClick(w->RichTextBox2, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(w->RichTextBox2->selStart(), 3);
    QTest::keyClick(w->RichTextBox2, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    // From 3 back to the start of the word: the selection begins at 0 and covers the 3 letters of
    // "abc".
    QCOMPARE(w->RichTextBox2->selStart(), 0);
    QCOMPARE(w->RichTextBox2->selLength(), 3);
}

void ListWindowTest::filterItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("shown");
    // Row numbers in the filtered list, not in the directory: for "*.exe" the single file shown is
    // row 0.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("focusFiles");
    const QStringList all{"a.cur", "b.gif", "c.ico", "d.jpg", "e.wmf", "f.bmp", "index.HTML", "notes.txt",
                          "page.asp", "report.doc", "run.bat", "setup.exe", "sheet.pdf", "story.rtf"};
    const QStringList pictures{"a.cur", "b.gif", "c.ico", "d.jpg", "e.wmf", "f.bmp"};
    // The only item that selects nothing. It merely widens the list to all files, and for that
    // reason the test does not add anything after it.
    QTest::newRow("selects") << "selects" << "*.*" << all << QList<int>{} << false;
    QTest::newRow("exe") << "exe" << "*.exe" << QStringList{"setup.exe"} << QList<int>{0} << false;
    QTest::newRow("Allprg") << "Allprg" << "*.exe;*.bat;*.com" << QStringList{"run.bat", "setup.exe"}
                            << QList<int>{0, 1} << false;
    QTest::newRow("DOC") << "DOC" << "*.doc" << QStringList{"report.doc"} << QList<int>{0} << false;
    QTest::newRow("TXT") << "TXT" << "*.txt" << QStringList{"notes.txt"} << QList<int>{0} << false;
    QTest::newRow("RTF") << "RTF" << "*.rtf" << QStringList{"story.rtf"} << QList<int>{0} << false;
    QTest::newRow("pdfiles") << "pdfiles" << "*.pdf" << QStringList{"sheet.pdf"} << QList<int>{0} << false;
    QTest::newRow("alltxt") << "alltxt" << "*.doc;*.txt;*.rtf;*.pdf"
                            << QStringList{"notes.txt", "report.doc", "sheet.pdf", "story.rtf"}
                            << QList<int>{0, 1, 2, 3} << false;
    QTest::newRow("JPG") << "JPG" << "*.jpg" << QStringList{"d.jpg"} << QList<int>{0} << true;
    QTest::newRow("GIF") << "GIF" << "*.gif" << QStringList{"b.gif"} << QList<int>{0} << true;
    QTest::newRow("BMP") << "BMP" << "*.bmp" << QStringList{"f.bmp"} << QList<int>{0} << true;
    QTest::newRow("psdfiles writes wmf") << "psdfiles" << "*.wmf" << QStringList{"e.wmf"} << QList<int>{0} << true;
    QTest::newRow("iconz") << "iconz" << "*.ico" << QStringList{"c.ico"} << QList<int>{0} << true;
    QTest::newRow("cursor") << "cursor" << "*.cur" << QStringList{"a.cur"} << QList<int>{0} << true;
    // Shows six files but selects only the first, unlike alltxt, which selects everything it
    // shows.
    QTest::newRow("Allpicture selects the first") << "Allpicture" << "*.jpg;*.gif;*.bmp;*.wmf;*.ico;*.cur"
                                                   << pictures << QList<int>{0} << true;
    // index.HTML matches "*.html", so the patterns must be applied without regard to case.
    QTest::newRow("htm") << "htm" << "*.htm;*.html" << QStringList{"index.HTML"} << QList<int>{0} << false;
    QTest::newRow("Allinternet") << "Allinternet" << "*.htm;*.html;*.asp;*.dhtml;*.shtml"
                                 << QStringList{"index.HTML", "page.asp"} << QList<int>{0, 1} << false;
}

void ListWindowTest::filterItems()
{
    QFETCH(QString, item);
    QFETCH(QString, pattern);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, selected);
    QFETCH(bool, focusFiles);
    for (const char *n : {"a.cur", "b.gif", "c.ico", "d.jpg", "e.wmf", "f.bmp", "index.HTML", "notes.txt",
                          "page.asp", "report.doc", "run.bat", "setup.exe", "sheet.pdf", "story.rtf"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::setActiveWindow(w.get());
    // The focus starts elsewhere, so finding it in the file list afterwards is the item's doing.
    w->RichTextBox2->setFocus();
    w->Text2->setText(QStringLiteral("*.zzz"));  // so that even "*.*" has to change the field
    QVERIFY(!w->Command1->isEnabled() || w->File1->count() == 0);
    w->findChild<QAction *>(item)->trigger();
    QCOMPARE(w->Text2->text(), pattern);
    QCOMPARE(w->File1->names(), shown);
    QCOMPARE(rows(w->File1), selected);
    // A false in the table only means that the focus is not checked for this item, not that it
    // must stay where it was.
    if (focusFiles)
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->File1));
    QVERIFY(m_boxes.shown.isEmpty());
    if (item != QLatin1String("selects")) {
        QVERIFY(w->Command1->isEnabled());
        // Add to List takes over what the item selected.
        w->Command1->click();
        QStringList lines;
        // Turns the selected rows back into names through the filtered list. For Allpicture that
        // is row 0 alone, so only a.cur is added although six files are shown.
        for (int row : selected)
            lines << shown.at(row);
        QCOMPARE(w->RichTextBox2->text(), crlf(lines));
    }
}

void ListWindowTest::directoryChangeRefreshesCommands()
{
    QDir root(dir());
    QVERIFY(root.mkdir("empty") && root.mkdir("full"));
    touch(root.filePath("full/a.txt"));
    auto w = makeWindow(root.filePath("full"));
    QVERIFY(w->Command1->isEnabled());
    // Changing the directory box has to carry through to the file list and on to the button: no
    // files, nothing to add.
    QVERIFY(w->Dir1->setPath(root.filePath("empty")));
    QCOMPARE(w->File1->path(), root.filePath("empty"));
    QVERIFY(!w->Command1->isEnabled());
    QVERIFY(w->Dir1->setPath(root.filePath("full")));
    QVERIFY(w->Command1->isEnabled());
    // A picture item on an empty directory selects nothing and disables Add to List.
    w->Dir1->setPath(root.filePath("empty"));
    // The item tries to select the first picture, and here there is none. It has to cope without a
    // message and leave the button disabled.
    w->findChild<QAction *>("Allpicture")->trigger();
    QCOMPARE(w->File1->count(), 0);
    QVERIFY(!w->Command1->isEnabled());
    QVERIFY(m_boxes.shown.isEmpty());
}

void ListWindowTest::includePathAndStatusBarOptions()
{
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!w->includePath());
    w->pathz->trigger();
    QVERIFY(w->pathz->isChecked());
    QVERIFY(w->includePath());
    w->pathz->trigger();
    QVERIFY(!w->pathz->isChecked());

    // isVisible can be used in this test because the window itself is shown; it is true only when
    // the window and the bar both are.
    QVERIFY(w->StatusBar1->isVisible());
    w->statusbar->trigger();
    QVERIFY(!w->statusbar->isChecked());
    QVERIFY(!w->StatusBar1->isVisible());
    w->statusbar->trigger();
    QVERIFY(w->statusbar->isChecked());
    QVERIFY(w->StatusBar1->isVisible());
}

void ListWindowTest::hints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Command1") << "Command1" << "Transfer the filename(s) on the left to the list on the right.";
    QTest::newRow("Command5") << "Command5" << "Save the slected items in the listbox above this button.";
    QTest::newRow("Command2") << "Command2" << "Print to your deafult printer";
    QTest::newRow("Command3") << "Command3" << "Clear the list above this button. ";
    QTest::newRow("Command4") << "Command4" << "Quit Quillmark";
    QTest::newRow("Check1") << "Check1"
                            << "View picture (print, save and open functions do not work in this mode)!";
    QTest::newRow("Label5") << "Label5" << "Is your name anna?";
    // The background has a hint of its own, "Quillmark 3", which differs from the start text
    // "Quillmark 3.0"; that difference is how startTextStaysUntilTheMouseMoves notices an unwanted
    // hint.
    QTest::newRow("background") << "background" << "Quillmark 3";
}

namespace {

// A spot of the background itself, clear of every control.
QPoint clearSpot(QWidget *background)
{
    // Searches from the bottom row upwards in steps of 7 pixels and takes the first point with no
    // child widget on it. x starts at 1 and y stays above 0, so a point that was found is never
    // (0, 0), and a null result can only mean that nothing was clear.
    for (int y = background->height() - 1; y > 0; y -= 7) {
        for (int x = 1; x < background->width(); x += 7) {
            if (!background->childAt(x, y))
                return QPoint(x, y);
        }
    }
    return {};
}

} // namespace

void ListWindowTest::hints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *background = w->findChild<QWidget *>("background");
    // Looked for after the window is shown, when the controls have their final places.
    const QPoint clear = clearSpot(background);
    QVERIFY(!clear.isNull());
    QWidget *c = control == QLatin1String("background") ? background : w->findChild<QWidget *>(control);
    QVERIFY(c);
    const QPoint target = c == background ? clear : c->rect().center();
    // Real moves: from elsewhere onto the control, then within it.
    QTest::mouseMove(background, c == background ? w->Label5->geometry().center() : clear);
    // The first move brings the pointer onto the control, the second moves it within the control.
    // The start point was chosen away from the target, so the pointer cannot have been resting
    // there already.
    QTest::mouseMove(c, target);
    QTest::mouseMove(c, target + QPoint(1, 1));
    QCOMPARE(w->statusPanel->text(), hint);
}

// The window opens under a pointer that has not moved: the start text stays.
void ListWindowTest::startTextStaysUntilTheMouseMoves_data()
{
    QTest::addColumn<QString>("under");
    QTest::newRow("background") << "background";
    QTest::newRow("Label5") << "Label5";
    QTest::newRow("Command4") << "Command4";
}

void ListWindowTest::startTextStaysUntilTheMouseMoves()
{
    QFETCH(QString, under);
    auto w = makeWindow(dir());
    // Covers the whole available screen, so that the pointer placed below is certain to lie over
    // the window when it appears.
    w->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    w->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    auto *c = under == QLatin1String("background") ? w->findChild<QWidget *>("background")
                                                    : w->findChild<QWidget *>(under);
    QVERIFY(c);
    // The pointer rests where the control will be; the window comes up under
    // it, and the platform reports that it entered.
    QCursor::setPos(w->mapToGlobal(QPoint(0, 0)) + c->mapTo(w.get(), QPoint(2, 2)));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Sent by hand to the background and then to the control, so the case is tested even where the
    // platform reports nothing. Entering alone is not a move and must not write a hint.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), c->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w->findChild<QWidget *>("background"), &enter);
    QCoreApplication::sendEvent(c, &enter);
    // Leaves time for a hint that would be written with a delay, before the text is compared.
    QTest::qWait(50);
    QCOMPARE(w->statusPanel->text(), QStringLiteral("Quillmark 3.0"));
}

void ListWindowTest::bannerSwapWithoutFlicker()
{
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The plain banner gives way to the lit one on a move over it, so Image1 and Image2 change
    // places; of the two, one is hidden at any time.
    QTest::mouseMove(w->Image1, w->Image1->rect().center());
    QTest::mouseMove(w->Image1, w->Image1->rect().center() + QPoint(1, 1));
    QVERIFY(w->Image1->isHidden());
    QVERIFY(!w->Image2->isHidden());
    // A text of the test's own: if a move over the lit banner got through to the background, the
    // background's hint would overwrite it.
    w->statusPanel->setText(QStringLiteral("lit"));
    // Moving over the lit banner keeps it lit: the move does not reach the
    // background, which would switch it back.
    QTest::mouseMove(w->Image2, QPoint(10, 10));
    QTest::mouseMove(w->Image2, QPoint(20, 12));
    QVERIFY(!w->Image2->isHidden());
    QVERIFY(w->Image1->isHidden());
    QCOMPARE(w->statusPanel->text(), QStringLiteral("lit"));
    // A click on it opens the help.
    QTest::mouseClick(w->Image2, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_help.paths.size(), 1);
    // The background switches it back.
    QTest::mouseMove(w->findChild<QWidget *>("background"), clearSpot(w->findChild<QWidget *>("background")));
    QVERIFY(!w->Image1->isHidden());
    QVERIFY(w->Image2->isHidden());
    QCOMPARE(w->statusPanel->text(), QStringLiteral("Quillmark 3"));
}

void ListWindowTest::backgroundClickDeselects()
{
    for (const char *n : {"a.txt", "b.txt"})
        touch(m_tmp->filePath(n));
    auto w = makeWindow(dir());
    w->File1->highlightAll();
    QTest::mouseClick(w->findChild<QWidget *>("background"), Qt::LeftButton, {}, QPoint(300, 300));
    QVERIFY(rows(w->File1).isEmpty());
    // Select All in FileList selects every entry again.
    w->selectss->trigger();
    QCOMPARE(rows(w->File1), (QList<int>{0, 1}));
}

void ListWindowTest::helpOpensContents()
{
    auto w = makeWindow(dir());
    w->instr->trigger();
    // The ninth button does the same as the menu entry, hence two requests. Only the end of the
    // path is compared, because the folder in front of it depends on where the program lies.
    w->toolbarButton(9)->trigger();
    QCOMPARE(m_help.paths.size(), 2);
    QVERIFY(m_help.paths.first().endsWith(QLatin1String("/Quillmark.html")));
    QCOMPARE(m_help.owners.first(), w.get());
}

// The window asks its opener for Radical Select and serves it through the
// link: the directory box both ways, the scratch box replaced, the block
// transfer one step of Undo; in picture view it asks for nothing.
void ListWindowTest::radicalSelectOpensThroughItsOpener()
{
    QVERIFY(QDir(dir()).mkpath(QStringLiteral("sub")));
    auto w = makeWindow(dir());
    qm::test::RecordingRadicalSelectOpener &opener = m_list.radicalSelect;
    // init does not reset this recorder, so the test does it itself before it counts the requests.
    opener = qm::test::RecordingRadicalSelectOpener();
    w->RichTextBox2->setSelText(QStringLiteral("doc "));
    // Old text in the scratch box, which setScratchText must replace and not add to.
    w->RichTextBox3->setSelText(QStringLiteral("stale"));
    const QString sub = dir() + QStringLiteral("/sub");
    // Runs inside the trigger below, in the place of the Radical Select window: it gets the link
    // to the list window and uses it as that window would. The locals it captures by reference are
    // alive during that call.
    opener.onOpen = [&](ListWindowLink &link) {
        link.setScratchText(QStringLiteral("a\r\nb\r\n"));
        QCOMPARE(w->RichTextBox3->text(), QStringLiteral("a\r\nb\r\n"));
        // The callback answers true every time, so the transfer runs to its end. The block goes to
        // the caret, which stands after "doc ", and leaves the scratch box empty.
        link.blockTransfer([](std::int64_t, std::int64_t) { return true; });
        link.setDirectory(sub);
    };
    w->radi->trigger();
    QCOMPARE(opener.parents, QList<QWidget *>{w.get()});
    QCOMPARE(opener.directories, QStringList{dir()});
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("doc a\r\nb\r\n"));
    QCOMPARE(w->RichTextBox3->textLength(), 0);
    QCOMPARE(w->Dir1->path(), sub);
    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("doc "));

    // The function object refers to locals of this test, while the recorder belongs to m_list and
    // lives on, so it is taken out again before the second trigger.
    opener.onOpen = nullptr;
    w->Check1->click();
    QVERIFY(w->pictureView());
    w->radi->trigger();
    // Still the one request from before: in picture view the opener is not called at all.
    QCOMPARE(opener.parents.size(), 1);
}

void ListWindowTest::aboutAndSystemInfoAreModalAndFresh_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("window");
    QTest::newRow("system entry") << "system" << "qm::frmSystemInfo";
    QTest::newRow("toolbar f") << "f" << "qm::frmSystemInfo";
    QTest::newRow("toolbar g") << "g" << "qm::Form2";
}

void ListWindowTest::aboutAndSystemInfoAreModalAndFresh()
{
    QFETCH(QString, how);
    QFETCH(QString, window);
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QList<QPointer<QWidget>> opened;
    // Opened twice, because only the second round can show that a window is made anew each time
    // and the first was not kept for reuse.
    for (int i = 0; i < 2; ++i) {
        ModalSeen seen;
        closeNextModal(&seen);
        if (how == QLatin1String("system"))
            w->system->trigger();
        else
            w->toolbarButtonClick(how);
        QCOMPARE(seen.className, window);
        QVERIFY(seen.modal);
        QCOMPARE(seen.parent, w.get());
        opened << seen.dialog;
        // A window deleted through deleteLater goes away only when that event is delivered, and
        // the test function does not return to an event loop here. Sending the event by hand lets
        // the guarded pointers turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each opening made its own window, and none is left behind.
    QVERIFY(opened.at(0).isNull());
    QVERIFY(opened.at(1).isNull());
    // No dialog may stay behind hidden as a child of the window either; such leftovers would pile
    // up with each opening.
    QVERIFY(w->findChildren<QDialog *>().isEmpty());
}

void ListWindowTest::rightClickShowsTheEditMenu()
{
    auto w = makeWindow(dir());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::keyClicks(w->RichTextBox2, "abc");
    QPointer<QMenu> shown;
    // Set up before the click, since the click may not return while the menu is open. The lambda
    // notes which menu is up and closes it, which also lets such a blocked click return.
    QTimer::singleShot(50, [&] {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    QTest::mouseClick(w->RichTextBox2->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // Waits until the timer has run, so it works whether or not the click returned at once. The
    // menu belongs to the window and survives being closed, so the pointer can still be compared
    // with mnuEdit.
    QTRY_COMPARE(shown.data(), w->mnuEdit);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the test class, with its Q_OBJECT, is declared in this source file and not in a header.
QTEST_MAIN(ListWindowTest)
#include "tst_window_aber.moc"
