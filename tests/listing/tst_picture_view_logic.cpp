// Picture view below its widgets, over fakes: the stretch rule of every
// display class, the switch in both directions step by step, the preview of
// the current entry and its failures.

#include "common/list_window_logic_harness.h"
#include "fake_picture_view.h"
#include "listing/picture_view_logic.h"
#include "shell/error_numbers.h"

#include <QTest>

using namespace qm;
using namespace qm::test;
using C = ListControl;
using I = PictureViewItem;
using E = PictureMenuEntry;

Q_DECLARE_METATYPE(DisplayClass)

namespace {

const QString kDir = QStringLiteral("/home/anna/pictures");

QString pathOf(const QString &name)
{
    return kDir + QLatin1Char('/') + name;
}

struct Harness : ListWindowLogicHarness<>
{
    Harness() { files.dir = kDir; }
    // Check1 as the user ticks it: the flag changes, the switch runs.
    void setCheck(bool on)
    {
        window.picture = on;
        picture.switchView();
    }
    void addFile(const QString &name, int w, int h, std::int64_t bytes, int loadError = 0, int lengthError = 0)
    {
        loader.files.insert(pathOf(name), {w, h, bytes, loadError, lengthError});
    }
    void click(const QString &name)
    {
        view.current = name;
        picture.preview();
    }

    FakePictureView view;
    FakePictureLoader loader;
    PictureViewLogic picture{PictureViewPorts{window, files, view, loader, pointer, logic}};
};

const FakePicture *shown(const PictureHandle &p)
{
    return dynamic_cast<const FakePicture *>(p.get());
}

} // namespace

class TestPictureViewLogic : public QObject
{
    Q_OBJECT
private slots:
    void init() { setDisplayClass(DisplayClass::Screen640); }
    void cleanup() { setDisplayClass(DisplayClass::None); }

    void stretchRule_data();
    void stretchRule();
    void otherDisplayClassKeepsStretchAndSize();
    void switchOnSteps();
    void switchOffSteps();
    void secondRunChangesNothing();
    void switchOnWithoutCurrentEntry();
    void previewShowsTheClickedFile();
    void previewDoesNothingInListView();
    void notAPictureEmptiesBothBoxes();
    void otherFailuresKeepTheBoxes_data();
    void otherFailuresKeepTheBoxes();
    void offAndOnKeepsPatternAndPreview();
    void slowLoadShowsWhenItFinishes();
    void nextPreviewDropsTheSlowOne();
    void windowGoneIgnoresTheSlowLoad();
};

void TestPictureViewLogic::stretchRule_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("stretched");
    QTest::addColumn<int>("boxW"); // twips
    QTest::addColumn<int>("boxH");
    const auto own = [](int himetric) { return himetricToTwips(himetric); };
    QTest::newRow("640 both exceeded") << DisplayClass::Screen640 << 7000 << 4000 << true << 4215 << 3855;
    QTest::newRow("640 width only") << DisplayClass::Screen640 << 7000 << 3000 << false << own(7000) << own(3000);
    QTest::newRow("640 height only") << DisplayClass::Screen640 << 5000 << 4000 << false << own(5000) << own(4000);
    QTest::newRow("640 at both limits") << DisplayClass::Screen640 << 6285 << 3855 << false << own(6285) << own(3855);
    QTest::newRow("800 width 6285") << DisplayClass::Screen800 << 6285 << 6000 << false << own(6285) << own(6000);
    QTest::newRow("800 width 6286") << DisplayClass::Screen800 << 6286 << 6000 << true << 6285 << 5580;
    QTest::newRow("800 height at limit") << DisplayClass::Screen800 << 6286 << 5580 << false << own(6286) << own(5580);
    QTest::newRow("1024 both exceeded") << DisplayClass::Screen1024 << 9736 << 7231 << true << 9735 << 7230;
    QTest::newRow("1024 small") << DisplayClass::Screen1024 << 2540 << 2540 << false << 1440 << 1440;
}

