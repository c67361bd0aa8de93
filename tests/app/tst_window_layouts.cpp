// Every window against its own layout: each row names a control of the
// window, and each control sits where its row puts it, for every display
// class. A row that names no control stops the set-up, naming the window and
// the control.

#include "common/fake_services.h"
#include "listing/aber.h"
#include "listing/fake_list_window.h"
#include "listing/fake_picture_view.h"
#include "renamer/frmMain.h"
#include "shell/Form2.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "sysinfo/frmSystemInfo.h"
#include "sysinfo/frmSysteminfo2.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qm;

namespace {

// The argument that makes this program set up frmMain from a table with one
// control renamed, which must stop it (see setUpFailsLoudly).
const char *const kRenamedRowArgument = "--set-up-with-renamed-row";

using Services = test::FakeServices;

struct WindowCase
{
    std::function<std::unique_ptr<QWidget>(const AppServices &)> make;
    const WindowLayout *layout;
};

QHash<QString, WindowCase> windowCases()
{
    return {
        {QStringLiteral("Scroll"),
         {[](const AppServices &s) { return std::make_unique<Scroll>(s, MainWindowOpeners{}); },
          &Scroll::windowLayout()}},
        {QStringLiteral("Form5"),
         {[](const AppServices &s) { return std::make_unique<Form5>(s, MainWindowOpeners{}); },
          &Form5::windowLayout()}},
        {QStringLiteral("Form2"),
         {[](const AppServices &s) { return std::make_unique<Form2>(s); }, &Form2::windowLayout()}},
        {QStringLiteral("frmMain"),
         {[](const AppServices &s) { return std::make_unique<frmMain>(s); }, &frmMain::windowLayout()}},
        {QStringLiteral("aber"),
         {[](const AppServices &s) {
              // The list window's own ports, which no window test leaves out.
              static test::FakeClipboard clipboard;
              static test::FakeFontDialog fontDialog;
              static test::FakePictureLoader pictureLoader;
              AppServices own = s;
              own.clipboard = &clipboard;
              own.fontDialog = &fontDialog;
              own.pictureLoader = &pictureLoader;
              return std::make_unique<aber>(own);
          },
          &aber::windowLayout()}},
        {QStringLiteral("frmSystemInfo"),
         {[](const AppServices &s) { return std::make_unique<frmSystemInfo>(s); },
          &frmSystemInfo::windowLayout()}},
        {QStringLiteral("frmSysteminfo2"),
         {[](const AppServices &) { return std::make_unique<frmSysteminfo2>(); },
          &frmSysteminfo2::windowLayout()}},
    };
}

// frmMain's layout with its pattern field renamed by one letter.
WindowLayout renamedFrmMainLayout()
{
    WindowLayout layout = frmMain::windowLayout();
    for (ControlLayout &row : layout.controls) {
        if (row.name == QLatin1String("Text1"))
            row.name = QStringLiteral("Textl");
    }
    return layout;
}

} // namespace

class TestWindowLayouts : public QObject
{
    Q_OBJECT
private slots:
    void everyRowNamesAControlWhereItPutsIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<DisplayClass>("displayClass");
        const DisplayClass classes[] = {DisplayClass::None, DisplayClass::Screen640, DisplayClass::Screen800,
                                        DisplayClass::Screen1024};
        for (const QString &window : windowCases().keys()) {
            for (const DisplayClass c : classes)
                QTest::addRow("%s %d", qPrintable(window), int(c)) << window << c;
        }
    }
    void everyRowNamesAControlWhereItPutsIt()
    {
        QFETCH(QString, window);
        QFETCH(DisplayClass, displayClass);
        QCOMPARE(screenTwipsPerPixelX(), 15.0); // the offscreen screen has 96 DPI
        setDisplayClass(displayClass);
        Services s;
        const WindowCase c = windowCases().value(window);
        // The constructor runs the set-up: a faulty row would stop here with
        // the window's and the control's names.
        const std::unique_ptr<QWidget> w = c.make(s.services);
        const QStringList faults = layoutFaults(w.get(), *c.layout);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(c.layout->window, window);

        // The splash lays itself out before the display class is known.
        const DisplayClass applied = window == QLatin1String("Scroll") ? DisplayClass::None : displayClass;
        for (const ControlLayout &row : c.layout->controls) {
            const QWidget *control = w->objectName() == row.name ? w.get() : w->findChild<QWidget *>(row.name);
            const TwipsRect r = resolve(row, applied);
            const QRect expected(twipsToPixelsX(r.left), twipsToPixelsY(r.top), std::max(1, twipsToPixelsX(r.width)),
                                 std::max(1, twipsToPixelsY(r.height)));
            QVERIFY2(control->geometry() == expected,
                     qPrintable(QStringLiteral("%1: %2 sits at %3,%4 %5x%6").arg(window, row.name)
                                    .arg(control->x()).arg(control->y()).arg(control->width()).arg(control->height())));
        }
        if (c.layout->clientTwips.isValid()) {
            QCOMPARE(w->size(), QSize(twipsToPixelsX(c.layout->clientTwips.width()),
                                      twipsToPixelsY(c.layout->clientTwips.height())));
        }
    }

    void aRenamedRowIsNamedWithItsWindow()
    {
        Services s;
        frmMain w(s.services);
        QCOMPARE(layoutFaults(&w, renamedFrmMainLayout()),
                 QStringList{QStringLiteral("frmMain: the layout row Textl names no control")});
        QCOMPARE(layoutFaults(&w, Form2::windowLayout()).value(0),
                 QStringLiteral("frmMain: the window is set up from the layout of Form2"));
    }

    void setUpFailsLoudly()
    {
        // The set-up stops the program; this program does it in a child.
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kRenamedRowArgument)});
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("frmMain: the layout row Textl names no control")), qPrintable(errors));
        QVERIFY2(!child.readAllStandardOutput().contains("set up"), "the set-up went on past the fault");
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kRenamedRowArgument) == 0) {
        Services s;
        frmMain w(s.services);
        setUpWindow(&w, renamedFrmMainLayout(), DisplayClass::None);
        std::printf("set up\n");
        return 0;
    }
    TestWindowLayouts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_layouts.moc"
