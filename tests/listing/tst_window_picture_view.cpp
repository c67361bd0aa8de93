// Picture view in the list window, offscreen, on real picture files made by
// the fixtures: each type clicked in turn shows with its size line, keyboard
// moves preview too, a non-picture empties both boxes, the stretch rule on
// real sizes, the view entry, and switching off and on again.

#include "browser/browser_file_list.h"
#include "common/fake_message_boxes.h"
#include "common/fake_list_window_services.h"
#include "common/fake_window_ports.h"
#include "common/test_tree.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/picture_fixtures.h"
#include "listing/picture_view_logic.h"
#include "platform/posix_directory_lister.h"
#include "platform/qt_picture_loader.h"
#include "common/wmf_player_path.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qm;

namespace {

using qm::test::writeFile;

// Tells what the label holds, not whether it can be seen: pixmap() is null after clear() and when
// none was set, while a hidden label can still hold one. offAndOnKeepsPatternAndPreview depends on
// that difference.
bool hasPicture(const QLabel *label)
{
    return !label->pixmap().isNull();
}

} // namespace

// One object runs all the tests, so its members outlive each of them. init() renews the pointer
// counts, the temporary folder and the display class; the other fakes keep their state, such as
// the clipboard text put in by viewEntrySwitchesLikeTheCheckBox. Each test writes its files first,
// then opens its own window on them with makeWindow(), and that local window is gone before
// cleanup() runs.
class PictureViewWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachTypeShowsWithItsSizeLine();
    void keyboardMovePreviews();
    void switchOnWithoutCurrentEntry();
    void firstDownAfterSwitchingOnPreviewsTheFirstFile();
    void entriesWhileOnAndOff();
    void notAPictureEmptiesBothBoxes();
    void undrawableWmfShowsItsOwnSize_data();
    void undrawableWmfShowsItsOwnSize();
    void stretchOnRealSizes_data();
    void stretchOnRealSizes();
    void viewEntrySwitchesLikeTheCheckBox();
    void offAndOnKeepsPatternAndPreview();
    void largePhotographShows();

private:
    std::unique_ptr<aber> makeWindow();
    void click(aber &w, const QString &name);

    qm::test::FakeListWindowServices m_list;
    // Another name for the counter inside m_list, so it must be declared after it.
    qm::test::CountingPointer &m_pointer = m_list.pointer;
    PosixDirectoryLister m_lister;
    QtPictureLoader m_loader{0, 0, qm::test::wmfPlayerPath()};
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_startDir;
};

void PictureViewWindowTest::initTestCase()
{
    // The size lines are compared with English text, so the language is fixed before any window is
    // built.
    setProgramLanguage(Language::English);
    m_startDir = QDir::currentPath();
}

void PictureViewWindowTest::init()
{
    // Assigns new counts into the same object instead of replacing it, so m_list and this
    // reference still see one counter.
    m_pointer = qm::test::CountingPointer();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // The box sizes and stretch limits expected below are those of the 800 screen, so the class
    // must be set before a window is laid out.
    setDisplayClass(DisplayClass::Screen800);
}

void PictureViewWindowTest::cleanup()
{
    // Leaves the temporary folder before it is deleted; otherwise the process would stay in a
    // folder that no longer exists.
    QDir::setCurrent(m_startDir);
    m_tmp.reset();
    setDisplayClass(DisplayClass::None);
}