void TestPictureViewLogic::stretchRule()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, stretched);
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    setDisplayClass(displayClass);
    Harness t;
    t.addFile(QStringLiteral("p.jpg"), w, h, 20480);
    t.setCheck(true);
    t.click(QStringLiteral("p.jpg"));
    QCOMPARE(t.view.stretch, stretched);
    QCOMPARE(t.view.widthTwips, boxW);
    QCOMPARE(t.view.heightTwips, boxH);
    QCOMPARE(t.view.stretchLine, stretched ? picture_text::stretchOn : picture_text::stretchOff);
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 20480 bytes"));
}

void TestPictureViewLogic::otherDisplayClassKeepsStretchAndSize()
{
    setDisplayClass(DisplayClass::None);
    Harness t;
    t.addFile(QStringLiteral("p.jpg"), 99999, 99999, 7);
    t.view.widthTwips = 123;
    t.view.heightTwips = 456;
    t.setCheck(true);
    t.click(QStringLiteral("p.jpg"));
    QVERIFY(t.view.stretch);
    QCOMPARE(t.view.widthTwips, 123);
    QCOMPARE(t.view.heightTwips, 456);
    QVERIFY(t.view.stretchLine.isEmpty());
    QVERIFY(shown(t.view.image3));
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 7 bytes"));
}

void TestPictureViewLogic::switchOnSteps()
{
    Harness t;
    t.view.log.clear();
    t.setCheck(true);
    for (C c : {C::openss, C::mnuPaste, C::savess, C::printerss, C::mnuPrintPreview, C::newss, C::fontss, C::mnuUndo,
                C::mnuSelectAll, C::mnuRedo, C::mnuCut, C::mnuDelete, C::mnuCopy, C::ToolbarButton2, C::ToolbarButton3,
                C::ToolbarButton4, C::ToolbarButton5, C::ToolbarButton6, C::Command1})
        QVERIFY2(!t.window.isEnabled(c), qPrintable(listControlName(c) + QString::number(int(c))));
    for (C c : {C::ToolbarButton1, C::ToolbarButton7, C::ToolbarButton8, C::ToolbarButton9})
        QVERIFY(t.window.isEnabled(c));
    for (E e : {E::selectss, E::selects, E::exe, E::Allprg, E::DOC, E::TXT, E::RTF, E::pdfiles, E::alltxt, E::htm,
                E::Allinternet})
        QCOMPARE(t.view.menuEnabled.value(e, true), false);
    QCOMPARE(t.view.menuEnabled.size(), 11); // the picture entries are left alone
    for (I i : {I::Label2, I::Label3, I::Image3, I::Image4})
        QVERIFY(t.view.visible.value(i));
    for (I i : {I::cmdUndo, I::cmdRedo, I::Label1, I::RichTextBox2})
        QVERIFY(!t.view.visible.value(i, true));
    QCOMPARE(t.view.pattern, picture_text::pattern);
    QVERIFY(t.view.viewChecked);
    QCOMPARE(t.files.focusCount, 1);

    // The order: labels, the document's controls hidden, the boxes shown,
    // the pattern, the check mark, the filter entries; the file list gets the
    // focus last.
    const QStringList &log = t.view.log;
    const auto at = [&log](const QString &entry) { return log.indexOf(entry); };
    QCOMPARE(log.first(), QStringLiteral("visible %1 1").arg(int(I::Label2)));
    QVERIFY(at(QStringLiteral("menu %1 0").arg(int(E::selects))) < at(QStringLiteral("visible %1 0").arg(int(I::cmdUndo))));
    QVERIFY(at(QStringLiteral("visible %1 1").arg(int(I::Image4))) < at(QStringLiteral("visible %1 1").arg(int(I::Image3))));
    QVERIFY(at(QStringLiteral("visible %1 1").arg(int(I::Image3))) < at(QStringLiteral("pattern ") + picture_text::pattern));
    QVERIFY(at(QStringLiteral("pattern ") + picture_text::pattern) < at(QStringLiteral("check 1")));
    QVERIFY(at(QStringLiteral("check 1")) < at(QStringLiteral("menu %1 0").arg(int(E::exe))));
    QCOMPARE(log.last(), QStringLiteral("menu %1 0").arg(int(E::Allinternet)));
}

