// Every window against its own layout: each row names a control of the
// window, and each control sits where its row puts it, for every display
// class. A row that names no control stops the set-up, naming the window and
// the control.

#include "common/every_window.h"
#include "common/languages.h"
#include "listing/aber.h"
#include "listing/frmPrintConfirm.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/frmsearch.h"
#include "renamer/frmMain.h"
#include "shell/Form2.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "sysinfo/frmSystemInfo.h"
#include "sysinfo/frmSysteminfo2.h"
#include "resources/strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qm;
using test::WindowCase;
using test::windowCases;

namespace {

// The argument that makes this program set up frmMain from a table with one
// control renamed, which must stop it (see setUpFailsLoudly).
const char *const kRenamedRowArgument = "--set-up-with-renamed-row";

using Services = test::WindowFixtures;


// The room a control gives its caption, and what the caption needs, in
// pixels; measured as the style draws it, so that a caption that shows cut
// on screen is caught here.
struct CaptionRoom
{
    QString control;
    QString caption;
    int needed = 0;
    int room = 0;
};

QList<CaptionRoom> captionRooms(const QWidget *window)
{
    QList<CaptionRoom> rooms;
    const auto shown = [window](const QWidget *w) {
        for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
            if (p->isHidden())
                return false;
        }
        return true;
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty() || !shown(button))
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<const QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        const QRect contentsRect = button->style()->subElementRect(contents, &option, button);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        rooms.append({button->objectName(), button->text(), needed.width(), contentsRect.width()});
        // A caption on two lines needs their height as well.
        rooms.append({button->objectName() + QStringLiteral(" (height)"), button->text(), needed.height(),
                      std::max(contentsRect.height(), button->fontMetrics().height())});
    }
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !shown(label))
            continue;
        if (label->wordWrap()) {
            // Wrapped captions need their lines' height.
            rooms.append({label->objectName(), label->text(), label->heightForWidth(label->contentsRect().width()),
                          label->contentsRect().height()});
        } else {
            rooms.append({label->objectName(), label->text(), label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width()});
        }
    }
    for (const QGroupBox *frame : window->findChildren<QGroupBox *>()) {
        if (frame->title().isEmpty() || !shown(frame))
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // The title starts where the style puts it and must end inside the frame.
        rooms.append({frame->objectName(), frame->title(), label.left() + frame->fontMetrics().horizontalAdvance(frame->title()),
                      frame->width()});
    }
    return rooms;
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
        const std::unique_ptr<QWidget> w = c.make(s);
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

    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Language>("language");
        QTest::addColumn<DisplayClass>("displayClass");
        const DisplayClass classes[] = {DisplayClass::None, DisplayClass::Screen640, DisplayClass::Screen800,
                                        DisplayClass::Screen1024};
        for (const QString &window : windowCases().keys()) {
            for (const auto &[code, language] : test::kLanguages) {
                for (const DisplayClass c : classes)
                    QTest::addRow("%s %s %d", qPrintable(window), code, int(c)) << window << language << c;
            }
        }
    }
    void captionsFitInEveryLanguage()
    {
        QFETCH(QString, window);
        QFETCH(Language, language);
        QFETCH(DisplayClass, displayClass);
        setProgramLanguage(language);
        setDisplayClass(displayClass);
        Services s;
        const std::unique_ptr<QWidget> w = windowCases().value(window).make(s);
        if (auto *splash = qobject_cast<Scroll *>(w.get()))
            QVERIFY(splash->Form_Load());  // sets the splash's captions
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QStringList cut;
        for (const CaptionRoom &r : captionRooms(w.get())) {
            if (r.needed > r.room)
                cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(r.control, r.caption).arg(r.needed).arg(r.room);
        }
        setProgramLanguage(Language::English);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void aRenamedRowIsNamedWithItsWindow()
    {
        Services s;
        frmMain w(s.rename.services());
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
        frmMain w(s.rename.services());
        setUpWindow(&w, renamedFrmMainLayout(), DisplayClass::None);
        std::printf("set up\n");
        return 0;
    }
    TestWindowLayouts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_layouts.moc"
