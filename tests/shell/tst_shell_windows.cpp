#include "common/fake_splash_services.h"
#include "resources/strings.h"
#include "shell/Form2.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "shell/display.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {

using Fixture = FakeSplashServices;

QList<Form5 *> openChoosers()
{
    QList<Form5 *> result;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *chooser = qobject_cast<Form5 *>(w); chooser && chooser->isVisible())
            result << chooser;
    return result;
}

// The expected positions below are for the offscreen screen of 800 x 600
// pixels at 96 DPI (15 twips to the pixel).
bool standardScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().size() == QSize(800, 600)
           && qFuzzyCompare(screen->logicalDotsPerInchY(), 96.0);
}

} // namespace

class TestShellWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { setDisplayClass(DisplayClass::None); }
    void cleanup();

    void splashStartUp_data();
    void splashStartUp();
    void splashMessages();
    void splashShapeLayoutAndPlace();
    void picturesAreShown();
    void splashSecondCopyShowsNothing();
    void splashTimerReplaysTheSound();
    void splashOkOpensChooser();
    void splashCancelAndEscClose_data();
    void splashCancelAndEscClose();

    void chooserLoads();
    void chooserOk_data();
    void chooserOk();
    void chooserEscOpensNothing();
    void chooserEnterPressesOk_data();
    void chooserEnterPressesOk();
    void chooserPlace_data();
    void chooserPlace();

    void aboutLoads();
    void aboutTicks_data();
    void aboutTicks();
    void aboutTimerScrolls();
    void aboutReopensFresh();
    void aboutEscCloses();
    void aboutEnterCloses();
    void aboutPlace_data();
    void aboutPlace();
};

void TestShellWindows::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && (qobject_cast<Form5 *>(w) || qobject_cast<Scroll *>(w)))
            delete w;
}

void TestShellWindows::splashStartUp_data()
{
    QTest::addColumn<QSizeF>("workArea");
    QTest::addColumn<std::optional<int>>("fontHeight");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<QStringList>("log");

    const std::optional<int> small = 16;
    const QStringList quiet;
    const QStringList resolutionError = {QStringLiteral("box:Resolution Error"), QStringLiteral("beep")};
    const QStringList wrongFont = {QStringLiteral("beep"), QStringLiteral("box:Wrong Font")};

    QTest::newRow("1024") << QSizeF(15360, 11520) << small << true << "1024x768" << DisplayClass::Screen1024 << quiet;
    QTest::newRow("1024 with bar") << QSizeF(15360, 11100) << small << true << "1024x768" << DisplayClass::Screen1024 << quiet;
    QTest::newRow("1280x1024 with bar") << QSizeF(19200, 14940) << small << true << "1024x768" << DisplayClass::Screen1024 << quiet;
    QTest::newRow("800 with bar") << QSizeF(12000, 8580) << small << true << "800x600" << DisplayClass::Screen800 << quiet;
    QTest::newRow("640") << QSizeF(9600, 7200) << small << true << "640x480" << DisplayClass::Screen640 << quiet;
    QTest::newRow("no font answer is small") << QSizeF(12000, 9000) << std::optional<int>() << true
                                             << "800x600" << DisplayClass::Screen800 << quiet;
    QTest::newRow("15361 x 11520") << QSizeF(15361, 11520) << small << true << "1024x768" << DisplayClass::Screen1024 << quiet;
    QTest::newRow("1366x768 with 32 px panel") << QSizeF(20490, 11040) << small << true << "800x600" << DisplayClass::Screen800 << quiet;
    QTest::newRow("800 bar at side") << QSizeF(11400, 9000) << small << true << "640x480" << DisplayClass::Screen640 << quiet;
    QTest::newRow("1100x700") << QSizeF(16500, 10500) << small << true << "800x600" << DisplayClass::Screen800 << quiet;
    QTest::newRow("below 640 x 452") << QSizeF(9600, 6765) << small << false << "" << DisplayClass::None << resolutionError;
    QTest::newRow("large fonts at 800 bar hidden") << QSizeF(9600, 7200) << std::optional<int>(17) << false
                                                   << "640x480" << DisplayClass::Screen640 << wrongFont;
}