void TestPictureViewLogic::switchOffSteps()
{
    Harness t;
    t.files.setFiles({QStringLiteral("a.jpg")});
    t.doc.setSelText(QStringLiteral("names\r\n"));
    t.setCheck(true);
    t.view.log.clear();
    const int focus = t.files.focusCount;
    t.setCheck(false);
    for (I i : {I::Label2, I::Label3, I::Image3, I::Image4})
        QVERIFY(!t.view.visible.value(i));
    for (I i : {I::cmdUndo, I::cmdRedo, I::Label1, I::RichTextBox2})
        QVERIFY(t.view.visible.value(i));
    for (E e : {E::selectss, E::selects, E::exe, E::Allprg, E::DOC, E::TXT, E::RTF, E::pdfiles, E::alltxt, E::htm,
                E::Allinternet})
        QVERIFY(t.view.menuEnabled.value(e));
    QVERIFY(!t.view.viewChecked);
    QCOMPARE(t.files.focusCount, focus + 1);
    // checker2 set the document commands from the document, and Add to List
    // from the file list.
    for (C c : {C::savess, C::printerss, C::mnuPrintPreview, C::newss, C::fontss, C::mnuCut, C::mnuCopy, C::mnuDelete,
                C::ToolbarButton2, C::ToolbarButton3, C::ToolbarButton4, C::Command1})
        QVERIFY2(t.window.isEnabled(c), qPrintable(listControlName(c)));
    // What checker2 does not set stays disabled.
    for (C c : {C::openss, C::mnuPaste, C::mnuUndo, C::mnuRedo, C::mnuSelectAll})
        QVERIFY2(!t.window.isEnabled(c), qPrintable(listControlName(c)));
    // No preview in list view, and the pattern stays.
    QVERIFY(t.loader.loads.isEmpty());
    QCOMPARE(t.view.pattern, picture_text::pattern);
    QCOMPARE(t.view.log.first(), QStringLiteral("visible %1 0").arg(int(I::Label2)));
}

void TestPictureViewLogic::secondRunChangesNothing()
{
    // The view entry sets the flag (one run) and runs the switch again.
    for (bool on : {true, false}) {
        Harness t;
        t.addFile(QStringLiteral("a.gif"), 1000, 1000, 99);
        t.setCheck(true);
        t.click(QStringLiteral("a.gif"));
        if (!on)
            t.setCheck(false);
        const auto enabled = t.window.enabled;
        const auto visible = t.view.visible;
        const auto menus = t.view.menuEnabled;
        const QString pattern = t.view.pattern;
        const int refills = t.view.patternRefills;
        const QString size = t.view.sizeLine, stretch = t.view.stretchLine;
        const int w = t.view.widthTwips, h = t.view.heightTwips;
        t.picture.switchView();
        QCOMPARE(t.window.enabled, enabled);
        QCOMPARE(t.view.visible, visible);
        QCOMPARE(t.view.menuEnabled, menus);
        QCOMPARE(t.view.pattern, pattern);
        QCOMPARE(t.view.patternRefills, refills);
        QCOMPARE(t.view.sizeLine, size);
        QCOMPARE(t.view.stretchLine, stretch);
        QCOMPARE(t.view.widthTwips, w);
        QCOMPARE(t.view.heightTwips, h);
        QCOMPARE(t.view.viewChecked, on);
        QVERIFY(shown(t.view.image3));
    }
}

void TestPictureViewLogic::switchOnWithoutCurrentEntry()
{
    Harness t;
    t.view.current = QStringLiteral("old.jpg"); // the refill takes it away
    t.pointer.log.clear();
    t.setCheck(true);
    QVERIFY(t.view.current.isEmpty());
    QVERIFY(t.loader.loads.isEmpty());
    QVERIFY(!t.view.image3 && !t.view.image4);
    QVERIFY(t.view.sizeLine.isEmpty() && t.view.stretchLine.isEmpty());
    QVERIFY(t.view.visible.value(I::Image3) && t.view.visible.value(I::Label2));
    QCOMPARE(t.pointer.log, QStringList{QStringLiteral("restore")});
}