std::unique_ptr<aber> PictureViewWindowTest::makeWindow()
{
    // The window is given no path: it lists the current folder, so this has to come before it is
    // built.
    QDir::setCurrent(m_tmp->path());
    // The lister and the loader are lent as plain pointers. They belong to the test object and so
    // outlive the window.
    auto w = std::make_unique<aber>(m_list.services({.directoryLister = &m_lister, .pictureLoader = &m_loader}));
    w->show();
    // A window that never appears is reported as null, because QVERIFY cannot be used in a
    // function that returns a value. Each caller checks the result itself.
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

// Clicks a file as a user would, through the mouse. If the name is not listed the test is marked
// as failed, but QVERIFY2 returns only from this helper and the calling test runs on.
void PictureViewWindowTest::click(aber &w, const QString &name)
{
    const int row = int(w.File1->names().indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    // The row must be scrolled into view before its rectangle is taken, since the click lands at a
    // point of the viewport.
    w.File1->scrollTo(w.File1->model()->index(row, 0));
    QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, w.File1->rowRect(row).center());
}

void PictureViewWindowTest::eachTypeShowsWithItsSizeLine()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    writeFile(m_tmp->filePath(QStringLiteral("notes.txt")), "text");
    auto w = makeWindow();
    QVERIFY(w);
    // The six pictures and notes.txt.
    QCOMPARE(w->File1->count(), 7);
    w->Check1->click();
    QVERIFY(w->pictureView());
    QCOMPARE(w->Text2->text(), picture_text::pattern);
    QCOMPARE(w->File1->count(), 6); // the pattern leaves the pictures
    QVERIFY(w->Image3->isVisible() && w->Image4->isVisible());
    QVERIFY(!w->RichTextBox2->isVisible());
    for (const char *name : {"picture.jpg", "picture.gif", "picture.bmp", "picture.wmf", "picture.ico", "picture.cur"}) {
        // Both boxes are emptied first, or the picture of the previous name would satisfy the wait
        // below before the new one has arrived.
        w->Image3->clear();
        w->Image4->clear();
        const int waits = m_pointer.waits;
        click(*w, QString::fromLatin1(name));
        // A WMF is drawn by the player's process while the window goes on.
        QTRY_VERIFY2(hasPicture(w->Image3), name);
        // Not waited for: once the large box is filled, the thumbnail must be filled too.
        QVERIFY2(hasPicture(w->Image4), name);
        const qint64 size = QFileInfo(m_tmp->filePath(QString::fromLatin1(name))).size();
        QCOMPARE(w->Label2->text(), QStringLiteral("Filesize= %1 bytes").arg(size));
        // Every fixture is small: its own size, unstretched.
        QCOMPARE(w->Label3->text(), picture_text::stretchOff);
        QCOMPARE(w->Image3->size(), w->Image3->pixmap().size());
        // Each click shows the wait pointer exactly once, also for the WMF that another process
        // draws.
        QCOMPARE(m_pointer.waits, waits + 1);
        // Restores may run ahead of waits, as switching the view on restores the pointer too, so
        // only a missing restore fails here.
        QCOMPARE(m_pointer.restores - m_pointer.waits >= 0, true);
    }
    // The icon shows its largest picture.
    click(*w, QStringLiteral("picture.ico"));
    QCOMPARE(w->Image3->pixmap().size(), QSize(48, 48));
    // The thumbnail scales whatever it shows to its box.
    QVERIFY(w->Image4->hasScaledContents());
    // At 96 DPI a pixel is 15 twips, so 600 twips make a box of 40 x 40 pixels.
    QCOMPARE(w->Image4->size(), QSize(twipsToPixelsX(600), twipsToPixelsY(600)));
}

void PictureViewWindowTest::keyboardMovePreviews()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    auto w = makeWindow();
    QVERIFY(w);
    // Keyboard focus is given only to widgets of the active window, so it is activated before
    // setFocus().
    QApplication::setActiveWindow(w.get());
    w->Check1->click();
    click(*w, QStringLiteral("picture.bmp"));
    QCOMPARE(w->Label2->text(), QStringLiteral("Filesize= %1 bytes").arg(QFileInfo(m_tmp->filePath(QStringLiteral("picture.bmp"))).size()));
    w->File1->setFocus();
    // The row below must exist, so picture.bmp must not be the last entry.
    const int row = w->File1->currentIndex().row();
    QTest::keyClick(w->File1, Qt::Key_Down);
    QCOMPARE(w->File1->currentIndex().row(), row + 1);
    // The name is read from the list, so the test does not depend on how the files are sorted.
    const QString next = w->File1->names().at(row + 1);
    QCOMPARE(w->Label2->text(), QStringLiteral("Filesize= %1 bytes").arg(QFileInfo(m_tmp->filePath(next)).size()));
}

void PictureViewWindowTest::switchOnWithoutCurrentEntry()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    auto w = makeWindow();
    QVERIFY(w);
    // Counted from here, because opening the window may already have restored the pointer.
    const int restores = m_pointer.restores;
    QApplication::setActiveWindow(w.get());
    w->Check1->click();
    // The list may have made its first entry current as it took the focus;
    // the user chose none, so nothing shows.
    QVERIFY(w->Image3->isVisible() && w->Label2->isVisible() && w->Label3->isVisible());
    QVERIFY(!hasPicture(w->Image3) && !hasPicture(w->Image4));
    QVERIFY(w->Label2->text().isEmpty() && w->Label3->text().isEmpty());
    QCOMPARE(m_pointer.restores, restores + 1);
    // The view entry's second run finds no current entry either.
    w->Check1->click();
    // The click above switched the view off, so this trigger switches it on again.
    w->view->trigger();
    QVERIFY(!hasPicture(w->Image3) && w->Label2->text().isEmpty());
}