void TestShellWindows::splashStartUp()
{
    QFETCH(QSizeF, workArea);
    QFETCH(std::optional<int>, fontHeight);
    QFETCH(bool, goesOn);
    QFETCH(QString, resolution);
    QFETCH(DisplayClass, displayClass);
    QFETCH(QStringList, log);

    Fixture f;
    f.desktop.workArea = workArea;
    f.desktop.fontHeight = fontHeight;
    auto *splash = new Scroll(f.services());
    QCOMPARE(splash->Form_Load(), goesOn);
    QCOMPARE(splash->Text1->text(), resolution);
    QCOMPARE(qm::displayClass(), displayClass);
    QCOMPARE(f.boxes.log, log);
    QCOMPARE(splash->Timer2->isActive(), goesOn);
    QCOMPARE(f.sound.played, goesOn ? QStringList{QStringLiteral(":/sound/101.wav")} : QStringList());
    QVERIFY(!splash->isVisible());
    QVERIFY(!splash->Text1->isVisibleTo(splash));
    delete splash;
}

void TestShellWindows::splashMessages()
{
    {
        Fixture f;
        f.desktop.workArea = QSizeF(9000, 9000);
        auto *splash = new Scroll(f.services());
        QVERIFY(!splash->Form_Load());
        QCOMPARE(f.boxes.shown.size(), 1);
        QCOMPARE(f.boxes.shown.at(0).text, str(190));
        QVERIFY(f.boxes.shown.at(0).text.startsWith(QLatin1String("Your screen resolution is to high")));
        QCOMPARE(f.boxes.shown.at(0).icon, MsgIcon::Critical);
        QCOMPARE(f.boxes.shown.at(0).buttons, MsgButtons::Ok);
        QCOMPARE(f.boxes.beeps, 1);
        delete splash;
    }
    {
        Fixture f;
        f.desktop.fontHeight = 20;
        auto *splash = new Scroll(f.services());
        QVERIFY(!splash->Form_Load());
        QCOMPARE(splash->gbl_GetFontRes(), QStringLiteral("Large"));
        QCOMPARE(f.boxes.shown.size(), 1);
        QCOMPARE(f.boxes.shown.at(0).text, str(188));
        QVERIFY(f.boxes.shown.at(0).text.startsWith(QLatin1String("Your system is using Large fonts")));
        QCOMPARE(f.boxes.shown.at(0).title, QStringLiteral("Wrong Font"));
        QCOMPARE(f.boxes.shown.at(0).icon, MsgIcon::Critical);
        QCOMPARE(f.boxes.beeps, 1);
        delete splash;
    }
}

void TestShellWindows::splashShapeLayoutAndPlace()
{
    Fixture f;
    auto *splash = new Scroll(f.services());
    QVERIFY(splash->Form_Load());
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash->Command2->text(), QStringLiteral("Cancel"));
    QCOMPARE(splash->Command1->text(), QStringLiteral("Ok"));
    QCOMPARE(splash->Label1->text(), QStringLiteral("Ver 3.0"));
    QVERIFY(splash->Label1->font().bold());
    QCOMPARE(splash->Label1->font().pointSizeF(), 9.75);
    if (!standardScreen())
        QSKIP("positions are given for an 800 x 600 screen at 96 DPI");
    QCOMPARE(splash->size(), QSize(612, 326));
    // The ellipse leaves the left 40 pixels outside.
    QCOMPARE(splash->mask().boundingRect(), QRect(40, 0, 572, 326));
    QVERIFY(!splash->mask().contains(QPoint(20, 163)));
    QVERIFY(!splash->mask().contains(QPoint(45, 5)));
    QVERIFY(splash->mask().contains(QPoint(45, 163)));
    QVERIFY(splash->mask().contains(QPoint(326, 163)));
    QCOMPARE(splash->Command1->geometry(), QRect(364, 276, 92, 20));
    QCOMPARE(splash->Command2->geometry(), QRect(202, 276, 92, 20));
    QCOMPARE(splash->Image1->geometry(), QRect(228, -21, 200, 353));
    QCOMPARE(splash->Image3->geometry(), QRect(66, 162, 209, 34));
    // Three pixels left of where it was first drawn: the version ends clear of the picture.
    QCOMPARE(splash->Label1->pos(), QPoint(182, 235));
    // (12000 - 9180) / 2 = 1410 and (9000 - 4890) / 2 = 2055 twips.
    QCOMPARE(splash->pos(), QPoint(94, 137));
    delete splash;
}