void TestPictureViewLogic::previewShowsTheClickedFile()
{
    Harness t;
    t.addFile(QStringLiteral("a.bmp"), 2000, 1000, 1234);
    t.setCheck(true);
    t.pointer.log.clear();
    t.view.log.clear();
    t.click(QStringLiteral("a.bmp"));
    QCOMPARE(t.loader.loads, QStringList{pathOf(QStringLiteral("a.bmp"))});
    QCOMPARE(shown(t.view.image3)->path(), pathOf(QStringLiteral("a.bmp")));
    QCOMPARE(shown(t.view.image4)->path(), pathOf(QStringLiteral("a.bmp")));
    QCOMPARE(t.pointer.log, (QStringList{QStringLiteral("wait"), QStringLiteral("restore")}));
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 1234 bytes"));
    QCOMPARE(t.view.stretchLine, picture_text::stretchOff);
    // The document is hidden and both boxes shown before the load.
    QCOMPARE(t.view.log.mid(0, 3), (QStringList{QStringLiteral("visible %1 0").arg(int(I::RichTextBox2)),
                                                QStringLiteral("visible %1 1").arg(int(I::Image3)),
                                                QStringLiteral("visible %1 1").arg(int(I::Image4))}));
}

void TestPictureViewLogic::previewDoesNothingInListView()
{
    Harness t;
    t.addFile(QStringLiteral("a.bmp"), 2000, 1000, 1234);
    t.pointer.log.clear();
    t.click(QStringLiteral("a.bmp"));
    QVERIFY(t.loader.loads.isEmpty());
    QVERIFY(t.view.log.isEmpty());
    QVERIFY(t.pointer.log.isEmpty());
}

void TestPictureViewLogic::notAPictureEmptiesBothBoxes()
{
    Harness t;
    t.addFile(QStringLiteral("a.jpg"), 7000, 4000, 555);
    t.addFile(QStringLiteral("notes.txt"), 0, 0, 10, err::InvalidPicture);
    t.setCheck(true);
    t.click(QStringLiteral("a.jpg"));
    QVERIFY(t.view.image3 && t.view.image4);
    t.pointer.log.clear();
    t.click(QStringLiteral("notes.txt"));
    QVERIFY(!t.view.image3);
    QVERIFY(!t.view.image4);
    // The size line is the clicked file's; the stretch line keeps its text.
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 10 bytes"));
    QCOMPARE(t.view.stretchLine, picture_text::stretchOn);
    QCOMPARE(t.pointer.log, (QStringList{QStringLiteral("wait"), QStringLiteral("restore")}));
}

void TestPictureViewLogic::otherFailuresKeepTheBoxes_data()
{
    QTest::addColumn<int>("loadError");
    QTest::addColumn<int>("lengthError");
    QTest::addColumn<bool>("newPicture");
    QTest::addColumn<QString>("sizeLine"); // of the clicked file, or none
    QTest::newRow("gone before loading") << err::FileNotFound << err::FileNotFound << false << QString();
    QTest::newRow("unreadable, its size known")
        << err::PermissionDenied << 0 << false << QStringLiteral("Filesize= 666 bytes");
    QTest::newRow("gone before its length") << 0 << err::FileNotFound << true << QString();
}

void TestPictureViewLogic::otherFailuresKeepTheBoxes()
{
    QFETCH(int, loadError);
    QFETCH(int, lengthError);
    QFETCH(bool, newPicture);
    QFETCH(QString, sizeLine);
    Harness t;
    t.addFile(QStringLiteral("a.jpg"), 100, 100, 555);
    t.addFile(QStringLiteral("b.jpg"), 7000, 4000, 666, loadError, lengthError);
    t.setCheck(true);
    t.click(QStringLiteral("a.jpg"));
    t.pointer.log.clear();
    t.click(QStringLiteral("b.jpg"));
    QCOMPARE(shown(t.view.image3)->path(), pathOf(newPicture ? QStringLiteral("b.jpg") : QStringLiteral("a.jpg")));
    QVERIFY(t.view.image4);
    QCOMPARE(t.view.sizeLine, sizeLine);
    // The stretch line changed only when the load before the failure did.
    QCOMPARE(t.view.stretchLine, newPicture ? picture_text::stretchOn : picture_text::stretchOff);
    QCOMPARE(t.pointer.log.last(), QStringLiteral("restore"));
    QCOMPARE(t.pointer.log.count(QStringLiteral("wait")), 1);
}

