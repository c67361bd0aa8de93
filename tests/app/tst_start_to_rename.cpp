// A user's first rename, as the program runs it: splash, OK, "Rename
// Filenames", OK, three files highlighted, SELECT, a new name, RENAME, OK.

#include "browser/browser_file_list.h"
#include "common/fake_rename_window_services.h"
#include "common/fake_splash_services.h"
#include "common/top_level.h"
#include "platform/posix_directory_lister.h"
#include "renamer/frmMain.h"
#include "resources/strings.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "shell/display.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm;
using namespace qm::test;

namespace {

// Reads the disk itself and not the window's list, so the check on the rename does not depend on
// what the program shows. Hidden files are included, so a stray dot file would fail the
// comparison.
QStringList filesIn(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // This sort goes by character code, so capitals come first: "Holiday0003.Set.JPG" stands
    // before "notes.txt".
    names.sort();
    return names;
}

} // namespace

class TestStartToRename : public QObject
{
    Q_OBJECT
private slots:
    // The captions and messages below are compared in English, so the language is set before any
    // window is made.
    void initTestCase() { setProgramLanguage(Language::English); }

    void renameThreeFilesFromStartUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"beach.jpg", "notes.txt", "README", "Sun.Set.JPG"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        const QString previous = QDir::currentPath();
        // The rename window lists the current directory, so this must come before it opens. The
        // setting holds for the whole process, hence the saved path.
        QVERIFY(QDir::setCurrent(dir.path()));

        FakeSplashServices start; // the desktop: 1024 x 768 without a task bar
        FakeRenameWindowServices fakes;
        PosixDirectoryLister lister;

        // Runs when the chooser's second option is confirmed. The services hold a pointer to the
        // local lister, which reads the real temporary directory.
        start.opener.onRenamer = [s = fakes.services({.directoryLister = &lister})] { frmMain::showNew(s); };

        auto *splash = new Scroll(start.services());
        QVERIFY(splash->Form_Load());
        QCOMPARE(displayClass(), DisplayClass::Screen1024);
        splash->show();
        QCOMPARE(splash->Label1->text(), QStringLiteral("Ver 3.0"));
        splash->Command1->click();
        // No event loop runs here, so windows that close with a deferred delete go only when those
        // events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Form5 *chooser = topLevel<Form5>();
        QVERIFY(chooser);
        QVERIFY(chooser->Option1->isChecked());
        QCOMPARE(chooser->Option2->text(), QStringLiteral("Rename Filenames"));
        // The first option is preselected, so OK alone would not lead to the renamer.
        chooser->Option2->click();
        chooser->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topLevel<Form5>());

        frmMain *window = topLevel<frmMain>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Quillmark 3.0  (Rename)"));

        // The start directory's files, in the file list's order.
        FileListBox *files = window->File1;
        QCOMPARE(files->names(), QStringList({"beach.jpg", "notes.txt", "README", "Sun.Set.JPG"}));
        // Row 1, notes.txt, is left out to show that a file not selected keeps its name.
        for (int row : {0, 2, 3})
            files->setHighlighted(row, true);
        window->Command1->click();
        QCOMPARE(window->List2->count(), 3);

        window->Text3->setText(QStringLiteral("Holiday"));
        // The boxes are answered inside click(), so both answers must be queued first: one for the
        // question, one for the closing message.
        fakes.boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
        const int before = fakes.boxes.shown.size();
        window->Command3->click();

        QCOMPARE(fakes.boxes.shown.size(), before + 2);
        QCOMPARE(fakes.boxes.shown.at(before).text, QStringLiteral("Rename the selected file(s)?"));
        QCOMPARE(fakes.boxes.shown.at(before + 1).text, QStringLiteral("Renaiming Complete"));
        QCOMPARE(fakes.boxes.shown.at(before + 1).title, QStringLiteral("Stop"));
        // The number follows the selection order, and what stands after the first dot is kept:
        // Sun.Set.JPG becomes Holiday0003.Set.JPG. README has no dot, so its whole name becomes
        // the ending.
        QCOMPARE(filesIn(dir.path()),
                 QStringList({"Holiday0001.jpg", "Holiday0002.README", "Holiday0003.Set.JPG", "notes.txt"}));
        // The file list shows the new names and the selection is empty again.
        QCOMPARE(files->names(), QStringList({"Holiday0001.jpg", "Holiday0002.README",
                                              "Holiday0003.Set.JPG", "notes.txt"}));
        QCOMPARE(window->List2->count(), 0);
        QVERIFY(!window->Command3->isEnabled());

        fakes.boxes.answers = {MsgAnswer::Ok};
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topLevel<frmMain>());
        // Leave the directory before dir goes out of scope and deletes it.
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(TestStartToRename)
#include "tst_start_to_rename.moc"