void TestShellWindows::picturesAreShown()
{
    Fixture f;
    auto *splash = new Scroll(f.services());
    auto *chooser = new Form5(f.opener);
    Form2 box;
    QCOMPARE(splash->Image1->pixmap().size(), QSize(200, 353));
    QCOMPARE(splash->Image3->pixmap().size(), QSize(209, 34));
    QCOMPARE(chooser->Image1->pixmap().size(), QSize(200, 353));
    QCOMPARE(box.Image1->pixmap().size(), QSize(200, 353));
    delete splash;
    delete chooser;
}

void TestShellWindows::splashSecondCopyShowsNothing()
{
    Fixture f;
    f.guard.earlier = true;
    auto *splash = new Scroll(f.services());
    QVERIFY(!splash->Form_Load());
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown.at(0).text, QStringLiteral("The program is already in use!"));
    QCOMPARE(f.guard.activations, 1);
    QVERIFY(f.sound.played.isEmpty());
    QVERIFY(!splash->Timer2->isActive());
    QCOMPARE(qm::displayClass(), DisplayClass::None);
    QVERIFY(!splash->isVisible());
    delete splash;
}

void TestShellWindows::splashTimerReplaysTheSound()
{
    Fixture f;
    auto *splash = new Scroll(f.services());
    QVERIFY(splash->Form_Load());
    QCOMPARE(splash->Timer2->interval(), 3500);
    QVERIFY(splash->Timer2->isActive());
    QCOMPARE(f.sound.played.size(), 1);
    QMetaObject::invokeMethod(splash->Timer2, "timeout", Qt::DirectConnection);
    QMetaObject::invokeMethod(splash->Timer2, "timeout", Qt::DirectConnection);
    QCOMPARE(f.sound.played.size(), 3);
    QCOMPARE(f.sound.played.last(), QStringLiteral(":/sound/101.wav"));
    delete splash;
}

void TestShellWindows::splashOkOpensChooser()
{
    Fixture f;
    QPointer<Scroll> splash = new Scroll(f.services());
    QVERIFY(splash->Form_Load());
    splash->show();
    QVERIFY(openChoosers().isEmpty());
    QTest::mouseClick(splash->Command1, Qt::LeftButton);
    QCOMPARE(openChoosers().size(), 1);
    QVERIFY(!splash->Timer2->isActive());
    QTRY_VERIFY(splash.isNull());
    // A sound that plays goes on; nothing new is started.
    QCOMPARE(f.sound.played.size(), 1);
}

void TestShellWindows::splashCancelAndEscClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestShellWindows::splashCancelAndEscClose()
{
    QFETCH(bool, escape);
    Fixture f;
    QPointer<Scroll> splash = new Scroll(f.services());
    QVERIFY(splash->Form_Load());
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    if (escape)
        QTest::keyClick(splash, Qt::Key_Escape);
    else
        QTest::mouseClick(splash->Command2, Qt::LeftButton);
    QTRY_VERIFY(splash.isNull());
    QVERIFY(openChoosers().isEmpty());
}