void PictureViewWindowTest::firstDownAfterSwitchingOnPreviewsTheFirstFile()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    auto w = makeWindow();
    QVERIFY(w);
    QApplication::setActiveWindow(w.get());
    w->Check1->click();
    QVERIFY(w->File1->hasFocus());
    // Nothing is highlighted: the focus shows on the first row, which is no
    // choice yet, and Down chooses it.
    QVERIFY(w->File1->highlightedRows().isEmpty());
    QCOMPARE(w->File1->currentIndex().row(), 0);
    QVERIFY(w->Label2->text().isEmpty());
    QTest::keyClick(w->File1, Qt::Key_Down);
    QCOMPARE(w->File1->currentIndex().row(), 0);
    QCOMPARE(w->File1->highlightedRows(), QList<int>{0});
    const QString first = w->File1->names().at(0);
    QCOMPARE(w->Label2->text(), QStringLiteral("Filesize= %1 bytes").arg(QFileInfo(m_tmp->filePath(first)).size()));
    // Row 0 is now a real choice, so this Down moves on as usual, from 0 to 1; the one before went
    // from 0 to 0.
    QTest::keyClick(w->File1, Qt::Key_Down);
    const QString second = w->File1->names().at(1);
    QCOMPARE(w->Label2->text(), QStringLiteral("Filesize= %1 bytes").arg(QFileInfo(m_tmp->filePath(second)).size()));
}

void PictureViewWindowTest::entriesWhileOnAndOff()
{
    auto w = makeWindow();
    QVERIFY(w);
    // findChild() gives null for an unknown name and the loops use the result directly, so every
    // name listed must be the object name of a QAction in the window.
    const auto action = [&w](const char *name) { return w->findChild<QAction *>(QLatin1String(name)); };
    w->Check1->click();
    for (const char *off : {"exe", "Allprg", "DOC", "TXT", "RTF", "pdfiles", "alltxt", "htm", "Allinternet", "selectss",
                            "selects", "openss", "mnuPaste", "mnuUndo", "mnuRedo", "mnuSelectAll"})
        QVERIFY2(!action(off)->isEnabled(), off);
    for (const char *on : {"JPG", "GIF", "BMP", "psdfiles", "iconz", "cursor", "Allpicture", "view", "quitter"})
        QVERIFY2(action(on)->isEnabled(), on);
    QVERIFY(!w->Command1->isEnabled());
    QVERIFY(w->view->isChecked());
    for (int position = 2; position <= 6; ++position)
        QVERIFY(!w->toolbarButton(position)->isEnabled());
    QVERIFY(!w->cmdUndo->isVisible() && !w->cmdRedo->isVisible() && !w->Label1->isVisible());

    w->Check1->click();
    for (const char *on : {"exe", "Allprg", "DOC", "TXT", "RTF", "pdfiles", "alltxt", "htm", "Allinternet", "selectss",
                           "selects"})
        QVERIFY2(action(on)->isEnabled(), on);
    // checker2 does not set these; they wait for their own commands.
    for (const char *off : {"openss", "mnuPaste", "mnuUndo", "mnuRedo", "mnuSelectAll"})
        QVERIFY2(!action(off)->isEnabled(), off);
    QVERIFY(!w->view->isChecked());
    QVERIFY(w->RichTextBox2->isVisible() && w->cmdUndo->isVisible() && w->Label1->isVisible());
    QVERIFY(!w->Image3->isVisible() && !w->Label2->isVisible());
}