void TestPictureViewLogic::offAndOnKeepsPatternAndPreview()
{
    Harness t;
    t.addFile(QStringLiteral("a.jpg"), 7000, 4000, 555);
    t.setCheck(true);
    QCOMPARE(t.view.patternRefills, 1);
    t.click(QStringLiteral("a.jpg"));
    t.setCheck(false);
    QCOMPARE(t.view.pattern, picture_text::pattern);
    QCOMPARE(shown(t.view.image3)->path(), pathOf(QStringLiteral("a.jpg")));
    t.setCheck(true);
    // The pattern field already held the picture pattern: no refill, the
    // current entry stays and shows again.
    QCOMPARE(t.view.pattern, picture_text::pattern);
    QCOMPARE(t.view.patternRefills, 1);
    QCOMPARE(shown(t.view.image3)->path(), pathOf(QStringLiteral("a.jpg")));
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 555 bytes"));
    QCOMPARE(t.view.stretchLine, picture_text::stretchOn);
}

void TestPictureViewLogic::slowLoadShowsWhenItFinishes()
{
    Harness t;
    t.addFile(QStringLiteral("a.wmf"), 7000, 4000, 999);
    t.setCheck(true);
    t.loader.deferred = true;
    t.pointer.log.clear();
    t.view.log.clear();
    t.click(QStringLiteral("a.wmf"));
    // Loading: the hourglass, the boxes shown, nothing in them yet.
    QCOMPARE(t.pointer.log, QStringList{QStringLiteral("wait")});
    QCOMPARE(t.view.log.size(), 3);
    QVERIFY(!t.view.image3 && t.view.sizeLine.isEmpty());
    QVERIFY(t.loader.finish());
    QCOMPARE(shown(t.view.image3)->path(), pathOf(QStringLiteral("a.wmf")));
    QCOMPARE(shown(t.view.image4)->path(), pathOf(QStringLiteral("a.wmf")));
    QCOMPARE(t.view.stretchLine, picture_text::stretchOn);
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 999 bytes"));
    QCOMPARE(t.pointer.log, (QStringList{QStringLiteral("wait"), QStringLiteral("restore")}));
}

void TestPictureViewLogic::nextPreviewDropsTheSlowOne()
{
    Harness t;
    t.addFile(QStringLiteral("slow.wmf"), 7000, 4000, 999);
    t.addFile(QStringLiteral("b.bmp"), 2000, 1000, 1234);
    t.setCheck(true);
    t.loader.deferred = true;
    t.click(QStringLiteral("slow.wmf"));
    t.click(QStringLiteral("b.bmp"));
    QCOMPARE(t.loader.cancels, 1);
    QCOMPARE(t.loader.pending, pathOf(QStringLiteral("b.bmp")));
    QVERIFY(t.loader.finish());
    QVERIFY(!t.loader.finish()); // the first never reports
    QCOMPARE(shown(t.view.image3)->path(), pathOf(QStringLiteral("b.bmp")));
    QCOMPARE(t.view.stretchLine, picture_text::stretchOff);
    QCOMPARE(t.view.sizeLine, QStringLiteral("Filesize= 1234 bytes"));
    QCOMPARE(t.pointer.log.last(), QStringLiteral("restore"));
}

void TestPictureViewLogic::windowGoneIgnoresTheSlowLoad()
{
    Harness t;
    t.addFile(QStringLiteral("slow.wmf"), 7000, 4000, 999);
    t.setCheck(true);
    t.loader.deferred = true;
    {
        PictureViewLogic second(PictureViewPorts{t.window, t.files, t.view, t.loader, t.pointer, t.logic});
        t.view.current = QStringLiteral("slow.wmf");
        second.preview();
        QVERIFY(!t.loader.pending.isEmpty());
    }
    // Its logic is gone: the load finishing later reports to nobody.
    t.view.log.clear();
    t.pointer.log.clear();
    QVERIFY(t.loader.finish());
    QVERIFY(!t.view.image3);
    QVERIFY(t.view.log.isEmpty());
    QVERIFY(t.pointer.log.isEmpty());
}

QTEST_GUILESS_MAIN(TestPictureViewLogic)
#include "tst_picture_view_logic.moc"