void TestShellWindows::chooserLoads()
{
    RecordingMainWindowOpener opener;
    auto *chooser = new Form5(opener);
    QCOMPARE(chooser->objectName(), QStringLiteral("Form5"));
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Quillmark 2.0"));
    QVERIFY(chooser->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(chooser->Option1->isChecked());
    QVERIFY(!chooser->Option2->isChecked());
    QCOMPARE(chooser->Option1->text(), QStringLiteral("Print or Save Filenames"));
    QCOMPARE(chooser->Option2->text(), QStringLiteral("Rename Filenames"));
    QCOMPARE(chooser->Option1->parentWidget(), chooser->Frame1);
    QCOMPARE(chooser->Frame1->title(), QString());
    QCOMPARE(chooser->Command1->text(), QStringLiteral("OK"));
    if (standardScreen()) {
        QCOMPARE(chooser->size(), QSize(267, 438));
        QCOMPARE(chooser->Frame1->geometry(), QRect(4, 352, 259, 83));
        QCOMPARE(chooser->Option2->pos(), QPoint(8, 28));
        QCOMPARE(chooser->Line1->geometry(), QRect(0, 54, 258, 1));
        QCOMPARE(chooser->Command1->geometry(), QRect(105, 411, 61, 20));
    }
    delete chooser;
}

void TestShellWindows::chooserOk_data()
{
    QTest::addColumn<bool>("pickRename");
    QTest::addColumn<QString>("opened");
    QTest::newRow("untouched opens the list window") << false << "list";
    QTest::newRow("Rename Filenames") << true << "renamer";
}

void TestShellWindows::chooserOk()
{
    QFETCH(bool, pickRename);
    QFETCH(QString, opened);
    Fixture f;
    RecordingMainWindowOpener opener;
    QPointer<Form5> chooser = new Form5(opener);
    chooser->show();
    if (pickRename)  // on its caption
        QTest::mouseClick(chooser->Option2, Qt::LeftButton, {}, QPoint(30, chooser->Option2->height() / 2));
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    QCOMPARE(opener.calls, QStringList{opened});
    QVERIFY(f.boxes.shown.isEmpty());
    QTRY_VERIFY(chooser.isNull());
}

void TestShellWindows::chooserEscOpensNothing()
{
    RecordingMainWindowOpener opener;
    QPointer<Form5> chooser = new Form5(opener);
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QTest::keyClick(chooser, Qt::Key_Escape);
    QTRY_VERIFY(chooser.isNull());
    QVERIFY(opener.calls.isEmpty());
}

void TestShellWindows::chooserEnterPressesOk_data()
{
    QTest::addColumn<bool>("pickRename");
    QTest::addColumn<bool>("focusOnOk");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opened");
    QTest::newRow("Return on the first choice") << false << false << int(Qt::Key_Return) << "list";
    QTest::newRow("Down, then Return") << true << false << int(Qt::Key_Return) << "renamer";
    QTest::newRow("Down, then keypad Enter") << true << false << int(Qt::Key_Enter) << "renamer";
    QTest::newRow("Return on OK itself") << false << true << int(Qt::Key_Return) << "list";
}

void TestShellWindows::chooserEnterPressesOk()
{
    QFETCH(bool, pickRename);
    QFETCH(bool, focusOnOk);
    QFETCH(int, key);
    QFETCH(QString, opened);
    RecordingMainWindowOpener opener;
    QPointer<Form5> chooser = new Form5(opener);
    chooser->show();
    chooser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chooser));
    QWidget *focus = chooser->Option1;
    focus->setFocus();
    if (pickRename) {
        QTest::keyClick(focus, Qt::Key_Down);
        QVERIFY(chooser->Option2->isChecked());
        focus = chooser->Option2;
    }
    if (focusOnOk) {
        focus = chooser->Command1;
        focus->setFocus();
    }
    QCOMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(opener.calls, QStringList{opened});
    QTRY_VERIFY(chooser.isNull());
}

void TestShellWindows::chooserPlace_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<QPoint>("pos");
    // Left (12000 - 4005) / 2 = 3997 twips; top (9000 - 6570) / 2 = 1215.
    QTest::newRow("1024") << DisplayClass::Screen1024 << QPoint(266, 81);
    QTest::newRow("800") << DisplayClass::Screen800 << QPoint(266, 81);
    QTest::newRow("640 is 90 twips higher") << DisplayClass::Screen640 << QPoint(266, 75);
}

void TestShellWindows::chooserPlace()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(QPoint, pos);
    if (!standardScreen())
        QSKIP("positions are given for an 800 x 600 screen at 96 DPI");
    setDisplayClass(displayClass);
    RecordingMainWindowOpener opener;
    auto *chooser = new Form5(opener);
    QCOMPARE(chooser->pos(), pos);
    delete chooser;
}