void PictureViewWindowTest::notAPictureEmptiesBothBoxes()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    writeFile(m_tmp->filePath(QStringLiteral("notes.txt")), "not a picture at all");
    auto w = makeWindow();
    QVERIFY(w);
    w->Check1->click();
    click(*w, QStringLiteral("picture.gif"));
    QVERIFY(hasPicture(w->Image3));
    // Kept to show that the line changes; this works because the GIF and the 20 bytes of notes.txt
    // differ in size.
    const QString sizeLine = w->Label2->text();
    // Reachable by typing another pattern.
    w->Text2->setText(QStringLiteral("*.*"));
    // click() looks the name up without waiting, so the list must have followed the new pattern by
    // the time setText() returns.
    click(*w, QStringLiteral("notes.txt"));
    QVERIFY(!hasPicture(w->Image3));
    QVERIFY(!hasPicture(w->Image4));
    // The size line is the clicked file's, not the picture's before it.
    QCOMPARE(w->Label2->text(),
             QStringLiteral("Filesize= %1 bytes").arg(QFileInfo(m_tmp->filePath(QStringLiteral("notes.txt"))).size()));
    QVERIFY(w->Label2->text() != sizeLine);
    // The stretch line is not emptied with the boxes: without a picture it reads as unstretched.
    QCOMPARE(w->Label3->text(), picture_text::stretchOff);
    QCOMPARE(m_pointer.restores >= m_pointer.waits, true);
}

// A WMF that cannot be drawn shows no picture and its own size, whether it
// is refused at once or by the player's process later.
void PictureViewWindowTest::undrawableWmfShowsItsOwnSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = qm::test::wmfPicture(2880, 1440, 1440);
    // The first half of a good file, so it begins properly and then breaks off.
    QTest::newRow("cut short") << whole.left(whole.size() / 2);
    // The player's process dies drawing its text (found by fuzzing).
    QFile crash(qEnvironmentVariable("QM_SOURCE_DIR")
                + QStringLiteral("/tests/platform/fuzz_wmf_corpus/crash-player-text-null.wmf"));
    // If QM_SOURCE_DIR does not lead to the source tree, the test stops here instead of running a
    // row with no bytes.
    QVERIFY(crash.open(QIODevice::ReadOnly));
    QTest::newRow("the player dies drawing it") << crash.readAll();
}

void PictureViewWindowTest::undrawableWmfShowsItsOwnSize()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    writeFile(m_tmp->filePath(QStringLiteral("broken.wmf")), bytes);
    auto w = makeWindow();
    QVERIFY(w);
    w->Check1->click();
    click(*w, QStringLiteral("picture.gif"));
    // A picture is shown first, so that one left standing after the broken file would be noticed.
    QTRY_VERIFY(hasPicture(w->Image3));
    const QString gifLine = w->Label2->text();
    QCOMPARE(
        gifLine,
        QStringLiteral("Filesize= %1 bytes").arg(QFileInfo(m_tmp->filePath(QStringLiteral("picture.gif"))).size()));
    click(*w, QStringLiteral("broken.wmf"));
    const QString brokenLine = QStringLiteral("Filesize= %1 bytes").arg(bytes.size());
    // The refusal may come later from the player's process, so the new size line is waited for;
    // the boxes must be empty by then.
    QTRY_COMPARE(w->Label2->text(), brokenLine);
    QVERIFY(!hasPicture(w->Image3));
    QVERIFY(!hasPicture(w->Image4));
    // Waited for as well, since the pointer may be restored after the line has changed.
    QTRY_COMPARE(m_pointer.restores >= m_pointer.waits, true);
}

void PictureViewWindowTest::stretchOnRealSizes_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("stretched");
    // At 96 DPI: 300 x 250 pixels are 7938 x 6615 HIMETRIC, over both
    // limits of "800" (6285, 5580); 300 x 100 only over the width.
    QTest::newRow("both limits") << QSize(300, 250) << true;
    // The height of 100 pixels is 2646 HIMETRIC, under 5580, and one limit exceeded is not enough
    // to stretch.
    QTest::newRow("width only") << QSize(300, 100) << false;
    // 1323 x 1058 HIMETRIC, under both limits.
    QTest::newRow("small") << QSize(50, 40) << false;
}

void PictureViewWindowTest::stretchOnRealSizes()
{
    QFETCH(QSize, pixels);
    QFETCH(bool, stretched);
    // The rows are worked out for 96 DPI; at another resolution the same pixels would give other
    // HIMETRIC sizes.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    writeFile(m_tmp->filePath(QStringLiteral("p.bmp")), qm::test::bmpPicture(pixels.width(), pixels.height()));
    auto w = makeWindow();
    QVERIFY(w);
    w->Check1->click();
    click(*w, QStringLiteral("p.bmp"));
    QCOMPARE(w->Label3->text(), stretched ? picture_text::stretchOn : picture_text::stretchOff);
    QCOMPARE(w->Image3->hasScaledContents(), stretched);
    // The limits serve again as the box size, now in twips: 6285 x 5580 is 419 x 372 pixels.
    // Unstretched, the box takes the size of the picture.
    QCOMPARE(w->Image3->size(), stretched ? QSize(twipsToPixelsX(6285), twipsToPixelsY(5580)) : pixels);
    // The top left corner stays at 356, 104 pixels whether stretched or not.
    QCOMPARE(w->Image3->pos(), QPoint(twipsToPixelsX(5340), twipsToPixelsY(1560)));
}

