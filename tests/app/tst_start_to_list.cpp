// A user's first listing, as the program runs it: splash, OK, the chooser's
// default "Print or Save Filenames", OK, two files highlighted, Add to List,
// Undo, Redo, quit.

#include "browser/browser_file_list.h"
#include "common/fake_list_window_services.h"
#include "common/fake_rename_window_services.h"
#include "common/fake_splash_services.h"
#include "common/top_level.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/list_window_logic.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm;
using namespace qm::test;

class TestStartToList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setProgramLanguage(Language::English); }

    void listTwoFilesFromStartUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"beach.jpg", "notes.txt", "README"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));

        FakeSplashServices start; // the desktop: 1024 x 768 without a task bar
        FakeListWindowServices list;
        FakeRenameWindowServices rename;
        list.userNames.answers = {QStringLiteral("anna")};
        PosixDirectoryLister lister;
        OrderedMessageBoxes &boxes = list.boxes;

        start.opener.onList = [s = list.services({.directoryLister = &lister})] { aber::showNew(s); };
        start.opener.onRenamer = [s = rename.services({.directoryLister = &lister})] { frmMain::showNew(s); };

        auto *splash = new Scroll(start.services());
        QVERIFY(splash->Form_Load());
        QCOMPARE(displayClass(), DisplayClass::Screen1024);
        splash->show();
        splash->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Form5 *chooser = topLevel<Form5>();
        QVERIFY(chooser);
        // The default choice, untouched.
        QVERIFY(chooser->Option1->isChecked());
        QCOMPARE(chooser->Option1->text(), QStringLiteral("Print or Save Filenames"));
        chooser->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topLevel<Form5>());
        QVERIFY(!topLevel<frmMain>());

        aber *window = topLevel<aber>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Quillmark 3.0  (Print & Save)"));
        QVERIFY(window->isMaximized());
        QCOMPARE(window->Label5->text(), QStringLiteral("Username: anna"));
        // Boxes so far: none from the list window.
        const int boxesBefore = boxes.shown.size();

        FileListBox *files = window->File1;
        QCOMPARE(files->names(), QStringList({"beach.jpg", "notes.txt", "README"}));
        files->setHighlighted(0, true);
        files->setHighlighted(2, true);
        window->Command1->click();
        const QString listed = QStringLiteral("beach.jpg\r\nREADME\r\n");
        QCOMPARE(window->RichTextBox2->text(), listed);
        QVERIFY(window->Command5->isEnabled() && window->Command2->isEnabled() && window->Command3->isEnabled());

        window->cmdUndo->click();
        QVERIFY(window->RichTextBox2->text().isEmpty());
        QVERIFY(!window->cmdUndo->isEnabled());
        window->cmdRedo->click();
        QCOMPARE(window->RichTextBox2->text(), listed);
        QVERIFY(!window->cmdRedo->isEnabled());
        QCOMPARE(boxes.shown.size(), boxesBefore);

        // Esc: the quit question; Cancel keeps the window, OK ends it.
        boxes.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
        window->RichTextBox2->setFocus();
        QTest::keyClick(window->RichTextBox2, Qt::Key_Escape);
        QCOMPARE(boxes.shown.size(), boxesBefore + 1);
        QCOMPARE(boxes.shown.last().text, QStringLiteral("Quit Quillmark Now?"));
        QVERIFY(topLevel<aber>());
        QTest::keyClick(window->RichTextBox2, Qt::Key_Escape);
        QCOMPARE(boxes.shown.size(), boxesBefore + 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topLevel<aber>());
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(TestStartToList)
#include "tst_start_to_list.moc"