void TestShellWindows::aboutLoads()
{
    Form2 box;
    QCOMPARE(box.windowTitle(), QStringLiteral("Quillmark (About)"));
    QCOMPARE(box.List1->count(), 24);
    QStringList items;
    for (int i = 0; i < box.List1->count(); ++i)
        items << box.List1->item(i)->text();
    QCOMPARE(items, aboutCredits());
    QCOMPARE(box.List1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(box.List1->font().pointSizeF(), 8.25);
    QCOMPARE(box.List1->parentWidget(), box.Frame1);
    QCOMPARE(box.Timer1->interval(), 5);
    QVERIFY(box.Timer1->isActive());
    QCOMPARE(box.scroller().step(), 1);
    QCOMPARE(box.List1->pos(), QPoint(0, 0));
    QCOMPARE(box.Line1->palette().color(QPalette::Window), QColor(Qt::yellow));
    if (standardScreen()) {
        QCOMPARE(box.size(), QSize(483, 412));
        QCOMPARE(box.Frame1->geometry(), QRect(255, 168, 214, 184));
        QCOMPARE(box.List1->size(), QSize(211, 464));
        QCOMPARE(box.Line1->geometry(), QRect(0, 51, 483, 1));
        QCOMPARE(box.Command1->geometry(), QRect(195, 376, 82, 22));
    }
}

void TestShellWindows::aboutTicks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("listY");
    QTest::newRow("15 ticks one pixel") << 15 << 15 << -1;
    QTest::newRow("4999") << 4999 << 4999 << -333;
    QTest::newRow("5000 wraps the offset") << 5000 << -2500 << -333;
    QTest::newRow("5001 enters from below") << 5001 << -2499 << 167;
    QTest::newRow("7500 back at the top") << 7500 << 0 << 0;
}

void TestShellWindows::aboutTicks()
{
    QFETCH(int, ticks);
    QFETCH(int, offset);
    QFETCH(int, listY);
    Form2 box;
    box.Timer1->stop();
    for (int i = 0; i < ticks; ++i)
        box.Timer1_Timer();
    QCOMPARE(int(box.scroller().offset()), offset);
    QCOMPARE(box.List1->y(), listY);
}

void TestShellWindows::aboutTimerScrolls()
{
    Form2 box;
    box.show();
    QTRY_VERIFY(box.List1->y() < 0);
}

void TestShellWindows::aboutReopensFresh()
{
    {
        Form2 box;
        box.show();
        for (int i = 0; i < 300; ++i)
            box.Timer1_Timer();
        QCOMPARE(box.List1->y(), -20);
        QTest::mouseClick(box.Command1, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(int(box.scroller().offset()), 0);
        QVERIFY(!box.Timer1->isActive());
    }
    Form2 again;
    QCOMPARE(int(again.scroller().offset()), 0);
    QCOMPARE(again.List1->pos(), QPoint(0, 0));
    QVERIFY(again.Timer1->isActive());
}

void TestShellWindows::aboutEscCloses()
{
    Form2 box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.Timer1_Timer();
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    QCOMPARE(int(box.scroller().offset()), 0);
}

void TestShellWindows::aboutEnterCloses()
{
    Form2 box;
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QVERIFY(box.Command1->isDefault());
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestShellWindows::aboutPlace_data()
{
    QTest::addColumn<DisplayClass>("displayClass");
    QTest::addColumn<QPoint>("pos");
    // Left (12000 - 7245) / 2 = 2377 twips; top (9000 - 6180) / 2 = 1410.
    QTest::newRow("1024") << DisplayClass::Screen1024 << QPoint(158, 94);
    QTest::newRow("800") << DisplayClass::Screen800 << QPoint(158, 94);
    QTest::newRow("640 is 70 twips higher") << DisplayClass::Screen640 << QPoint(158, 89);
}

void TestShellWindows::aboutPlace()
{
    QFETCH(DisplayClass, displayClass);
    QFETCH(QPoint, pos);
    if (!standardScreen())
        QSKIP("positions are given for an 800 x 600 screen at 96 DPI");
    setDisplayClass(displayClass);
    Form2 box;
    QCOMPARE(box.pos(), pos);
}

int main(int argc, char *argv[])
{
    // Positions are checked on an offscreen screen of 800 x 600 pixels at
    // 96 DPI, as one of the supported desktops.
    QTemporaryDir dir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (dir.isValid() && (platform.isEmpty() || platform == "offscreen")) {
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens":[{"name":"test","x":0,"y":0,"width":800,"height":600,)"
                         R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
        }
    }
    QApplication app(argc, argv);
    TestShellWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_shell_windows.moc"