void PictureViewWindowTest::viewEntrySwitchesLikeTheCheckBox()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    auto w = makeWindow();
    QVERIFY(w);
    QApplication::setActiveWindow(w.get());
    w->RichTextBox2->setFocus();
    // Something to paste, so that a paste by mistake would show in the text box, which has the
    // focus.
    m_list.clipboard.content = QStringLiteral("pasted");
    // Ctrl+V is the view entry: the mode switches, nothing is pasted.
    QTest::keySequence(w->RichTextBox2, QKeySequence(Qt::CTRL | Qt::Key_V));
    QVERIFY(w->Check1->isChecked());
    QVERIFY(w->view->isChecked());
    QVERIFY(w->RichTextBox2->text().isEmpty());
    QCOMPARE(w->Text2->text(), picture_text::pattern);
    w->view->trigger();
    QVERIFY(!w->Check1->isChecked());
    QVERIFY(!w->view->isChecked());
    QVERIFY(w->RichTextBox2->isVisible());
}

void PictureViewWindowTest::offAndOnKeepsPatternAndPreview()
{
    QVERIFY(qm::test::writePictureSet(m_tmp->path()));
    auto w = makeWindow();
    QVERIFY(w);
    w->Check1->click();
    click(*w, QStringLiteral("picture.wmf"));
    QTRY_VERIFY(hasPicture(w->Image3));
    // Kept as an image, because images can be compared by their pixels and pixmaps cannot.
    const QImage shown = w->Image3->pixmap().toImage();
    const QString sizeLine = w->Label2->text();
    w->Check1->click();
    QCOMPARE(w->Text2->text(), picture_text::pattern);
    QVERIFY(!w->Image3->isVisible());
    // Switching off hides the box but leaves its picture in it.
    QVERIFY(hasPicture(w->Image3));
    w->Check1->click();
    QCOMPARE(w->Text2->text(), picture_text::pattern);
    QVERIFY(w->Image3->isVisible());
    // Compared without waiting, although a WMF takes time to draw: the same picture must be there
    // as soon as the view is back.
    QCOMPARE(w->Image3->pixmap().toImage(), shown);
    QCOMPARE(w->Label2->text(), sizeLine);
    QCOMPARE(w->File1->names().at(w->File1->currentIndex().row()), QStringLiteral("picture.wmf"));
}

void PictureViewWindowTest::largePhotographShows()
{
    // 20000 x 20000 pixels, more than a picture is decoded whole: decoded
    // smaller, shown stretched, with its size line.
    writeFile(m_tmp->filePath(QStringLiteral("large.jpg")), qm::test::flatJpeg(20000, 20000));
    auto w = makeWindow();
    QVERIFY(w);
    w->Check1->click();
    click(*w, QStringLiteral("large.jpg"));
    QVERIFY(hasPicture(w->Image3));
    QVERIFY(hasPicture(w->Image4));
    // 20000 pixels are about 529167 HIMETRIC at 96 DPI, far over both limits.
    QCOMPARE(w->Label3->text(), picture_text::stretchOn);
    const qint64 size = QFileInfo(m_tmp->filePath(QStringLiteral("large.jpg"))).size();
    QCOMPARE(w->Label2->text(), QStringLiteral("Filesize= %1 bytes").arg(size));
    const QImage shown = w->Image3->pixmap().toImage();
    // The whole picture would have 400 million pixels; the one shown must keep to the loader's
    // limit, which is itself allowed.
    QVERIFY(qint64(shown.width()) * shown.height() <= QtPictureLoader::kReducedPixels);
    // The middle must still be the mid grey of the file, give or take 8 for JPEG loss and scaling,
    // so a blank or black result fails.
    QVERIFY(std::abs(qGray(shown.pixel(shown.width() / 2, shown.height() / 2)) - 128) <= 8);
}

// Creates the QApplication that widgets need, then runs the slots in the order they are declared.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PictureViewWindowTest)
#include "tst_window_picture_view.moc"
